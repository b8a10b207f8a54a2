/*
 * Checks which rows of an interface table the all-adapters sum counts. Each test builds its rows
 * in memory, so the result does not depend on the machine that runs it, and hands them to
 * AdaptersInSum, which gives one flag per row at the same position. The names of the flagged rows
 * are then compared, in row order, with the expected list. The first tables state each row's kind
 * directly; the Windows ones derive it with WindowsInterfaceKind and then go through the same
 * AdaptersInSum.
 */
#include "traffic/AdapterSum.h"
#include "platform/InterfaceKind.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brennix;

namespace {

// One link as a platform reports it: name, kind, master's index, device, default route.
struct Link {
    const char* name;
    // Empty for a plain network card, and also for a link whose kind is not known, such as ppp0
    // below.
    const char* kind = "";
    // Position, counted from 1, of the bridge or bond this link is a port of; 0 means none. In the
    // docker case the 3 of veth1a2b is docker0, the third link of the list.
    std::uint32_t master = 0;
    bool hardware = false;
    // Brings in a link whose kind alone would keep it out: a veth that holds the default route is
    // a container's way out and is counted.
    bool defaultRoute = false;
};

// The links of one machine, numbered from 1 in order (1 is loopback when named "lo"), and
// the names the all-adapters sum must count.
struct Machine {
    const char* what;
    // The order matters: a master is given by position, so a link inserted in the middle shifts
    // the numbers that the links around it must use.
    std::vector<Link> links;
    // In the order of the links, since the two lists are compared element by element.
    std::vector<std::string> counted;
};

// Turns the short notation into table rows. Only a link named "lo" becomes loopback, and every row
// is connected, so no expectation here hangs on the link state.
std::vector<InterfaceRow> Rows(const std::vector<Link>& links) {
    std::vector<InterfaceRow> rows;
    std::uint32_t index = 0;
    for (const Link& link : links) {
        InterfaceRow& row = rows.emplace_back();
        // Counts up before the assignment, so the first row gets 1 and 0 stays free to mean "no
        // master".
        row.index = ++index;
        row.name = link.name;
        row.kind = link.kind;
        row.loopback = row.name == "lo";
        row.masterIndex = link.master;
        row.hardware = link.hardware;
        row.defaultRoute = link.defaultRoute;
        row.connected = true;
    }
    return rows;
}

// Gives the names of the rows that are counted. Flags and rows are matched by position alone, so
// the rows must stay in the order in which they were passed to AdaptersInSum.
std::vector<std::string> Counted(const std::vector<Link>& links) {
    const std::vector<InterfaceRow> rows = Rows(links);
    const std::vector<bool> inSum = AdaptersInSum(rows);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (inSum[i]) {
            names.push_back(rows[i].name);
        }
    }
    return names;
}

