#include "platform/linux/GlibEventLoop.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace brennix;
using namespace std::chrono_literals;

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (::pipe(fds) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        ::close(read);
        if (write >= 0) {
            ::close(write);
        }
    }
};

// Runs the loop until `done` or a generous limit, so that a fault fails instead of hanging.
void RunUntil(GlibEventLoop& loop, const bool& done) {
    const auto guard = loop.AddTimer(10s, [&] {
        loop.Quit();
        return false;
    });
    const auto check = loop.AddTimer(1ms, [&] {
        if (done) {
            loop.Quit();
        }
        return true;
    });
    loop.Run();
    loop.Remove(guard);
    loop.Remove(check);
}

TEST(GlibEventLoop, CallsAWatchWhenItsDescriptorIsReadable) {
    GlibEventLoop loop;
    Pipe pipe;
    std::string got;
    bool done = false;
    loop.WatchFd(pipe.read, IEventLoop::Readable, [&](unsigned events) {
        EXPECT_NE(events & IEventLoop::Readable, 0u);
        char buffer[16];
        const ssize_t n = ::read(pipe.read, buffer, sizeof buffer);
        got.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        done = got == "abc";
    });
    ASSERT_EQ(::write(pipe.write, "abc", 3), 3);
    RunUntil(loop, done);
    EXPECT_EQ(got, "abc");
}

TEST(GlibEventLoop, AWatchHearsTheOtherEndClose) {
    GlibEventLoop loop;
    Pipe pipe;
    bool done = false;
    loop.WatchFd(pipe.read, IEventLoop::Readable,
                 [&](unsigned events) { done = (events & IEventLoop::Hangup) != 0; });
    ::close(pipe.write);
    pipe.write = -1;
    RunUntil(loop, done);
    EXPECT_TRUE(done);
}

TEST(GlibEventLoop, AWatchWaitsOnlyForTheEventsItIsSet) {
    GlibEventLoop loop;
    Pipe pipe;
    int writable = 0;
    bool done = false;
    const auto watch = loop.WatchFd(pipe.write, 0, [&](unsigned events) {
        if ((events & IEventLoop::Writable) != 0) {
            ++writable;
            done = true;
        }
    });
    // Nothing asked for: a writable pipe is not reported.
    loop.AddTimer(30ms, [&] {
        EXPECT_EQ(writable, 0);
        loop.SetFdEvents(watch, IEventLoop::Writable);
        return false;
    });
    RunUntil(loop, done);
    EXPECT_GE(writable, 1);
}

TEST(GlibEventLoop, TimersRepeatUntilTheySayNoAndPostsRunOnce) {
    GlibEventLoop loop;
    int ticks = 0;
    int posted = 0;
    loop.AddTimer(1ms, [&] { return ++ticks < 3; });
    loop.Post([&] { ++posted; });
    bool done = false;
    loop.AddTimer(50ms, [&] {
        done = true;
        return false;
    });
    RunUntil(loop, done);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(loop.Sources(), 0u) << "ended sources are freed";
}

// A source removed from inside its own call, or another source's, is called no more and
// its state is freed once the call is over (the sanitizers see a use after free otherwise).
TEST(GlibEventLoop, SourcesCanBeRemovedFromInsideACall) {
    GlibEventLoop loop;
    Pipe pipe;
    int selfCalls = 0;
    int victimCalls = 0;
    IEventLoop::Id self = 0;
    IEventLoop::Id victim = 0;
    std::vector<int> big(1000, 7); // a capture whose destruction the sanitizers would see
    self = loop.AddTimer(1ms, [&, big] {
        ++selfCalls;
        loop.Remove(self);
        loop.Remove(victim);
        return big.size() == 1000;
    });
    victim = loop.AddTimer(5ms, [&] {
        ++victimCalls;
        return true;
    });
    IEventLoop::Id watch = 0;
    int watchCalls = 0;
    watch = loop.WatchFd(pipe.read, IEventLoop::Readable, [&](unsigned) {
        ++watchCalls;
        loop.Remove(watch);
    });
    ASSERT_EQ(::write(pipe.write, "x", 1), 1);
    bool done = false;
    loop.AddTimer(40ms, [&] {
        done = true;
        return false;
    });
    loop.Remove(12345); // unknown: nothing happens
    RunUntil(loop, done);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(victimCalls, 0);
    EXPECT_EQ(watchCalls, 1) << "removed in its call, though the pipe stays readable";
    EXPECT_EQ(loop.Sources(), 0u);
}

} // namespace
