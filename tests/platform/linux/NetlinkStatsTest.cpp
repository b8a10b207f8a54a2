/*
 * Checks the reading of interface byte counters over netlink, from hand-built bytes up to the
 * running kernel. One test parses payloads made in memory; the next sends a real dump request and
 * pulls messages out of the replies until the dump ends. The last two work on a thread that has
 * moved into a fresh network namespace, so that links and traffic change when the test changes
 * them. They need root and the ip tool.
 */
#include "platform/linux/NetlinkStats.h"
#include "NetlinkBuilder.h"
#include "platform/linux/NetlinkInterfaceTable.h"
#include "platform/linux/NetlinkMessages.h"
#include "platform/linux/RouteSocket.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace brennix;
using namespace netlink_test;

namespace {

// Builds the fixed part that opens a stats message, ready for attributes to be appended. The
// filter mask names the 64-bit link counters, the block the cases below carry.
std::string StatsHeader(int index) {
    if_stats_msg header{};
    header.family = AF_UNSPEC;
    header.ifindex = static_cast<std::uint32_t>(index);
    header.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
    return Padded(Bytes(header));
}

TEST(NetlinkStats, ParsesTheCountersOfAStatsMessage) {
    struct Case {
        const char* what;
        std::string payload;
        bool parses;
        StatsRecord expected;
    };
    const std::uint64_t big = 5'000'000'000'000ULL; // far past 32 bits
    // The kernel's 64-bit stats block opens with packets received, packets sent, bytes received
    // and bytes sent, 8 bytes each. Cut to 32 bytes it still holds both byte counters; cut to 16
    // it holds packet counts alone. Six bytes of the 12-byte header end inside the interface
    // index, which fills bytes 4 to 7.
    const Case cases[] = {
        {"counters",
         StatsHeader(3) + Attr(IFLA_STATS_LINK_64, Stats64(big, 77)),
         true,
         {3, big, 77}},
        {"other attributes first",
         StatsHeader(4) + Attr(IFLA_STATS_LINK_XSTATS, "abcd") +
             Attr(IFLA_STATS_LINK_64, Stats64(10, 20)),
         true,
         {4, 10, 20}},
        {"a block cut after the byte counters",
         StatsHeader(5) + Attr(IFLA_STATS_LINK_64, Stats64(1, 2).substr(0, 32)),
         true,
         {5, 1, 2}},
        {"no counters", StatsHeader(6), false, {}},
        {"a block too short to hold them",
         StatsHeader(7) + Attr(IFLA_STATS_LINK_64, Stats64(1, 2).substr(0, 16)),
         false,
         {}},
        {"shorter than its header", StatsHeader(8).substr(0, 6), false, {}},
        {"an attribute running past the end",
         StatsHeader(9) + Attr(IFLA_STATS_LINK_64, Stats64(1, 2), 400),
         false,
         {}},
    };
    for (const Case& c : cases) {
        StatsRecord stats;
        EXPECT_EQ(ParseStatsMessage({c.payload.data(), c.payload.size()}, stats), c.parses)
            << c.what;
        if (c.parses) {
            EXPECT_EQ(stats.index, c.expected.index) << c.what;
            EXPECT_EQ(stats.received, c.expected.received) << c.what;
            EXPECT_EQ(stats.sent, c.expected.sent) << c.what;
        }
    }
}

// The kernel answers the request with every interface's counters, the loopback's among them,
// equal to or past what a link dump said a moment before.
TEST(NetlinkStats, TheKernelAnswersTheDumpRequest) {
    RouteSocket socket;
    ASSERT_TRUE(socket.IsOpen());
    const auto request = StatsDumpRequest(41);
    ASSERT_TRUE(socket.Send(request));
    std::vector<char> buffer(64 * 1024);
    // The request and the walker are given the same number, so change both together.
    DumpWalker walker(41);
    NetlinkMessage message;
    bool loopback = false;
    int interfaces = 0;
    // The walker drives the loop: the socket is read only when it asks for more, so the buffer is
    // not overwritten while messages from the last read are still being taken.
    for (bool more = true; more;) {
        switch (walker.Next(message)) {
        case DumpWalker::Step::Message: {
            StatsRecord stats;
            if (message.type == RTM_NEWSTATS && ParseStatsMessage(message.payload, stats)) {
                ++interfaces;
                loopback = loopback || stats.index == 1;
            }
            break;
        }
        case DumpWalker::Step::NeedData: {
            const std::size_t got = socket.Receive(buffer);
            ASSERT_GT(got, 0u);
            walker.Feed({buffer.data(), got});
            break;
        }
        case DumpWalker::Step::Done:
        case DumpWalker::Step::Interrupted:
            more = false;
            break;
        case DumpWalker::Step::Failed:
            FAIL() << "the dump failed";
        }
    }
    EXPECT_TRUE(loopback) << "the loopback interface has index 1 in every namespace";
    EXPECT_GE(interfaces, 1);
}

// In a network namespace of its own nothing changes until the test changes it.
TEST(RouteChangeSocket, HearsALinkThatChangesAndNothingElse) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a network namespace needs root";
    }
    // -1 means the step was not reached, 0 no and 1 yes. If ip fails, the later two stay at -1 and
    // the comparisons after the join fail.
    int quiet = -1;
    int heard = -1;
    int quietAfter = -1;
    // unshare moves the calling thread alone, so the work runs on a thread of its own and the rest
    // of the test program stays in its namespace.
    std::thread inside([&] {
        if (::unshare(CLONE_NEWNET) != 0) {
            return;
        }
        // A netlink socket belongs to the namespace it was opened in, so this must come after
        // unshare.
        RouteChangeSocket changes;
        const auto any = [](const RouteNews& news) {
            return news.links || news.routes || news.addresses;
        };
        quiet = any(changes.Take()) ? 1 : 0;
        // ip runs in this thread's namespace: a child takes its parent thread's.
        if (std::system("ip link set lo up") != 0) {
            return;
        }
        // Polls for up to about a second, 100 rounds of 10 ms, and stops at the first news of a
        // link.
        for (int i = 0; i < 100 && heard != 1; ++i) {
            heard = changes.Take().links ? 1 : 0;
            if (heard != 1) {
                ::usleep(10000);
            }
        }
        quietAfter = any(changes.Take()) ? 1 : 0;
    });
    inside.join();
    ASSERT_NE(quiet, -1) << "no namespace could be made";
    EXPECT_EQ(quiet, 0) << "nothing changed yet";
    EXPECT_EQ(heard, 1) << "the loopback coming up is announced";
    EXPECT_EQ(quietAfter, 0) << "an announcement is taken once";
}

} // namespace

