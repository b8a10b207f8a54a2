#include "SamplerRig.h"
#include "traffic/AddressText.h"

#include "support/ByteOrder.h"
#include <gtest/gtest.h>

using namespace brennix;

namespace {

// The whole list is compared at once, so a missing, extra or misplaced entry fails as well as a
// wrong text.
std::vector<std::string> Texts(const TAdapterCatalogue& catalogue) {
    return catalogue.Texts;
}

TEST(AdapterCatalogue, ListsQualifyingInterfacesAfterTheAllAdaptersEntry) {
    SamplerRig rig;
    // The loopback row gets the flag and an all-zero hardware address before listing; it must not
    // appear, which puts eth0 at position 1.
    auto& lo = rig.AddInterface(1, "lo");
    lo.loopback = true;
    lo.hardwareAddress = {};
    rig.AddInterface(2, "eth0");
    rig.List();
    // Stops the test here on a wrong list, because Entry(1) below needs a second entry.
    ASSERT_EQ(Texts(rig.catalogue),
              (std::vector<std::string>{"All Network-Adapters", "eth0 (ethernet)"}));
    const TIfObj& all = rig.Entry(0);
    EXPECT_EQ(all.IP, "---");
    EXPECT_EQ(all.Mac, "---");
    EXPECT_TRUE(all.Name.empty());
    EXPECT_TRUE(all.Descr.empty());
    EXPECT_EQ(all.SArr.size(), 1930u);
    const TIfObj& eth0 = rig.Entry(1);
    EXPECT_EQ(eth0.IP, "10.0.0.2");
    EXPECT_EQ(eth0.Mac, "02:00:00:00:00:02");
    EXPECT_EQ(eth0.Name, "eth0");
    EXPECT_EQ(eth0.SArr.size(), 1930u);
    // Listing alone must not set HasLast.
    EXPECT_FALSE(eth0.HasLast);
}

// Lists All, eth0, wlan0 and usb0.
void ListThreeAdapters(SamplerRig& rig) {
    // The order of adding gives the positions the tables below count on: all adapters 0, eth0 1,
    // wlan0 2, usb0 3.
    rig.AddInterface(2, "eth0");
    rig.AddInterface(3, "wlan0");
    rig.AddInterface(4, "usb0");
    rig.List();
}

// A stored choice is found by the adapter's name wherever the list now holds it; a name
// the list lacks falls back to the stored position, and a position it lacks to all adapters.
TEST(AdapterCatalogue, StoredAdapterPosition) {
    SamplerRig rig;
    ListThreeAdapters(rig);
    struct Case {
        const char* name;
        int position;
        int expected;
    };
    // With four entries the last valid position is 3, so an empty name with 4 or -1 gives 0. Names
    // match whole and by case: eth does not find eth0 and keeps its position 2, and USB0 keeps 1
    // instead of finding usb0 at 3.
    const Case cases[] = {
        {"usb0", 3, 3},  {"usb0", 1, 3},  {"usb0", 9999, 3}, {"eth0", 2, 1},
        {"", 2, 2},      {"", 0, 0},      {"", 4, 0},        {"", -1, 0},
        {"gone0", 2, 2}, {"gone0", 7, 0}, {"eth", 2, 2},     {"USB0", 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredAdapterPosition(rig.catalogue, c.name, c.position), c.expected)
            << c.name << " at " << c.position;
    }
    EXPECT_EQ(AdapterNameAt(rig.catalogue, 2), "wlan0");
    EXPECT_EQ(AdapterNameAt(rig.catalogue, 0), "") << "all adapters have no name";
    EXPECT_EQ(AdapterNameAt(rig.catalogue, 4), "");
    EXPECT_EQ(AdapterNameAt(rig.catalogue, -1), "");
}

// The choice the settings keep once the list shows a stored one: the selected position and
// the name of the entry there, so a name the list lost is replaced by what is shown.
TEST(AdapterCatalogue, ChooseAdapter) {
    SamplerRig rig;
    ListThreeAdapters(rig);
    struct Case {
        const char* what;
        const char* name;
        int position;
        int expectedPosition;
        const char* expectedName;
    };
    // For gone0 at 2 the position is valid, so the choice becomes wlan0, the entry shown there; at
    // 4 it falls back to 0, whose name is empty.
    const Case cases[] = {
        {"name found where stored", "wlan0", 2, 2, "wlan0"},
        {"name found elsewhere", "usb0", 1, 3, "usb0"},
        {"name found, position out of range", "eth0", 9, 1, "eth0"},
        {"name gone, position kept", "gone0", 2, 2, "wlan0"},
        {"name gone, position out of range", "gone0", 4, 0, ""},
        {"no name", "", 3, 3, "usb0"},
        {"no name, negative position", "", -1, 0, ""},
        {"all adapters", "", 0, 0, ""},
        {"name gone, all adapters", "gone0", 0, 0, ""},
    };
    for (const Case& c : cases) {
        const TAdapterChoice choice = ChooseAdapter(rig.catalogue, c.name, c.position);
        EXPECT_EQ(choice.Position, c.expectedPosition) << c.what;
        EXPECT_EQ(choice.Name, c.expectedName) << c.what;
    }
}

// A pick keeps the position as picked, with the name of the entry there when there is one.
TEST(AdapterCatalogue, AdapterChoiceAt) {
    SamplerRig rig;
    rig.AddInterface(2, "eth0");
    rig.List(); // All, eth0
    struct Case {
        int position;
        const char* expectedName;
    };
    // Positions 2 and -1 lie outside the two entries, yet they are kept with an empty name;
    // ChooseAdapter would turn them into 0.
    const Case cases[] = {{0, ""}, {1, "eth0"}, {2, ""}, {-1, ""}};
    for (const Case& c : cases) {
        const TAdapterChoice choice = AdapterChoiceAt(rig.catalogue, c.position);
        EXPECT_EQ(choice.Position, c.position) << c.position;
        EXPECT_EQ(choice.Name, c.expectedName) << c.position;
    }
}

TEST(AdapterCatalogue, SkipRules) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing and change only
        // the rig they are given.
        void (*setup)(SamplerRig&);
        std::vector<std::string> texts; // after the all-adapters entry
    };
    const Case cases[] = {
        {"no IPv4 address",
         [](SamplerRig& r) {
             r.AddInterface(2, "eth0");
             r.table.addresses.clear();
         },
         {}},
        {"address 0.0.0.0",
         [](SamplerRig& r) {
             r.AddInterface(2, "eth0");
             // The interface has an address row, but its address is zero, which counts the same as
             // having none.
             r.table.addresses = {{2, 0}};
         },
         {}},
        {"all-zero hardware address (tunnel)",
         [](SamplerRig& r) { r.AddInterface(2, "tun0").hardwareAddress = {}; },
         {}},
        {"same name twice",
         [](SamplerRig& r) {
             r.AddInterface(2, "eth0");
             // The description differs from the first one, so the repeated name has to be what
             // drops this row.
             r.AddInterface(3, "eth0").description = "eth0 (other)";
         },
         {"eth0 (ethernet)"}},
        {"a description that extends a listed one",
         [](SamplerRig& r) {
             r.AddInterface(2, "eth0").description = "Intel NIC";
             // Here the names differ and the description begins with the listed Intel NIC, so only
             // the first row stays.
             r.AddInterface(3, "eth0-f").description = "Intel NIC-Filter-0000";
         },
         {"Intel NIC"}},
        {"names that begin with another name stay apart",
         [](SamplerRig& r) {
             r.AddInterface(2, "eth1");
             // The name eth10 begins with eth1, but the description eth10 (ethernet) does not
             // begin with eth1 (ethernet), so both are listed.
             r.AddInterface(3, "eth10");
             r.AddInterface(4, "eth1.100").description = "eth1.100 (vlan)";
         },
         {"eth1 (ethernet)", "eth10 (ethernet)", "eth1.100 (vlan)"}},
        {"blanks and control characters are trimmed",
         [](SamplerRig& r) {
             auto& row = r.AddInterface(2, "eth0");
             row.name = " eth0\t";
             row.description = "\n eth0 (ethernet) \r";
         },
         {"eth0 (ethernet)"}},
        {"odd characters in names are kept as they are",
         [](SamplerRig& r) {
             // The two escapes are the UTF-8 bytes of one letter. The n after them is no hex
             // digit, so it ends the second escape; a letter from a to f there would be read into
             // it.
             auto& row = r.AddInterface(2, "wl\xc3\xa4n(0)");
             row.description = "wl\xc3\xa4n(0) (wireless)";
         },
         {"wl\xc3\xa4n(0) (wireless)"}},
    };
    for (const Case& c : cases) {
        // A new rig for each case, since entries listed by an earlier case would otherwise stay.
        SamplerRig rig;
        c.setup(rig);
        rig.List();
        std::vector<std::string> expected{"All Network-Adapters"};
        expected.insert(expected.end(), c.texts.begin(), c.texts.end());
        EXPECT_EQ(Texts(rig.catalogue), expected) << c.what;
    }
}

