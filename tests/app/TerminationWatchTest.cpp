/*
 * Checks that SIGTERM, SIGINT and SIGHUP each reach the watch's callback with their number from
 * within the epoll loop, which the callback then ends.
 */
#include "app/TerminationWatch.h"
#include "platform/linux/EpollEventLoop.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <vector>

using namespace brennix;

TEST(TerminationWatch, EachSignalReachesTheNormalClosePath) {
    EpollEventLoop loop;
    std::vector<int> requested;
    TTerminationWatch watch(loop, [&](int number) {
        requested.push_back(number);
        loop.Quit();
    });
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        requested.clear();
        // Raised before the loop runs: it waits for the loop.
        ASSERT_EQ(::raise(number), 0);
        // A lost signal would otherwise leave Run waiting for ever; now the loop quits and the
        // empty list fails the comparison.
        const auto giveUp = loop.AddTimer(std::chrono::seconds(5), [&] {
            loop.Quit();
            return false;
        });
        loop.Run();
        loop.Remove(giveUp);
        ASSERT_EQ(requested, std::vector<int>{number});
    }
}
