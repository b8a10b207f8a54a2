#include "platform/linux/TerminationSignals.h"
#include "SystemCallFaults.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>

using namespace brennix;

TEST(TerminationSignals, EachSignalReachesTheNormalClosePath) {
    TerminationSignals handlers;
    QSignalSpy spy(&handlers, &TerminationSignals::terminationRequested);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        spy.clear();
        ASSERT_EQ(::raise(number), 0);
        ASSERT_TRUE(spy.wait(5000)) << number;
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), number);
    }
}

TEST(TerminationSignals, AHandlerThatCannotBeInstalledIsReportedOnce) {
    struct Case {
        const char* what;
        int skip; // handlers installed before the failures start
        const char* report;
    };
    const Case cases[] = {
        {"all fail", 0, "SIGTERM SIGINT SIGHUP"},
        {"the last two fail", 1, "SIGINT SIGHUP"},
        {"none fail", 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        {
            SystemCallFault fault("sigaction", EINVAL, c.skip);
            TerminationSignals handlers;
        }
        const std::string output = testing::internal::GetCapturedStderr();
        if (c.report == nullptr) {
            EXPECT_EQ(output, "");
            continue;
        }
        EXPECT_NE(output.find(c.report), std::string::npos) << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
}
