/*
 * Checks how a later start of the program decides between running itself and handing over to a
 * monitor that already holds the lock of the same settings file. Two policies stand in for the two
 * processes: they share one fake lock, and the later one's channel end points at the running
 * one's. A start takes the lock first, and only when that reports a running monitor does it send
 * its message and wait for an answer. Time comes from a fake clock that the sleeps move forward,
 * so waits of many seconds pass at once.
 */
#include "instance/InstancePolicy.h"
#include "platform/fake/FakeInstance.h"

#include <gtest/gtest.h>
#include <string>

namespace brennix {
namespace {

using Holder = FakeInstanceLock::Holder;
using Peer = FakeHandOverChannel::Peer;
using namespace std::chrono_literals;

// One settings file's lock and the channel between a running monitor and a later start.
struct Processes {
    // The policies built in the tests use these members, so a Processes object has to be declared
    // before them and outlive them. It must not be copied or moved either: laterEnd.running and
    // the function from Sleeper() both point into this very object.
    FakeClock clock;
    FakeInstanceLock lock;
    FakeHandOverChannel runningEnd{clock};
    FakeHandOverChannel laterEnd{clock};
    std::chrono::milliseconds slept{0};
    int shown = 0;

    Processes() { laterEnd.running = &runningEnd; }

    // Replaces a real sleep by moving the shared clock on by the same time. Without that step a
    // loop waiting for its deadline would never see time pass.
    TInstancePolicy::Sleep Sleeper() {
        return [this](std::chrono::milliseconds pause) {
            slept += pause;
            clock.Advance(static_cast<std::uint64_t>(pause.count()));
        };
    }
};

TEST(InstancePolicyTest, ALaterStartHandsOverOrRuns) {
    struct Case {
        const char* what;
        Holder holder;
        Peer peer;
        int otherEndsAfter;
        TInstancePolicy::Start start;
        bool run;
        int status;
        bool said;
        int shown;
    };
    // An otherEndsAfter of -1 means the other monitor keeps the lock for good. The last row is the
    // only one that starts as Running and still ends up running, because the lock comes free while
    // the later start is waiting.
    const Case cases[] = {
        {"nothing runs", Holder::Nobody, Peer::Refused, -1, TInstancePolicy::Start::First, true, 0,
         false, 0},
        {"a lock left by a killed monitor", Holder::Killed, Peer::Refused, -1,
         TInstancePolicy::Start::First, true, 0, false, 0},
        {"no lock can be made", Holder::NoFolder, Peer::Refused, -1,
         TInstancePolicy::Start::Unguarded, true, 0, false, 0},
        {"a monitor runs and answers", Holder::Other, Peer::Listening, -1,
         TInstancePolicy::Start::Running, false, 0, false, 1},
        {"it never answers", Holder::Other, Peer::Silent, -1, TInstancePolicy::Start::Running,
         false, 1, true, 0},
        {"no one listens and the lock stays", Holder::Other, Peer::Refused, -1,
         TInstancePolicy::Start::Running, false, 1, true, 0},
        {"no one listens, for it is ending", Holder::Other, Peer::Refused, 3,
         TInstancePolicy::Start::Running, true, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Processes p;
        p.lock.holder = c.holder;
        p.lock.otherEndsAfter = c.otherEndsAfter;
        p.laterEnd.peer = c.peer;
        TInstancePolicy running(p.lock, p.runningEnd, p.clock, p.Sleeper());
        // This policy only listens and never takes the lock; who holds it is set by the table
        // through p.lock.holder.
        running.Listen([&p] { ++p.shown; });
        TInstancePolicy later(p.lock, p.laterEnd, p.clock, p.Sleeper());
        const auto start = later.TakeLock();
        EXPECT_EQ(start, c.start);
        // Stands for a start that got the lock or could not make one: it runs, with status 0 and
        // nothing said. HandOver replaces it only when another monitor holds the lock.
        TInstancePolicy::LaterStart outcome{.run = true, .status = 0, .said = {}};
        if (start == TInstancePolicy::Start::Running) {
            outcome = later.HandOver("/home/u/.config/brennix/brennix.ini");
        }
        EXPECT_EQ(outcome.run, c.run);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.said, c.said ? "brennix: another Brennix uses "
                                         "/home/u/.config/brennix/brennix.ini but does not answer."
                                       : "");
        EXPECT_EQ(p.shown, c.shown);
        for (const auto& message : p.laterEnd.sent) {
            EXPECT_EQ(message, "show-options");
        }
    }
}

TEST(InstancePolicyTest, ALaterStartGivesUpAfterItsWaitAndNoSooner) {
    // The two peers use up the time differently: a silent one lets each try run out, while a
    // refusing one fails at once and leaves the waiting to the pauses between tries.
    for (const Peer peer : {Peer::Silent, Peer::Refused}) {
        Processes p;
        p.lock.holder = Holder::Other;
        p.laterEnd.peer = peer;
        TInstancePolicy later(p.lock, p.laterEnd, p.clock, p.Sleeper());
        const std::uint64_t began = p.clock.NowMs();
        EXPECT_EQ(later.AskRunningToShowOptions(10s), TInstancePolicy::Asked::NoAnswer);
        const std::uint64_t waited = p.clock.NowMs() - began;
        EXPECT_GE(waited, 10000u);
        // The wait may overshoot by less than two pauses of 100 ms, so it ends between 10,000 and
        // 10,199 ms.
        EXPECT_LT(waited, 10000u + 2 * 100u);
        // Each try waits only what is left, and never less than a pause.
        for (const auto wait : p.laterEnd.waits) {
            EXPECT_GE(wait, 100ms);
            EXPECT_LE(wait, 10s);
        }
        if (peer == Peer::Refused) {
            // Ten seconds hold about 100 pauses of 100 ms; 90 leaves some slack.
            EXPECT_GE(p.laterEnd.sent.size(), 90u) << "asked again after each pause";
        }
    }
}

TEST(InstancePolicyTest, AskingOnceTakesNoLock) {
    Processes p;
    p.laterEnd.peer = Peer::Refused;
    TInstancePolicy start(p.lock, p.laterEnd, p.clock, p.Sleeper());
    EXPECT_FALSE(start.AskRunningOnce(TInstancePolicy::kOnceWait));
    EXPECT_EQ(p.lock.holder, Holder::Nobody);
    // Exactly one entry, so a refusal is not followed by a second try, unlike in
    // AskRunningToShowOptions.
    EXPECT_EQ(p.laterEnd.waits, std::vector{1000ms});
}

TEST(InstancePolicyTest, TheRunningMonitorActsOnlyOnItsMessageWhileItListens) {
    Processes p;
    TInstancePolicy running(p.lock, p.runningEnd, p.clock, p.Sleeper());
    ASSERT_EQ(running.TakeLock(), TInstancePolicy::Start::First);
    EXPECT_FALSE(p.runningEnd.Deliver("show-options")) << "not yet listening";
    running.Listen([&p] { ++p.shown; });
    // The message has to match as a whole; even a trailing newline makes it another message.
    EXPECT_FALSE(p.runningEnd.Deliver("show-options\n"));
    EXPECT_FALSE(p.runningEnd.Deliver("quit"));
    EXPECT_FALSE(p.runningEnd.Deliver(""));
    EXPECT_EQ(p.shown, 0);
    EXPECT_TRUE(p.runningEnd.Deliver("show-options"));
    EXPECT_EQ(p.shown, 1);
    running.StopListening();
    EXPECT_FALSE(p.runningEnd.Listening());
    EXPECT_EQ(p.lock.holder, Holder::This) << "the lock is held until the end";
}

TEST(InstancePolicyTest, TheEndStopsListeningBeforeTheLockGoes) {
    Processes p;
    {
        TInstancePolicy running(p.lock, p.runningEnd, p.clock, p.Sleeper());
        ASSERT_EQ(running.TakeLock(), TInstancePolicy::Start::First);
        running.Listen([] {});
        EXPECT_TRUE(p.runningEnd.Listening());
    }
    // Leaving the block destroys the policy, which ends the listening and frees the lock without a
    // call to StopListening.
    EXPECT_FALSE(p.runningEnd.Listening());
    EXPECT_EQ(p.lock.holder, Holder::Nobody);
}

TEST(InstancePolicyTest, AChannelThatCannotListenLeavesTheMonitorRunning) {
    Processes p;
    p.runningEnd.canListen = false;
    TInstancePolicy running(p.lock, p.runningEnd, p.clock, p.Sleeper());
    ASSERT_EQ(running.TakeLock(), TInstancePolicy::Start::First);
    running.Listen([&p] { ++p.shown; });
    EXPECT_FALSE(p.runningEnd.Deliver("show-options"));
    EXPECT_EQ(p.shown, 0);
    EXPECT_EQ(p.lock.holder, Holder::This) << "it keeps the lock and runs";
    // A later start finds it held and no one to ask.
    p.lock.holder = Holder::Other;
    p.laterEnd.peer = Peer::Listening;
    TInstancePolicy later(p.lock, p.laterEnd, p.clock, p.Sleeper());
    EXPECT_EQ(later.TakeLock(), TInstancePolicy::Start::Running);
    // The peer is set to listening, but the running end never began to, so nobody takes the
    // message and the start ends with status 1.
    EXPECT_EQ(later.HandOver("s.ini").status, 1);
    // A start that did not get the lock must not release it when it gives up.
    EXPECT_EQ(p.lock.holder, Holder::Other);
}

} // namespace
} // namespace brennix
