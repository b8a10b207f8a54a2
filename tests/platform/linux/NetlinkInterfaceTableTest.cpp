/*
 * Tests the interface table in two ways: against the interfaces of the running system, and against
 * scripted kernel answers. For the second, the ScriptedTable fixture gives the table a
 * ScriptedChannel instead of a socket. A test queues answers, then calls a read; each request sent
 * takes one answer off the queue and turns it into datagrams, which the table receives one by one.
 * Answers must therefore be queued before the read that uses them, in the order of the requests,
 * with a second one where an interrupted dump is retried.
 */
#include "platform/linux/NetlinkInterfaceTable.h"
#include "NetlinkBuilder.h"
#include "SystemCallFaults.h"
#include "support/RequiredPart.h"
#include "support/TempDir.h"

#include <arpa/inet.h>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace brennix;
using namespace netlink_test;

namespace {

// The pointer leads into `rows`, so it must be looked up again once the vector has been filled by
// another read. Returns null if no row has the name.
const InterfaceRow* Find(const std::vector<InterfaceRow>& rows, const std::string& name) {
    for (const auto& row : rows) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

// Every Linux network namespace has a loopback interface; it is the one row a test can
// count on without making interfaces of its own (the end-to-end test does that).
TEST(NetlinkInterfaceTable, ReadsTheLoopbackInterface) {
    NetlinkInterfaceTable table;
    std::vector<InterfaceRow> rows;
    ASSERT_TRUE(table.ReadInterfaces(rows));
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](const auto& a, const auto& b) { return a.index < b.index; }));
    const InterfaceRow* lo = Find(rows, "lo");
    ASSERT_NE(lo, nullptr);
    EXPECT_TRUE(lo->loopback);
    EXPECT_EQ(lo->counterBits, 64);
    EXPECT_EQ(lo->description, "lo (loopback)");
    for (const auto& row : rows) {
        // rfind with start position 0 can match at the very beginning only, so this checks that
        // the description starts with the name and an opening bracket.
        EXPECT_EQ(row.description.rfind(row.name + " (", 0), 0u) << row.description;
    }
}

TEST(NetlinkInterfaceTable, CountersOnlyGrowAndRowsAreReused) {
    NetlinkInterfaceTable table;
    std::vector<InterfaceRow> first;
    std::vector<InterfaceRow> rows;
    ASSERT_TRUE(table.ReadInterfaces(first));
    // The same vector is passed each time: a read that appended instead of replacing would fail
    // the size check below.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(table.ReadInterfaces(rows)) << "read " << i;
    }
    ASSERT_EQ(rows.size(), first.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].index, first[i].index);
        EXPECT_EQ(rows[i].description, first[i].description) << "descriptions are stable";
        // Traffic may flow between the reads, so the counters may have grown but must not have
        // fallen.
        EXPECT_GE(rows[i].received, first[i].received);
        EXPECT_GE(rows[i].sent, first[i].sent);
    }
}

TEST(NetlinkInterfaceTable, ReadsIPv4AddressesInNetworkOrder) {
    NetlinkInterfaceTable table;
    std::vector<InterfaceRow> rows;
    std::vector<AddressRow> addresses;
    ASSERT_TRUE(table.ReadInterfaces(rows));
    ASSERT_TRUE(table.ReadAddresses(addresses));
    const InterfaceRow* lo = Find(rows, "lo");
    ASSERT_NE(lo, nullptr);
    const bool loopbackAddress =
        std::any_of(addresses.begin(), addresses.end(), [&](const AddressRow& a) {
            return a.index == lo->index && a.address == htonl(0x7f000001);
        });
    // A loopback interface that is down may have no address, so its state is looked at before the
    // address is required.
    if (!lo->connected) {
        SKIP_UNLESS_IN_CI("the loopback interface of this namespace is down");
    }
    EXPECT_TRUE(loopbackAddress);
}