// Each byte that enters or leaves the machine is counted once: links between the machine and
// its own containers and virtual machines are left out, as is a port whose bridge or bond
// is counted.
TEST(AdapterSum, CountsEachByteThatEntersOrLeavesTheMachineOnce) {
    // Masters have to be followed through more than one step and in any row order: in the bond
    // case eth0 (2) and eth1 (5) point to bond0 (3), which points to br0 (4), and only br0 counts.
    // A port gives way only to a master that is itself counted: br-vm has no default route and is
    // left out, so its port eth1 counts. Where neither hardware nor a default route shows a way
    // out, local links count after all, so that the sum of an isolated namespace does not stay
    // empty.
    const Machine machines[] = {
        {"a laptop: Ethernet and Wi-Fi",
         {{"lo"}, {"eth0", "", 0, true, true}, {"wlan0", "", 0, true}},
         {"eth0", "wlan0"}},
        {"docker: a bridge with an address and a veth port per container",
         {{"lo"},
          {"eth0", "", 0, true, true},
          {"docker0", "bridge"},
          {"veth1a2b", "veth", 3},
          {"veth3c4d", "veth", 3}},
         {"eth0"}},
        {"libvirt: virbr0 with the taps of its guests",
         {{"lo"}, {"eth0", "", 0, true, true}, {"virbr0", "bridge"}, {"vnet0", "tap", 3}},
         {"eth0"}},
        {"the host on a bridge: eth0 a port of br0, br0 holds the address and the route",
         {{"lo"}, {"eth0", "", 3, true}, {"br0", "bridge", 0, false, true}, {"vnet0", "tap", 3}},
         {"br0"}},
        {"a bond in a bridge: the ports two steps down",
         {{"lo"},
          {"eth0", "", 3, true},
          {"bond0", "bond", 4},
          {"br0", "bridge", 0, false, true},
          {"eth1", "", 3, true}},
         {"br0"}},
        {"a bond of two cards",
         {{"lo"}, {"eth0", "", 3, true}, {"bond0", "bond", 0, false, true}, {"eth1", "", 3, true}},
         {"bond0"}},
        {"a bridge of the guests alone over a second card: the card counts, the bridge not",
         {{"lo"}, {"eth0", "", 0, true, true}, {"br-vm", "bridge"}, {"eth1", "", 3, true}},
         {"eth0", "eth1"}},
        {"macvlan, ipvlan, vxlan and dummy links on the host",
         {{"lo"},
          {"eth0", "", 0, true, true},
          {"mv0", "macvlan"},
          {"iv0", "ipvlan"},
          {"vxlan.calico", "vxlan"},
          {"dummy0", "dummy"}},
         {"eth0"}},
        {"inside a container: its only link is a veth with the default route",
         {{"lo"}, {"eth0", "veth", 0, false, true}},
         {"eth0"}},
        {"inside a container on macvlan", {{"lo"}, {"eth0", "macvlan", 0, false, true}}, {"eth0"}},
        {"a tap that carries the default route is the way out too",
         {{"lo"}, {"tap0", "tap", 0, false, true}, {"veth0", "veth"}},
         {"tap0"}},
        {"a VPN tunnel stays counted as before",
         {{"lo"}, {"eth0", "", 0, true}, {"wg0", "wireguard", 0, false, true}},
         {"eth0", "wg0"}},
        {"an unknown kind without a device counts (ppp, vlan)",
         {{"lo"}, {"ppp0", "", 0, false, true}, {"eth0.7", "vlan"}},
         {"ppp0", "eth0.7"}},
        {"no way out known: an isolated namespace with a veth counts the veth",
         {{"lo"}, {"veth-a", "veth"}},
         {"veth-a"}},
        {"no way out known: the bridge counts, its ports not",
         {{"lo"}, {"br0", "bridge"}, {"veth0", "veth", 2}},
         {"br0"}},
        {"only loopback", {{"lo"}}, {}},
        {"a master the table does not show is no master",
         {{"lo"}, {"eth0", "", 99, true, true}},
         {"eth0"}},
    };
    for (const Machine& machine : machines) {
        EXPECT_EQ(Counted(machine.links), machine.counted) << machine.what;
    }
}

TEST(AdapterSum, ReusesItsStorageAndFollowsTheRows) {
    // Starts with nine set flags, more than there are rows, so that a leftover length or value
    // would show: the result must be exactly two flags, with the one for loopback cleared.
    std::vector<bool> inSum(9, true);
    AdaptersInSum(Rows({{"lo"}, {"eth0", "", 0, true}}), inSum);
    EXPECT_EQ(inSum, (std::vector<bool>{false, true}));
    // A table without rows must empty the vector too, not leave the two flags of the call before.
    AdaptersInSum({}, inSum);
    EXPECT_TRUE(inSum.empty());
}