TEST(AdapterCatalogue, GrowsOnlyAndKeepsWhatItListed) {
    SamplerRig rig;
    rig.AddInterface(3, "eth1");
    rig.List();
    rig.AddInterface(2, "eth0"); // appears later, with a lower index
    rig.table.addresses.at(0).address = htonl(0xc0a80001);
    rig.table.interfaces.erase(rig.table.interfaces.begin()); // eth1 disappears
    rig.List();
    // Listing once more with nothing changed must not add eth0 a second time.
    rig.List();
    EXPECT_EQ(
        Texts(rig.catalogue),
        (std::vector<std::string>{"All Network-Adapters", "eth1 (ethernet)", "eth0 (ethernet)"}));
    EXPECT_EQ(rig.Entry(1).IP, "10.0.0.3") << "the first address read stays";
}

// A container host has hundreds of interfaces: one listing reads the address table once,
// not once per interface, and a listing that finds nothing new does not read it at all.
TEST(AdapterCatalogue, ReadsTheAddressTableOnceAListing) {
    SamplerRig rig;
    // Indexes 2 to 301 make 300 interfaces, and 301 entries with the one for all adapters.
    for (std::uint32_t index = 2; index < 302; ++index) {
        rig.AddInterface(index, "veth" + std::to_string(index));
    }
    rig.List();
    EXPECT_EQ(rig.table.addressReads, 1);
    ASSERT_EQ(rig.catalogue.Entries.size(), 301u);
    EXPECT_EQ(rig.Entry(1).IP, "10.0.0.2");
    // Entry 300 is the interface with index 301, which is 256 + 45, hence the address ending in
    // 1.45.
    EXPECT_EQ(rig.Entry(300).IP, "10.0.1.45");
    rig.List();
    EXPECT_EQ(rig.table.addressReads, 1);
}

