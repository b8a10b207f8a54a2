#pragma once

namespace brennix {

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// The primary screen. Window placement counts in the window system's coordinates; the
// picture and the history count device pixels, which differ on a scaled screen.
class IScreen {
public:
    virtual ~IScreen() = default;
    virtual ScreenSize PrimarySize() const = 0;
    virtual ScreenSize PrimaryPixelSize() const = 0;
};

} // namespace brennix