// A Windows machine: what the IP helper says of each interface (hardware or not, its
// description, whether a default route leaves by it) gives its kind, and the same rule the
// sum.
TEST(AdapterSum, WindowsInterfaces) {
    struct Interface {
        const char* alias;
        // Decides before the description does: a true value gives the empty kind of a plain card,
        // whatever the text says.
        bool hardwareInterface;
        const char* description;
        bool defaultRoute;
    };
    struct Case {
        const char* what;
        std::vector<Interface> interfaces;
        std::vector<std::string> counted;
    };
    const Case cases[] = {
        {"a card and Wi-Fi",
         {{"Ethernet", true, "Intel(R) Ethernet Connection I219-V", true},
          {"Wi-Fi", true, "Intel(R) Wi-Fi 6 AX201 160MHz", false}},
         {"Ethernet", "Wi-Fi"}},
        {"Hyper-V's Default Switch and WSL: NAT to the guests",
         {{"Ethernet", true, "Realtek PCIe GbE Family Controller", true},
          {"vEthernet (Default Switch)", false, "Hyper-V Virtual Ethernet Adapter", false},
          {"vEthernet (WSL)", false, "Hyper-V Virtual Ethernet Adapter #2", false}},
         {"Ethernet"}},
        // The card bound to the switch has no address of its own: the catalogue, which lists
        // adapters with one, never shows it in the sum.
        {"an external switch: the host's own vEthernet over the card holds the route",
         {{"vEthernet (External)", false, "Hyper-V Virtual Ethernet Adapter", true},
          {"Ethernet 2", true, "Broadcom NetXtreme Gigabit Ethernet", false}},
         {"vEthernet (External)", "Ethernet 2"}},
        {"VirtualBox and VMware host adapters",
         {{"Ethernet", true, "Intel(R) Ethernet Connection I219-V", true},
          {"Ethernet 3", false, "VirtualBox Host-Only Ethernet Adapter", false},
          {"VMware Network Adapter VMnet8", false, "VMware Virtual Ethernet Adapter for VMnet8",
           false}},
         {"Ethernet"}},
        {"a machine that shows no hardware (wine) counts what it has",
         {{"eth0", false, "veth", false}},
         {"eth0"}},
    };
    for (const Case& c : cases) {
        // No master is set on these rows, so nothing ties a card to the virtual switch above it.
        // That is why the external switch case expects both the vEthernet, for its default route,
        // and the card, for its hardware.
        std::vector<InterfaceRow> rows;
        std::uint32_t index = 0;
        for (const Interface& i : c.interfaces) {
            InterfaceRow& row = rows.emplace_back();
            row.index = ++index;
            row.name = i.alias;
            row.hardware = i.hardwareInterface;
            row.kind = std::string(WindowsInterfaceKind(i.hardwareInterface, i.description));
            row.defaultRoute = i.defaultRoute;
            row.connected = true;
        }
        const std::vector<bool> inSum = AdaptersInSum(rows);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (inSum[i]) {
                names.push_back(rows[i].name);
            }
        }
        EXPECT_EQ(names, c.counted) << c.what;
    }
}

// The same Hyper-V text gives no kind for a hardware interface and "vethernet" for a software one,
// with or without a number at its end. Other software interfaces, even one without a description,
// become "virtual".
TEST(AdapterSum, WindowsInterfaceKind) {
    EXPECT_EQ(WindowsInterfaceKind(true, "Hyper-V Virtual Ethernet Adapter"), "");
    EXPECT_EQ(WindowsInterfaceKind(false, "Hyper-V Virtual Ethernet Adapter #3"), "vethernet");
    EXPECT_EQ(WindowsInterfaceKind(false, "TAP-Windows Adapter V9"), "virtual");
    EXPECT_EQ(WindowsInterfaceKind(false, ""), "virtual");
    // Both kinds must be local ones: the host adapters in the cases above are left out of the sum
    // as long as the machine has another way out and they hold no default route.
    EXPECT_TRUE(IsLocalLinkKind("vethernet"));
    EXPECT_TRUE(IsLocalLinkKind("virtual"));
}

} // namespace
