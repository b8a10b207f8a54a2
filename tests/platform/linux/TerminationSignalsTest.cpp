/*
 * Raises real signals in the test process and checks that TerminationSignals hands them out
 * through a descriptor that can be polled. The second test makes sigaction fail through
 * SystemCallFault and reads the report from standard error.
 */
#include "platform/linux/TerminationSignals.h"
#include "SystemCallFaults.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>

using namespace brennix;

TEST(TerminationSignals, EachSignalWaitsInThePipeUntilTaken) {
    TerminationSignals handlers;
    ASSERT_GE(handlers.Descriptor(), 0);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        ASSERT_EQ(::raise(number), 0);
        // The descriptor must become readable, since an event loop waits on it; 5000 ms is only
        // the limit for a failing run.
        pollfd readable{handlers.Descriptor(), POLLIN, 0};
        ASSERT_EQ(::poll(&readable, 1, 5000), 1) << number;
        EXPECT_EQ(handlers.TakeSignal(), number);
        EXPECT_EQ(handlers.TakeSignal(), 0) << "one signal, one number";
    }
    // Several before the loop runs: all of them, in order.
    ASSERT_EQ(::raise(SIGHUP), 0);
    // raise returns after the handler has run, so SIGHUP is queued before SIGTERM and the order
    // below is certain.
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(handlers.TakeSignal(), SIGHUP);
    EXPECT_EQ(handlers.TakeSignal(), SIGTERM);
    EXPECT_EQ(handlers.TakeSignal(), 0);
}

TEST(TerminationSignals, AHandlerThatCannotBeInstalledIsReportedOnce) {
    struct Case {
        const char* what;
        int skip; // handlers installed before the failures start
        const char* report;
    };
    // Installation goes SIGTERM, SIGINT, SIGHUP. With skip 1 SIGTERM succeeds and the other two
    // are reported; with skip 3 all three succeed.
    const Case cases[] = {
        {"all fail", 0, "SIGTERM SIGINT SIGHUP"},
        {"the last two fail", 1, "SIGINT SIGHUP"},
        {"none fail", 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        {
            // Declared before handlers and so destroyed after it: the fault is still in force
            // while the handlers' destructor runs.
            SystemCallFault fault("sigaction", EINVAL, c.skip);
            TerminationSignals handlers;
        }
        const std::string output = testing::internal::GetCapturedStderr();
        if (c.report == nullptr) {
            EXPECT_EQ(output, "");
            continue;
        }
        EXPECT_NE(output.find(c.report), std::string::npos) << output;
        // One line break means one line for all the failed signals together, not one line for
        // each.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
}
