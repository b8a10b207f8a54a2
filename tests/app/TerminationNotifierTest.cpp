/*
 * Raises SIGTERM, SIGINT and SIGHUP in this process and checks that each arrives as exactly one Qt
 * signal carrying its number while the event loop runs.
 */
#include "app/TerminationNotifier.h"

#include <QSignalSpy>
#include <csignal>
#include <gtest/gtest.h>

using namespace brennix;

TEST(TerminationNotifier, EachSignalReachesTheNormalClosePath) {
    TerminationNotifier handlers;
    QSignalSpy spy(&handlers, &TerminationNotifier::terminationRequested);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        spy.clear();
        ASSERT_EQ(::raise(number), 0);
        ASSERT_TRUE(spy.wait(5000)) << number;
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), number);
    }
}