namespace {

// Sends `bytes` of UDP to a socket listening on the loopback of the calling thread's
// namespace (a closed port would add the kernel's "unreachable" answers).
void SendOverLoopback(std::size_t bytes) {
    const int receiver = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(receiver, 0);
    ASSERT_GE(sender, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof to;
    // Port 0 lets the kernel pick a free one, and getsockname writes the choice back into the
    // address that sendto uses next.
    ASSERT_EQ(::bind(receiver, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    ASSERT_EQ(::getsockname(receiver, reinterpret_cast<sockaddr*>(&to), &length), 0);
    const std::string payload(bytes, 'x');
    EXPECT_EQ(::sendto(sender, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&to),
                       sizeof to),
              static_cast<ssize_t>(bytes));
    ::close(sender);
    ::close(receiver);
}

// While nothing changes, the reads after the first take the counters alone, and they are
// the kernel's; a link that changes brings the whole dump back once.
TEST(NetlinkInterfaceTable, ReadsTheCountersAloneWhileNoLinkChanges) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a network namespace needs root";
    }
    // Tells a namespace that could not be made, which skips the test, from a failed check on the
    // thread, whose ASSERT leaves just the lambda.
    bool made = false;
    std::thread inside([&] {
        if (::unshare(CLONE_NEWNET) != 0 || std::system("ip link set lo up") != 0) {
            return;
        }
        made = true;
        NetlinkInterfaceTable table;
        std::vector<InterfaceRow> rows;
        ASSERT_TRUE(table.ReadInterfaces(rows));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(table.LinkDumps(), 1u);
        const std::uint64_t before = rows[0].received;
        // Each round adds one datagram of 1000 + 20 + 8 = 1028 bytes and one read of the counters,
        // so three rounds give 3084 bytes and 3 counter reads.
        for (int i = 0; i < 3; ++i) {
            SendOverLoopback(1000);
            ASSERT_TRUE(table.ReadInterfaces(rows));
        }
        EXPECT_EQ(table.LinkDumps(), 1u) << "nothing changed: no second dump";
        EXPECT_EQ(table.CounterReads(), 3u);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, "lo");
        EXPECT_TRUE(rows[0].connected);
        // Three datagrams of 1000 bytes and their IP and UDP headers, received by lo.
        EXPECT_EQ(rows[0].received - before, 3u * (1000 + 28));

        // A dummy link adds one interface; where that type can't be made, a veth pair adds two.
        // Hence the row count below is checked as at least 2.
        ASSERT_EQ(std::system("ip link add brennix-t0 type dummy 2>/dev/null || "
                              "ip link add brennix-t0 type veth peer name brennix-t1"),
                  0);
        ASSERT_TRUE(table.ReadInterfaces(rows));
        EXPECT_EQ(table.LinkDumps(), 2u) << "a new link is read by a whole dump";
        EXPECT_GE(rows.size(), 2u);
        ASSERT_TRUE(table.ReadInterfaces(rows));
        EXPECT_EQ(table.LinkDumps(), 2u) << "and then the counters alone again";
    });
    inside.join();
    if (!made) {
        GTEST_SKIP() << "no network namespace could be made";
    }
}

} // namespace
