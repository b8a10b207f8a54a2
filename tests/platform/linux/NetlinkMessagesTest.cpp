#include "platform/linux/NetlinkMessages.h"
#include "NetlinkBuilder.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <vector>

using namespace brennix;
using namespace netlink_test;

namespace {

// A view without a copy: the string must outlive its use, so pass a named string and not a
// temporary.
std::span<const char> Span(const std::string& bytes) {
    return {bytes.data(), bytes.size()};
}

const std::string kUp(1, char(IF_OPER_UP));

TEST(NetlinkMessages, ParsesLinkMessages) {
    // The defaults describe a connected link with 64-bit counters and a hardware address of zeros.
    // Rejected payloads need just the first three fields, as nothing else is compared for them.
    struct Case {
        const char* what;
        std::string payload;
        bool parses;
        const char* name = "";
        bool connected = true;
        bool loopback = false;
        int counterBits = 64;
        std::uint64_t received = 0;
        std::uint64_t sent = 0;
        std::string hardware = std::string(8, '\0');
        const char* kind = "";
    };
    // The length is given because the first byte is zero; without it the string would be empty.
    const std::string mac("\x00\x1a\x2b\x3c\x4d\x5e", 6);
    const std::string base = Attr(IFLA_IFNAME, Name("eth0")) + Attr(IFLA_OPERSTATE, kUp);
    // 5000000000 does not fit into 32 bits, so a counter cut down on the way would show.
    const std::string stats = Attr(IFLA_STATS64, Stats64(5000000000, 7));
    // Varies state and flags separately. Down and dormant count as not connected even if the flags
    // say the link is running; with an unknown state the flags decide, and IFF_UP without
    // IFF_RUNNING is not enough. A missing state attribute is treated like an unknown one.
    const auto withOperState = [&](std::uint8_t state, unsigned flags) {
        return LinkHeader(2, ARPHRD_ETHER, flags) + Attr(IFLA_IFNAME, Name("eth0")) +
               Attr(IFLA_OPERSTATE, std::string(1, char(state))) + stats;
    };
    // In the 64-bit block the received bytes are at offset 16 and the sent bytes at 24, each 8
    // bytes long. A block cut to 32 bytes therefore still holds both and is accepted, while one
    // cut to 24 lacks the sent bytes and is rejected. Hardware addresses always come out as 8
    // bytes: 6 are filled up with two zeros, 20 are cut to the first 8.
    const Case cases[] = {
        {"an ordinary link", LinkHeader(2) + base + Attr(IFLA_ADDRESS, mac) + stats, true, "eth0",
         true, false, 64, 5000000000, 7, mac + std::string(2, '\0')},
        {"only the 32-bit statistics block",
         LinkHeader(2) + base + Attr(IFLA_STATS, Stats32(4000000000U, 9)), true, "eth0", true,
         false, 32, 4000000000U, 9},
        {"the 64-bit block wins over the 32-bit one that comes first",
         LinkHeader(2) + base + Attr(IFLA_STATS, Stats32(1, 2)) + stats, true, "eth0", true, false,
         64, 5000000000, 7},
        {"a statistics block shorter than this build's, long enough for the byte counters",
         LinkHeader(2) + base + Attr(IFLA_STATS64, Stats64(11, 12).substr(0, 32)), true, "eth0",
         true, false, 64, 11, 12},
        {"unknown attributes are passed over",
         LinkHeader(2) + Attr(999, "whatever") + base + Attr(NLA_F_NESTED | 998, "") + stats, true,
         "eth0", true, false, 64, 5000000000, 7},
        {"the loopback interface", LinkHeader(1, ARPHRD_LOOPBACK) + base + stats, true, "eth0",
         true, true, 64, 5000000000, 7},
        {"a hardware address longer than 8 bytes keeps its first 8",
         LinkHeader(2, ARPHRD_INFINIBAND) + base + Attr(IFLA_ADDRESS, std::string(20, '\x7f')) +
             stats,
         true, "eth0", true, false, 64, 5000000000, 7, std::string(8, '\x7f')},
        {"an empty hardware address reads as zeros",
         LinkHeader(2, ARPHRD_NONE) + base + Attr(IFLA_ADDRESS, "") + stats, true, "eth0", true,
         false, 64, 5000000000, 7},
        {"the link kind",
         LinkHeader(2) + base + Attr(IFLA_LINKINFO, Attr(IFLA_INFO_KIND, "veth")) + stats, true,
         "eth0", true, false, 64, 5000000000, 7, std::string(8, '\0'), "veth"},
        {"operational state down", withOperState(IF_OPER_DOWN, IFF_UP | IFF_RUNNING), true, "eth0",
         false, false, 64, 5000000000, 7},
        {"operational state dormant", withOperState(IF_OPER_DORMANT, IFF_UP | IFF_RUNNING), true,
         "eth0", false, false, 64, 5000000000, 7},
        {"state unknown, up with a link", withOperState(IF_OPER_UNKNOWN, IFF_UP | IFF_RUNNING),
         true, "eth0", true, false, 64, 5000000000, 7},
        {"state unknown, up without a link", withOperState(IF_OPER_UNKNOWN, IFF_UP), true, "eth0",
         false, false, 64, 5000000000, 7},
        {"no operational state, up with a link",
         LinkHeader(2) + Attr(IFLA_IFNAME, Name("eth0")) + stats, true, "eth0", true, false, 64,
         5000000000, 7},
        {"padding after the last attribute", LinkHeader(2) + base + stats + std::string(3, '\0'),
         true, "eth0", true, false, 64, 5000000000, 7},
        {"an attribute that runs past the end",
         LinkHeader(2) + base + stats + Attr(IFLA_IFNAME, "eth0", 40), false},
        {"an attribute shorter than its own header",
         LinkHeader(2) + Attr(IFLA_IFNAME, "", 2) + base + stats, false},
        {"a nested attribute that runs past its parent",
         LinkHeader(2) + base + Attr(IFLA_LINKINFO, Attr(IFLA_INFO_KIND, "veth", 20)) + stats,
         false},
        {"a link header cut short", LinkHeader(2).substr(0, 10), false},
        {"no statistics block", LinkHeader(2) + base, false},
        {"a statistics block too short for the byte counters",
         LinkHeader(2) + base + Attr(IFLA_STATS64, Stats64(1, 2).substr(0, 24)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinkRecord link;
        // After a rejected payload the record is not looked at, so no promise is tested about what
        // a failed parse leaves in it.
        ASSERT_EQ(ParseLinkMessage(Span(c.payload), link), c.parses);
        if (!c.parses) {
            continue;
        }
        EXPECT_EQ(link.name, c.name);
        EXPECT_EQ(link.Connected(), c.connected);
        // The loopback case is named "eth0" like the others and differs in its header type, so the
        // answer cannot come from the name.
        EXPECT_EQ(link.Loopback(), c.loopback);
        EXPECT_EQ(link.counterBits, c.counterBits);
        EXPECT_EQ(link.received, c.received);
        EXPECT_EQ(link.sent, c.sent);
        EXPECT_EQ(std::string(link.hardwareAddress.begin(), link.hardwareAddress.end()),
                  c.hardware);
        EXPECT_EQ(link.kind, c.kind);
    }
}

// A bridge or bond port names its master; the all-adapters sum leaves the port to it.
TEST(NetlinkMessages, ReadsTheMasterOfAPort) {
    const std::string stats = Attr(IFLA_STATS64, Stats64(1, 2));
    LinkRecord link;
    ASSERT_TRUE(ParseLinkMessage(Span(LinkHeader(4) + Attr(IFLA_IFNAME, Name("veth0")) +
                                      Attr(IFLA_MASTER, Bytes(std::uint32_t{3})) + stats),
                                 link));
    EXPECT_EQ(link.master, 3u);
    ASSERT_TRUE(
        ParseLinkMessage(Span(LinkHeader(2) + Attr(IFLA_IFNAME, Name("eth0")) + stats), link));
    EXPECT_EQ(link.master, 0u) << "none";
}

std::string Route(unsigned char family, unsigned char dstLength, unsigned char type,
                  std::string_view attributes) {
    rtmsg header{};
    header.rtm_family = family;
    header.rtm_dst_len = dstLength;
    header.rtm_table = RT_TABLE_MAIN;
    header.rtm_type = type;
    return Padded(Bytes(header)) + std::string(attributes);
}

std::string Hop(int index) {
    rtnexthop hop{};
    hop.rtnh_len = sizeof hop;
    hop.rtnh_ifindex = index;
    return Bytes(hop);
}

TEST(NetlinkMessages, ParsesDefaultRoutes) {
    struct Case {
        const char* what;
        std::string payload;
        bool isDefault;
        std::vector<std::uint32_t> interfaces;
    };
    const std::string oif2 = Attr(RTA_OIF, Bytes(std::uint32_t{2}));
    const std::string gateway = Attr(RTA_GATEWAY, Bytes(std::uint32_t{0x0100000a}));
    const Case cases[] = {
        {"IPv4 default", Route(AF_INET, 0, RTN_UNICAST, gateway + oif2), true, {2}},
        {"IPv6 default", Route(AF_INET6, 0, RTN_UNICAST, oif2), true, {2}},
        {"multipath: every next hop's link",
         Route(AF_INET, 0, RTN_UNICAST, Attr(RTA_MULTIPATH, Hop(3) + Hop(5))),
         true,
         {3, 5}},
        {"a route to a network", Route(AF_INET, 24, RTN_UNICAST, oif2), false, {}},
        {"an unreachable default", Route(AF_INET6, 0, RTN_UNREACHABLE, oif2), false, {}},
        {"a local route", Route(AF_INET, 0, RTN_LOCAL, oif2), false, {}},
        {"another family", Route(AF_MPLS, 0, RTN_UNICAST, oif2), false, {}},
        {"no link named", Route(AF_INET, 0, RTN_UNICAST, gateway), false, {}},
        {"shorter than its header", Route(AF_INET, 0, RTN_UNICAST, "").substr(0, 6), false, {}},
        {"an attribute running past the end",
         Route(AF_INET, 0, RTN_UNICAST, Attr(RTA_OIF, Bytes(std::uint32_t{2}), 40)),
         false,
         {}},
    };
    std::vector<std::uint32_t> interfaces{99};
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDefaultRoute(Span(c.payload), interfaces), c.isDefault) << c.what;
        EXPECT_EQ(interfaces, c.interfaces) << c.what;
    }
}

TEST(NetlinkMessages, ParsesAddressMessages) {
    struct Case {
        const char* what;
        std::string payload;
        AddressParse result;
        std::uint32_t address = 0;
    };
    // The values are compared exactly as stored in the message, so the parser must pass the four
    // bytes on without swapping them.
    const std::uint32_t local = 0x0100000a;
    const std::uint32_t peer = 0x0200000a;
    // IFA_LOCAL wins whether it comes before or after IFA_ADDRESS, which holds the peer on a
    // point-to-point link; IFA_ADDRESS is used when it stands alone. A message with neither is
    // reported as NotIPv4 rather than Malformed, which is kept for broken lengths and a cut
    // header.
    const Case cases[] = {
        {"a local address", Address(3, local), AddressParse::Address, local},
        {"only the address attribute", Address(3, local, AF_INET, IFA_ADDRESS),
         AddressParse::Address, local},
        {"point to point: the local address, not the peer",
         Address(3, peer, AF_INET, IFA_ADDRESS) + Attr(IFA_LOCAL, Bytes(local)),
         AddressParse::Address, local},
        {"the local address before the peer", Address(3, local) + Attr(IFA_ADDRESS, Bytes(peer)),
         AddressParse::Address, local},
        {"IPv6", Address(3, local, AF_INET6), AddressParse::NotIPv4},
        {"no address attribute", Address(3, local, AF_INET, IFA_LABEL), AddressParse::NotIPv4},
        {"an attribute that runs past the end", Address(3, local) + Attr(IFA_LABEL, "x", 64),
         AddressParse::Malformed},
        {"a header cut short", Address(3, local).substr(0, 4), AddressParse::Malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AddressRow row;
        ASSERT_EQ(ParseAddressMessage(Span(c.payload), row), c.result);
        if (c.result == AddressParse::Address) {
            EXPECT_EQ(row.index, 3u);
            EXPECT_EQ(row.address, c.address);
        }
    }
}

// The steps a walker takes over `datagrams`: "link" per message, "more" where it asks for
// the next datagram, and how the dump ended.
std::string Walk(const std::vector<std::string>& datagrams, std::uint32_t seq) {
    DumpWalker walker(seq);
    std::string trace;
    std::size_t next = 0;
    // The limit ends the test with "endless" if a walker keeps returning steps without ever
    // finishing.
    for (int guard = 0; guard < 100; ++guard) {
        NetlinkMessage message;
        switch (walker.Next(message)) {
        case DumpWalker::Step::Message:
            trace += message.type == RTM_NEWLINK ? "link " : "other ";
            break;
        case DumpWalker::Step::NeedData:
            // The walker wants more but the script has run out, which on a real socket would be a
            // time-out.
            if (next == datagrams.size()) {
                return trace + "starved";
            }
            // The first request for data comes before anything has been fed, so it is left out of
            // the trace; "more" marks the later ones.
            if (next > 0) {
                trace += "more ";
            }
            walker.Feed(Span(datagrams[next++]));
            break;
        case DumpWalker::Step::Done:
            return trace + "done";
        case DumpWalker::Step::Interrupted:
            return trace + "interrupted";
        case DumpWalker::Step::Failed:
            return trace + "failed";
        }
    }
    return trace + "endless";
}

TEST(NetlinkMessages, WalksADumpAcrossDatagrams) {
    const std::uint32_t seq = 7;
    const auto link = [&](int index, std::uint16_t flags = NLM_F_MULTI) {
        return Message(RTM_NEWLINK, seq, Link(index, "eth"), flags);
    };
    // The two extra bytes make the message's length no multiple of four, so the builder adds two
    // bytes of padding. The case below cuts these off again, and the message must still be
    // accepted at the end of its datagram.
    const std::string unpadded = Message(RTM_NEWLINK, seq, Link(2, "eth") + "ab");
    struct Case {
        const char* what;
        std::vector<std::string> datagrams;
        const char* trace;
    };
    // An interrupted dump still hands out its messages and tells of the interruption at the end,
    // so a caller has to throw away what it collected. Messages with another sequence number are
    // skipped, and an old end message does not finish the walk. The broken lengths differ: 10
    // bytes do not hold a header, 40 hold the header but not the message it announces, and a
    // length of 8 is less than the 16 bytes of the header itself.
    const Case cases[] = {
        {"one datagram", {link(1) + link(2) + Done(seq)}, "link link done"},
        {"three datagrams",
         {link(1), link(2) + link(3), Done(seq)},
         "link more link link more done"},
        {"leftovers of an earlier dump are passed over",
         {Message(RTM_NEWLINK, seq - 1, Link(1, "old")) + Done(seq - 1) + link(1), Done(seq)},
         "link more done"},
        {"other message types are handed on",
         {Message(RTM_NEWADDR, seq, Address(1, 1)) + link(1) + Done(seq)},
         "other link done"},
        {"a message marked as interrupted by a change",
         {link(1) + link(2, NLM_F_MULTI | NLM_F_DUMP_INTR), Done(seq)},
         "link link more interrupted"},
        {"only the end marked as interrupted",
         {link(1) + Done(seq, 0, NLM_F_MULTI | NLM_F_DUMP_INTR)},
         "link interrupted"},
        {"an error reply", {Error(seq, -EPERM)}, "failed"},
        {"an error reply after some messages", {link(1), Error(seq, -ENOBUFS)}, "link more failed"},
        {"the end reports an error of its own", {link(1) + Done(seq, -EMSGSIZE)}, "link failed"},
        {"a message header cut short", {link(1) + link(2).substr(0, 10)}, "link failed"},
        {"a message longer than its datagram", {link(1) + link(2).substr(0, 40)}, "link failed"},
        {"a length below the header's own",
         {Message(RTM_NEWLINK, seq, Link(1, "eth"), NLM_F_MULTI, 8)},
         "failed"},
        {"a datagram that ends with an unpadded message",
         {link(1), unpadded.substr(0, NLMSG_HDRLEN + Link(2, "eth").size() + 2), Done(seq)},
         "link more link more done"},
        {"no end yet", {link(1), link(2)}, "link more link starved"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Walk(c.datagrams, seq), c.trace) << c.what;
    }
}

TEST(NetlinkMessages, AnEndedDumpStaysEnded) {
    DumpWalker walker(1);
    // The link stands behind the end message in the same datagram and has the right sequence
    // number, so a walker that simply read on would hand it out at the second call.
    const std::string datagram = Done(1) + Message(RTM_NEWLINK, 1, Link(1, "late"));
    walker.Feed(Span(datagram));
    NetlinkMessage message;
    EXPECT_EQ(walker.Next(message), DumpWalker::Step::Done);
    EXPECT_EQ(walker.Next(message), DumpWalker::Step::Done);
}

} // namespace
