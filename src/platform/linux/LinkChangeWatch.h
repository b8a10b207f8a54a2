#pragma once

namespace brennix {

// Hears the kernel announce links and IPv4 addresses that come, go or change state, on a
// socket of its own that never blocks: the tick asks whether anything changed since it last
// asked, and reads the whole link table only then.
class LinkChangeWatch {
public:
    LinkChangeWatch();
    ~LinkChangeWatch();
    LinkChangeWatch(const LinkChangeWatch&) = delete;
    LinkChangeWatch& operator=(const LinkChangeWatch&) = delete;

    // Whether an announcement came since the last call (or the watch could not be set up, or
    // announcements were lost because too many came at once: then nothing can be ruled out).
    // Takes every waiting announcement.
    bool Changed();

private:
    int fd_ = -1;
};

} // namespace brennix
