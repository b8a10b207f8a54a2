#pragma once

#include "platform/EventLoop.h"

#include <map>
#include <memory>

typedef struct _GMainLoop GMainLoop;

namespace brennix {

// The loop over GLib's default main context. Qt's event dispatcher on Linux runs that same
// context, so once Qt is loaded its events and these sources are served by whichever of the
// two is waiting, on the one thread.
class GlibEventLoop final : public IEventLoop {
public:
    GlibEventLoop();
    ~GlibEventLoop() override;
    GlibEventLoop(const GlibEventLoop&) = delete;
    GlibEventLoop& operator=(const GlibEventLoop&) = delete;

    Id WatchFd(int fd, unsigned events, std::function<void(unsigned events)> ready) override;
    void SetFdEvents(Id watch, unsigned events) override;
    Id AddTimer(std::chrono::milliseconds interval, std::function<bool()> tick) override;
    Id Post(std::function<void()> run) override;
    void Remove(Id id) override;
    void Run() override;
    void Quit() override;

    // How many sources the loop holds now.
    std::size_t Sources() const { return sources_.size(); }

private:
    struct Source;
    friend struct Source;
    Id Attach(std::unique_ptr<Source> source);
    // After a source's call: frees it when the call removed it or asked to end; whether it
    // goes on.
    bool Continue(Id id, bool again);

    GMainLoop* loop_ = nullptr;
    std::map<Id, std::unique_ptr<Source>> sources_;
    Id next_ = 0;
};

} // namespace brennix