// An adapter that comes up while the monitor runs is listed from the tick's own read, with
// its counters of that read as its start: what crosses it afterwards is counted, in its
// entry and in the sum, without anyone reloading the list.
TEST(AdapterCatalogue, GrowsFromATicksRowsWhenAnAdapterComesUp) {
    SamplerRig rig;
    rig.AddInterface(2, "eth0");
    rig.List();
    rig.Tick();
    rig.Tick();
    EXPECT_EQ(GrowCatalogue(rig.catalogue, rig.sampler.Rows(), rig.table, rig.width, rig.now), 0);
    const int readsBefore = rig.table.addressReads;
    rig.table.AddEthernet(7, "usb0").received = 5000;
    rig.table.Row(7).sent = 600;
    rig.Tick();
    ASSERT_EQ(GrowCatalogue(rig.catalogue, rig.sampler.Rows(), rig.table, rig.width, rig.now), 1);
    EXPECT_EQ(rig.table.addressReads, readsBefore + 1);
    ASSERT_EQ(
        Texts(rig.catalogue),
        (std::vector<std::string>{"All Network-Adapters", "eth0 (ethernet)", "usb0 (ethernet)"}));
    const TIfObj& usb0 = rig.Entry(2);
    EXPECT_EQ(usb0.IP, "10.0.0.7");
    EXPECT_EQ(usb0.Name, "usb0");
    EXPECT_EQ(usb0.SArr.size(), 1930u);
    EXPECT_TRUE(usb0.HasLast);
    EXPECT_EQ(usb0.Last.DLOct, 5000u) << "what it counted before it was seen is not counted";
    EXPECT_EQ(usb0.Last.ULOct, 600u);
    const std::uint64_t sessionBefore = rig.state.WSessDLCurr;
    rig.Count(7, 2000, 20);
    rig.Count(2, 100, 1);
    rig.Tick();
    EXPECT_EQ(rig.Newest(2), (TIfSpeed{2000, 20}));
    EXPECT_EQ(rig.Newest(0), (TIfSpeed{2100, 21}));
    EXPECT_EQ(rig.state.WSessDLCurr, sessionBefore + 2100);
}