TEST(NetlinkInterfaceTable, DescriptionsComeFromTheUdevDatabaseWhenThereIsOne) {
    // A first table finds out the index of the loopback interface, because the database file is
    // named after it: "n1" for index 1.
    NetlinkInterfaceTable probe;
    std::vector<InterfaceRow> rows;
    ASSERT_TRUE(probe.ReadInterfaces(rows));
    const InterfaceRow* lo = Find(rows, "lo");
    ASSERT_NE(lo, nullptr);

    TempDir udev;
    std::filesystem::create_directories(udev.file("data"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the table below can read it.
    std::ofstream(udev.file("data/n" + std::to_string(lo->index)))
        << "E:ID_VENDOR_FROM_DATABASE=Acme Corp\nE:ID_MODEL_FROM_DATABASE=Loop (tm) 9000\n";
    NetlinkInterfaceTable table("/sys", udev.path());
    ASSERT_TRUE(table.ReadInterfaces(rows));
    lo = Find(rows, "lo");
    ASSERT_NE(lo, nullptr);
    // The database text is tidied on its way into the description: "Corp" is dropped and "(tm)"
    // loses its brackets, so the only brackets left are the ones around the whole adapter name.
    EXPECT_EQ(lo->description, "lo (Acme Loop tm 9000)");
}

TEST(NetlinkInterfaceTable, ASocketWithoutAReceiveTimeOutIsNotUsed) {
    // Without the time-out a lost reply would block the user-interface thread for good.
    SystemCallFault fault("setsockopt", ENOPROTOOPT);
    NetlinkInterfaceTable table;
    // The fault has to be set up before the table is made: the count is already one here, so the
    // constructor is what sets the socket option.
    ASSERT_EQ(fault.Failed(), 1);
    std::vector<InterfaceRow> rows;
    std::vector<AddressRow> addresses;
    EXPECT_FALSE(table.ReadInterfaces(rows));
    EXPECT_FALSE(table.ReadAddresses(addresses));
}

// Answers each request with the next scripted dump, built for the request's number.
class ScriptedChannel final : public NetlinkChannel {
public:
    using Answer = std::function<std::vector<std::string>(std::uint32_t seq)>;

    // Keeps a reference, not a copy, so that a test can go on queueing answers after the table has
    // taken over the channel. The queue must outlive the channel.
    explicit ScriptedChannel(std::deque<Answer>& answers) : answers_(answers) {}

    bool Send(std::span<const char> request) override {
        nlmsghdr header{};
        // The header is copied out because a span of char need not be aligned for it. Its sequence
        // number goes into the answer, so that the reply matches the request.
        std::memcpy(&header, request.data(), sizeof header);
        if (answers_.empty()) {
            return false;
        }
        // New datagrams go behind those not yet received, so the rest of an abandoned dump is
        // delivered first, as from a real socket.
        for (auto& datagram : answers_.front()(header.nlmsg_seq)) {
            pending_.push_back(std::move(datagram));
        }
        answers_.pop_front();
        return true;
    }

    std::size_t Receive(std::span<char> buffer) override {
        if (pending_.empty()) {
            return 0; // as a time-out
        }
        const std::string datagram = std::move(pending_.front());
        pending_.pop_front();
        std::memcpy(buffer.data(), datagram.data(), datagram.size());
        return datagram.size();
    }

private:
    std::deque<Answer>& answers_;
    std::deque<std::string> pending_;
};

struct Iface {
    int index;
    // Borrowed: the text must stay alive until the dump has been built, which happens when the
    // request is sent and not when LinkDump is called.
    const char* name;
};

// A link dump of `ifaces` in one datagram, the last message marked with `lastFlags`.
ScriptedChannel::Answer LinkDump(std::vector<Iface> ifaces, std::uint16_t lastFlags = NLM_F_MULTI) {
    // Captures by value, since the answer runs long after the parameters of LinkDump are gone.
    return [=](std::uint32_t seq) {
        std::string datagram;
        for (const auto& i : ifaces) {
            datagram += Message(RTM_NEWLINK, seq, Link(i.index, i.name));
        }
        return std::vector<std::string>{datagram + Done(seq, 0, lastFlags)};
    };
}

class ScriptedTable : public ::testing::Test {
protected:
    std::deque<ScriptedChannel::Answer> answers;
    TempDir sys;
    // Declared after `answers` and `sys`, which it uses: members are made in this order and
    // destroyed in reverse. Both roots are the same empty directory, so descriptions do not depend
    // on the host's own sysfs or udev data.
    NetlinkInterfaceTable table{std::make_unique<ScriptedChannel>(answers), sys.path(), sys.path()};
    std::vector<InterfaceRow> rows;

    // Each name is followed by a space, the last one too, which is why expected values look like
    // "lo eth0 ".
    std::string Names() const {
        std::string names;
        for (const auto& row : rows) {
            names += row.name + " ";
        }
        return names;
    }
};

TEST_F(ScriptedTable, AnInterruptedDumpIsTakenOnceMore) {
    const std::uint16_t intr = NLM_F_MULTI | NLM_F_DUMP_INTR;
    struct Case {
        const char* what;
        std::vector<ScriptedChannel::Answer> dumps;
        bool read;
        const char* names;
    };
    const Case cases[] = {
        {"consistent at once", {LinkDump({{1, "lo"}, {2, "eth0"}})}, true, "lo eth0 "},
        {"interrupted, then consistent",
         {LinkDump({{1, "lo"}}, intr), LinkDump({{1, "lo"}, {3, "veth0"}})},
         true,
         "lo veth0 "},
        {"interrupted twice",
         {LinkDump({{1, "lo"}}, intr), LinkDump({{1, "lo"}}, intr)},
         false,
         ""},
        {"a malformed message",
         {[](std::uint32_t seq) {
             // The attribute claims 99 bytes but the message ends long before that. The message's
             // own length is right, so it is the attribute that makes the read fail.
             return std::vector<std::string>{
                 Message(RTM_NEWLINK, seq, LinkHeader(1) + Attr(IFLA_IFNAME, "lo", 99)) +
                 Done(seq)};
         }},
         false,
         ""},
        {"no answer", {[](std::uint32_t) { return std::vector<std::string>{}; }}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answers.assign(c.dumps.begin(), c.dumps.end());
        rows.clear();
        EXPECT_EQ(table.ReadInterfaces(rows), c.read);
        if (c.read) {
            EXPECT_EQ(Names(), c.names);
        }
        // An empty queue shows that each scripted dump was asked for. In the interrupted cases
        // this proves that a second request went out.
        EXPECT_TRUE(answers.empty()) << "requests left unsent: " << answers.size();
    }
}

TEST_F(ScriptedTable, AnAbandonedDumpDoesNotSpillIntoTheNext) {
    // The first dump fails at its first datagram; its second one is still queued when the
    // next request goes out.
    answers.push_back([](std::uint32_t seq) {
        return std::vector<std::string>{Error(seq, -ENOBUFS),
                                        Message(RTM_NEWLINK, seq, Link(9, "stale")) + Done(seq)};
    });
    answers.push_back(LinkDump({{1, "lo"}}));
    EXPECT_FALSE(table.ReadInterfaces(rows));
    ASSERT_TRUE(table.ReadInterfaces(rows));
    EXPECT_EQ(Names(), "lo ");
}

TEST_F(ScriptedTable, RowsComeSortedByIndex) {
    answers.push_back(LinkDump({{5, "b"}, {1, "lo"}, {3, "a"}}));
    ASSERT_TRUE(table.ReadInterfaces(rows));
    EXPECT_EQ(Names(), "lo a b ");
}

TEST_F(ScriptedTable, TheCacheHoldsOnlyInterfacesThatAreThere) {
    // A host that keeps making short-lived interfaces (containers, VPN sessions): each dump
    // has the loopback interface, one that stays, and one or two that come and go.
    for (int i = 0; i < 200; ++i) {
        // The indexes 100 + i and 1000 + i never meet or repeat in this loop, so each round brings
        // interfaces the table has not seen and drops those of the round before.
        std::vector<Iface> ifaces = {{1, "lo"}, {2, "eth0"}, {100 + i, "veth"}};
        if (i % 3 == 0) {
            ifaces.push_back({1000 + i, "tun"});
        }
        answers.push_back(LinkDump(ifaces));
        ASSERT_TRUE(table.ReadInterfaces(rows));
        ASSERT_EQ(rows.size(), ifaces.size());
        ASSERT_LE(table.CachedInterfaces(), rows.size()) << "after dump " << i;
    }
    // A failed dump forgets nothing: the interfaces are still there.
    answers.push_back(LinkDump({{1, "lo"}}, NLM_F_MULTI | NLM_F_DUMP_INTR));
    answers.push_back(LinkDump({{1, "lo"}}, NLM_F_MULTI | NLM_F_DUMP_INTR));
    EXPECT_FALSE(table.ReadInterfaces(rows));
    // The last good dump was number 199, which is not a multiple of 3, so it held "lo", "eth0" and
    // one "veth" but no "tun".
    EXPECT_EQ(table.CachedInterfaces(), 3u);
}

TEST_F(ScriptedTable, AnInterfaceThatComesBackUnderItsNameKeepsItsDescription) {
    // A re-plugged adapter gets a new index; the catalogue matches it by its description.
    answers.push_back(LinkDump({{1, "lo"}, {4, "usb0"}}));
    ASSERT_TRUE(table.ReadInterfaces(rows));
    // A copy, because the next read overwrites the rows.
    const std::string first = rows[1].description;
    // This dump lacks "usb0", so the table sees it vanish before it returns with index 7 instead
    // of 4.
    answers.push_back(LinkDump({{1, "lo"}}));
    ASSERT_TRUE(table.ReadInterfaces(rows));
    answers.push_back(LinkDump({{1, "lo"}, {7, "usb0"}}));
    ASSERT_TRUE(table.ReadInterfaces(rows));
    EXPECT_EQ(rows[1].description, first);
}

TEST_F(ScriptedTable, DescriptionsHeldStayFewWhileInterfacesComeAndGo) {
    // A container host: thousands of links, each there for one dump, next to two that stay.
    for (int i = 0; i < 5000; ++i) {
        // The string must live until the read below, since LinkDump stores just the pointer.
        const std::string name = "cali" + std::to_string(i);
        answers.push_back(LinkDump({{1, "lo"}, {2, "eth0"}, {100 + i, name.c_str()}}));
        ASSERT_TRUE(table.ReadInterfaces(rows));
        ASSERT_EQ(rows.size(), 3u);
        // The description carries no number such as "#2", although thousands of earlier links had
        // the same kind of adapter: none of them had an address.
        ASSERT_EQ(rows[2].description, name + " (virtual ethernet)");
        ASSERT_LE(table.HeldDescriptions(), rows.size()) << "after dump " << i;
    }
}

TEST_F(ScriptedTable, AnInterfaceWithAnAddressKeepsItsDescriptionOutOfReach) {
    // The catalogue lists only interfaces with an IPv4 address and keeps them after they are
    // gone; it takes a description that contains a listed one for that adapter. A later
    // "veth0" must not look like a listed, vanished "eth0".
    struct Case {
        const char* what;
        bool addressed;
        const char* later;
    };
    // "veth0 (virtual ethernet)" contains "eth0 (virtual ethernet)" from its second character on.
    // With "#2" before the closing bracket it no longer does, so the two cannot be confused.
    const Case cases[] = {
        {"eth0 had an address", true, "veth0 (virtual ethernet #2)"},
        {"eth0 had none", false, "veth0 (virtual ethernet)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answers.clear();
        // Each case needs a table of its own, because descriptions kept from the first case would
        // change the second.
        NetlinkInterfaceTable fresh{std::make_unique<ScriptedChannel>(answers), sys.path(),
                                    sys.path()};
        answers.push_back(LinkDump({{1, "lo"}, {5, "eth0"}}));
        ASSERT_TRUE(fresh.ReadInterfaces(rows));
        EXPECT_EQ(rows[1].description, "eth0 (virtual ethernet)");
        const std::uint32_t address = htonl(0x0a000005);
        // Capturing by reference is fine here: the answer runs inside ReadAddresses below, while
        // `c` and `address` still exist.
        answers.push_back([&](std::uint32_t seq) {
            return std::vector<std::string>{
                (c.addressed ? Message(RTM_NEWADDR, seq, Address(5, address)) : "") + Done(seq)};
        });
        std::vector<AddressRow> addresses;
        ASSERT_TRUE(fresh.ReadAddresses(addresses));
        // The interface has to be gone in one dump before "veth0" appears; the description must
        // stay reserved even then.
        answers.push_back(LinkDump({{1, "lo"}}));
        ASSERT_TRUE(fresh.ReadInterfaces(rows));
        answers.push_back(LinkDump({{1, "lo"}, {6, "veth0"}}));
        ASSERT_TRUE(fresh.ReadInterfaces(rows));
        EXPECT_EQ(rows[1].description, c.later);
    }
}

// The traffic history leaves container links out by their kind.
TEST_F(ScriptedTable, RowsCarryTheLinkKind) {
    answers.push_back([](std::uint32_t seq) {
        const std::string datagram =
            Message(RTM_NEWLINK, seq, Link(1, "lo")) + Message(RTM_NEWLINK, seq, Link(2, "eth0")) +
            Message(RTM_NEWLINK, seq,
                    Link(3, "veth0") + Attr(IFLA_LINKINFO, Attr(IFLA_INFO_KIND, "veth")));
        return std::vector<std::string>{datagram + Done(seq, 0, NLM_F_MULTI)};
    });
    ASSERT_TRUE(table.ReadInterfaces(rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].kind, "");
    EXPECT_EQ(rows[2].kind, "veth");
}

TEST_F(ScriptedTable, ReadsIPv4AddressesSorted) {
    const std::uint32_t high = htonl(0x0a000009);
    const std::uint32_t low = htonl(0x0a000002);
    // The dump spans two datagrams, and its IPv6 message must not produce a row: three messages
    // give two rows.
    answers.push_back([&](std::uint32_t seq) {
        return std::vector<std::string>{Message(RTM_NEWADDR, seq, Address(2, high)) +
                                            Message(RTM_NEWADDR, seq, Address(2, low, AF_INET6)),
                                        Message(RTM_NEWADDR, seq, Address(3, low)) + Done(seq)};
    });
    std::vector<AddressRow> addresses;
    ASSERT_TRUE(table.ReadAddresses(addresses));
    ASSERT_EQ(addresses.size(), 2u);
    EXPECT_EQ(addresses[0].index, 3u);
    EXPECT_EQ(addresses[0].address, low);
    EXPECT_EQ(addresses[1].index, 2u);
    EXPECT_EQ(addresses[1].address, high);

    answers.push_back([&](std::uint32_t seq) {
        return std::vector<std::string>{
            Message(RTM_NEWADDR, seq, Address(2, high), NLM_F_MULTI | NLM_F_DUMP_INTR) + Done(seq)};
    });
    answers.push_back([&](std::uint32_t seq) {
        return std::vector<std::string>{Message(RTM_NEWADDR, seq, Address(4, low)) + Done(seq)};
    });
    ASSERT_TRUE(table.ReadAddresses(addresses)) << "an interrupted dump is taken again";
    // The one row comes from the second dump; the row read from the interrupted one must not
    // remain.
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0].index, 4u);
}

} // namespace
