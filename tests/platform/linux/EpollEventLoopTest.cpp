#include "platform/linux/EpollEventLoop.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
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
void RunUntil(EpollEventLoop& loop, const bool& done) {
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

TEST(EpollEventLoop, CallsAWatchWhenItsDescriptorIsReadable) {
    EpollEventLoop loop;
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

TEST(EpollEventLoop, AWatchHearsTheOtherEndClose) {
    EpollEventLoop loop;
    Pipe pipe;
    bool done = false;
    loop.WatchFd(pipe.read, IEventLoop::Readable,
                 [&](unsigned events) { done = (events & IEventLoop::Hangup) != 0; });
    ::close(pipe.write);
    pipe.write = -1;
    RunUntil(loop, done);
    EXPECT_TRUE(done);
}

TEST(EpollEventLoop, AWatchWaitsOnlyForTheEventsItIsSet) {
    EpollEventLoop loop;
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

TEST(EpollEventLoop, TimersRepeatUntilTheySayNoAndPostsRunOnce) {
    EpollEventLoop loop;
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
TEST(EpollEventLoop, SourcesCanBeRemovedFromInsideACall) {
    EpollEventLoop loop;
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

// Whether the loop's descriptor says something is ready, as a toolkit watching it sees.
bool Ready(const EpollEventLoop& loop) {
    pollfd p{loop.Fd(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

TEST(EpollEventLoop, ItsDescriptorIsReadableWhileAnythingIsReady) {
    EpollEventLoop loop;
    Pipe pipe;
    EXPECT_FALSE(Ready(loop)) << "nothing yet";

    int posted = 0;
    loop.Post([&] { ++posted; });
    EXPECT_TRUE(Ready(loop)) << "a posted call";
    loop.DispatchReady();
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(Ready(loop));

    int ticks = 0;
    loop.AddTimer(20ms, [&] { return ++ticks < 0; });
    EXPECT_FALSE(Ready(loop)) << "a timer not yet due";
    std::this_thread::sleep_for(40ms);
    EXPECT_TRUE(Ready(loop)) << "a timer due";
    loop.DispatchReady();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(Ready(loop));

    int heard = 0;
    loop.WatchFd(pipe.read, IEventLoop::Readable, [&](unsigned) {
        char c;
        heard += static_cast<int>(::read(pipe.read, &c, 1));
    });
    EXPECT_FALSE(Ready(loop));
    ASSERT_EQ(::write(pipe.write, "x", 1), 1);
    EXPECT_TRUE(Ready(loop)) << "a watched descriptor";
    loop.DispatchReady();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(Ready(loop));
    loop.DispatchReady(); // with nothing ready, it comes back at once
    EXPECT_EQ(loop.Sources(), 1u);
}

// In order; a call posted by a posted call waits for the next round, so a call that posts
// itself again never holds a round.
TEST(EpollEventLoop, PostedCallsRunInOrderAndTheirOwnPostsInTheNextRound) {
    EpollEventLoop loop;
    std::string order;
    int agains = 0;
    std::function<void()> again = [&] {
        order += 'R';
        if (++agains < 100) { // a bound, so that a loop that never ends its round fails
            loop.Post(again);
        }
    };
    loop.Post([&] {
        order += 'a';
        loop.Post([&] { order += 'd'; });
    });
    const auto gone = loop.Post([&] { order += 'X'; });
    loop.Post([&] { order += 'b'; });
    loop.Post(again);
    loop.Post([&] { order += 'c'; });
    loop.Remove(gone);
    loop.DispatchReady();
    EXPECT_EQ(order, "abRc");
    loop.DispatchReady();
    EXPECT_EQ(order, "abRcdR");
    EXPECT_TRUE(Ready(loop)) << "the next one waits";
}

// Each call's next one is an interval after the round that made it: a loop that was busy for
// several intervals calls the timer once, not once for every interval it missed.
TEST(EpollEventLoop, TimersRepeatAnIntervalAfterTheyFired) {
    EpollEventLoop loop;
    int ticks = 0;
    loop.AddTimer(20ms, [&] { return ++ticks < 100; });
    std::this_thread::sleep_for(100ms);
    loop.DispatchReady();
    EXPECT_EQ(ticks, 1);
    loop.DispatchReady();
    EXPECT_EQ(ticks, 1) << "no catching up";
    EXPECT_FALSE(Ready(loop));
    bool done = false;
    loop.AddTimer(1ms, [&] { return !(done = ticks >= 4); });
    RunUntil(loop, done);
    EXPECT_GE(ticks, 4);
}

// A zero interval is due at every round, like an idle call, yet lets the others be served.
TEST(EpollEventLoop, AZeroIntervalTimerRunsEveryRound) {
    EpollEventLoop loop;
    int ticks = 0;
    int posted = 0;
    loop.AddTimer(0ms, [&] { return ++ticks < 3; });
    loop.Post([&] { ++posted; });
    for (int i = 0; i < 3; ++i) {
        loop.DispatchReady();
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(loop.Sources(), 0u);
}

// Quit inside a call ends Run once that call returns; what else was ready waits for the next
// round. A Quit while Run is not running is not kept.
TEST(EpollEventLoop, QuitEndsRunAfterTheCallThatAsked) {
    EpollEventLoop loop;
    std::string order;
    loop.Post([&] {
        order += 'q';
        loop.Quit();
        order += 'Q';
    });
    loop.Post([&] { order += 'n'; });
    loop.Run();
    EXPECT_EQ(order, "qQ");
    loop.DispatchReady();
    EXPECT_EQ(order, "qQn");

    loop.Quit();
    int ticks = 0;
    loop.AddTimer(5ms, [&] {
        if (++ticks == 2) {
            loop.Quit();
        }
        return true;
    });
    loop.Run();
    EXPECT_EQ(ticks, 2) << "the Quit before Run was not kept";
}

// The toolkit is loaded from inside a call, which asks Run to end, and opens a menu whose
// nested loop serves the program's: everything ready is served there all the same.
TEST(EpollEventLoop, ANestedRoundAfterQuitServesEverythingReady) {
    EpollEventLoop loop;
    std::string order;
    loop.Post([&] {
        loop.Quit();
        loop.DispatchReady();
        order += 'q';
    });
    loop.Post([&] { order += 'n'; });
    loop.Post([&] { order += 'm'; });
    loop.Run();
    EXPECT_EQ(order, "nmq");
}

// Two watches of one descriptor, each told only of the events it waits for.
TEST(EpollEventLoop, OneDescriptorCanHaveSeveralWatches) {
    EpollEventLoop loop;
    int readable = 0;
    int writable = 0;
    int hangups = 0;
    int socketPair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, socketPair), 0);
    const auto reader = loop.WatchFd(socketPair[0], IEventLoop::Readable, [&](unsigned events) {
        EXPECT_EQ(events & IEventLoop::Writable, 0u);
        ++readable;
        char c;
        if (::read(socketPair[0], &c, 1) == 0) {
            ++hangups;
        }
    });
    const auto writer = loop.WatchFd(socketPair[0], IEventLoop::Writable, [&](unsigned events) {
        EXPECT_EQ(events & IEventLoop::Readable, 0u);
        ++writable;
    });
    loop.DispatchReady();
    EXPECT_EQ(readable, 0);
    EXPECT_EQ(writable, 1);
    loop.SetFdEvents(writer, 0);
    ASSERT_EQ(::write(socketPair[1], "y", 1), 1);
    loop.DispatchReady();
    EXPECT_EQ(readable, 1);
    EXPECT_EQ(writable, 1);
    loop.Remove(reader);
    ASSERT_EQ(::write(socketPair[1], "y", 1), 1);
    loop.DispatchReady();
    EXPECT_EQ(readable, 1) << "removed";
    loop.Remove(writer);
    EXPECT_FALSE(Ready(loop));
    ::close(socketPair[0]);
    ::close(socketPair[1]);
    EXPECT_EQ(hangups, 0);
}

// A nested round inside a call (a toolkit's modal loop entered from it) serves every other
// source but never that one, and does not spin on its descriptor meanwhile; once the call
// returns it is served again.
TEST(EpollEventLoop, ANestedRoundSkipsTheSourceWhoseCallIsRunning) {
    EpollEventLoop loop;
    Pipe pipe;
    int watchCalls = 0;
    int nestedTicks = 0;
    int nestedPosts = 0;
    bool quietWhileNested = false;
    IEventLoop::Id timer = 0;
    loop.WatchFd(pipe.read, IEventLoop::Readable, [&](unsigned) {
        if (++watchCalls > 1) {
            char c;
            EXPECT_EQ(::read(pipe.read, &c, 1), 1);
            return;
        }
        // Left readable: only this call would read it.
        loop.Post([&] { ++nestedPosts; });
        timer = loop.AddTimer(1ms, [&] { return ++nestedTicks < 3; });
        const auto end = std::chrono::steady_clock::now() + 5s;
        while ((nestedTicks < 3 || nestedPosts < 1) && std::chrono::steady_clock::now() < end) {
            pollfd p{loop.Fd(), POLLIN, 0};
            ::poll(&p, 1, 100);
            loop.DispatchReady();
        }
        loop.DispatchReady();
        quietWhileNested = !Ready(loop);
    });
    ASSERT_EQ(::write(pipe.write, "x", 1), 1);
    loop.DispatchReady();
    EXPECT_EQ(watchCalls, 1) << "not called again from inside its own call";
    EXPECT_EQ(nestedTicks, 3) << "a timer served by the nested rounds";
    EXPECT_EQ(nestedPosts, 1) << "a posted call served by the nested rounds";
    EXPECT_TRUE(quietWhileNested) << "the descriptor waiting for its call is out of the wait";
    EXPECT_TRUE(Ready(loop)) << "back in the wait once its call returned";
    loop.DispatchReady();
    EXPECT_EQ(watchCalls, 2);
    EXPECT_FALSE(Ready(loop));
}

// A timer whose call runs a nested round is not called again within it; another timer due in
// the same round is, and once only.
TEST(EpollEventLoop, ANestedRoundInsideATimerServesTheOtherTimersOnce) {
    EpollEventLoop loop;
    int outer = 0;
    int other = 0;
    int otherInside = 0;
    loop.AddTimer(10ms, [&] {
        ++outer;
        loop.DispatchReady();
        loop.DispatchReady();
        otherInside = other;
        return false;
    });
    loop.AddTimer(10ms, [&] {
        ++other;
        return true;
    });
    std::this_thread::sleep_for(30ms);
    loop.DispatchReady();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(otherInside, 1) << "served by the nested round";
    EXPECT_EQ(other, 1) << "and not once more by the outer one";
}

// Removed from a nested round while its own call runs: called no more, freed afterwards.
TEST(EpollEventLoop, ASourceRemovedByANestedCallIsFreedAfterItsOwnCall) {
    EpollEventLoop loop;
    IEventLoop::Id self = 0;
    int calls = 0;
    std::vector<int> big(1000, 7);
    self = loop.AddTimer(1ms, [&, big] {
        ++calls;
        loop.Post([&] { loop.Remove(self); });
        loop.DispatchReady();
        return big.size() == 1000;
    });
    std::this_thread::sleep_for(5ms);
    loop.DispatchReady();
    std::this_thread::sleep_for(5ms);
    loop.DispatchReady();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loop.Sources(), 0u);
}

} // namespace