// The rows a tick reads that are listed, or can never be, cost no address read; one that
// may qualify later is looked at again only when the table says an address may have come.
TEST(AdapterCatalogue, GrowingReadsAddressesOnlyWhenOneMayHaveCome) {
    SamplerRig rig;
    auto& lo = rig.AddInterface(1, "lo");
    lo.loopback = true;
    lo.hardwareAddress = {};
    rig.AddInterface(2, "eth0");
    rig.List();
    auto grow = [&] {
        rig.Tick();
        return GrowCatalogue(rig.catalogue, rig.sampler.Rows(), rig.table, rig.width, rig.now);
    };
    const int reads = rig.table.addressReads;
    auto& tun = rig.table.Row(3); // a tunnel: no hardware address, never listed
    tun.name = "tun0";
    tun.description = "tun0 (virtual)";
    tun.connected = true;
    auto& down = rig.table.AddEthernet(4, "eth1");
    down.connected = false;
    EXPECT_EQ(grow(), 0);
    EXPECT_EQ(rig.table.addressReads, reads) << "listed, loopback, no MAC, disconnected";

    auto& port = rig.table.Row(5); // a bridge port: a hardware address, no IPv4 address
    port.name = "veth5";
    port.description = "veth5 (veth)";
    port.connected = true;
    port.hardwareAddress = {2, 0, 0, 0, 0, 5};
    EXPECT_EQ(grow(), 0);
    EXPECT_EQ(rig.table.addressReads, reads + 1);
    rig.table.addressesChanged = false;
    EXPECT_EQ(grow(), 0);
    EXPECT_EQ(rig.table.addressReads, reads + 1) << "no address came since";
    rig.table.addresses.push_back({5, htonl(0xc0a80005)});
    rig.table.addressesChanged = true;
    EXPECT_EQ(grow(), 1);
    EXPECT_EQ(rig.Entry(2).IP, "192.168.0.5");
    rig.table.Row(4).connected = true;
    EXPECT_EQ(grow(), 1) << "the disconnected one once it is up";
    EXPECT_EQ(rig.catalogue.Entries.size(), 4u);
}

TEST(AdapterCatalogue, GrowingNeedsTheListFirst) {
    SamplerRig rig;
    rig.AddInterface(2, "eth0");
    rig.Tick();
    EXPECT_EQ(GrowCatalogue(rig.catalogue, rig.sampler.Rows(), rig.table, rig.width, rig.now), 0);
    EXPECT_TRUE(rig.catalogue.Entries.empty());
}

TEST(AdapterCatalogue, AFailingTableLeavesOnlyTheAllAdaptersEntry) {
    SamplerRig rig;
    rig.AddInterface(2, "eth0");
    rig.table.fail = true;
    rig.List();
    EXPECT_EQ(Texts(rig.catalogue), (std::vector<std::string>{"All Network-Adapters"}));
    // A failed read must not stick: the next listing that works adds eth0.
    rig.table.fail = false;
    rig.List();
    EXPECT_EQ(rig.catalogue.Entries.size(), 2u);
}

TEST(AddressText, IPAndMacTexts) {
    // The address is passed in network byte order, hence htonl; 0xc0, 0xa8, 0x01 and 0x0a read as
    // 192, 168, 1 and 10. Zero and all ones are the same in either order.
    EXPECT_EQ(IPToStr(htonl(0xc0a8010aU)), "192.168.1.10");
    EXPECT_EQ(IPToStr(0), "0.0.0.0");
    EXPECT_EQ(IPToStr(0xffffffffU), "255.255.255.255");
    // Only the first six bytes may show up in the text; the two 0xff bytes behind them would
    // reveal a longer read.
    const std::uint8_t mac[8] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0xff, 0xff};
    EXPECT_EQ(MacToStr(mac), "00:1a:2b:3c:4d:5e");
    const std::uint8_t zero[6] = {};
    EXPECT_EQ(MacToStr(zero), "00:00:00:00:00:00");
}

TEST(AddressText, GetIPAddressTakesTheLastRowOfTheInterface) {
    FakeInterfaceTable table;
    table.addresses = {{2, htonl(0x0a000005)}, {3, htonl(0x0a000009)}, {2, htonl(0x0a000014)}};
    EXPECT_EQ(GetIPAddress(table, 2), "10.0.0.20");
    EXPECT_EQ(GetIPAddress(table, 3), "10.0.0.9");
    EXPECT_EQ(GetIPAddress(table, 4), "---");
    // An index without a row, a negative index and a table that fails all give the same
    // placeholder text.
    EXPECT_EQ(GetIPAddress(table, -1), "---");
    table.fail = true;
    EXPECT_EQ(GetIPAddress(table, 2), "---");
}

TEST(AdapterCatalogue, HintHasDescriptionIPMacAndName) {
    TIfObj entry;
    entry.Descr = "eth0 (ethernet)";
    entry.IP = "10.0.0.2";
    entry.Mac = "02:00:00:00:00:02";
    entry.Name = "eth0";
    // The parts are joined by line breaks in this order, with none after the name.
    EXPECT_EQ(AdapterHint(entry), "eth0 (ethernet)\n10.0.0.2\n02:00:00:00:00:02\neth0");
}

} // namespace
