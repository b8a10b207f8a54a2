#pragma once

#include "platform/InterfaceTable.h"
#include "platform/linux/NetlinkMessages.h"
#include "platform/linux/RouteSocket.h"
#include "traffic/InterfaceDescription.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix {

// The interface and address tables read over one long-lived rtnetlink socket: a link dump
// per read gives names, flags, operational state, hardware address and 64-bit counters in
// one round trip. What changes rarely (description, nominal speed) is looked up in sysfs
// and the udev database only when an interface is new, renamed or changes state, and is
// forgotten when the interface is gone. Descriptions are unique among the interfaces there
// now and those an address read showed with an IPv4 address (the only ones the adapter
// catalogue lists, for good). A dump that the kernel marks as interrupted by a
// change is taken again once; a second interrupted one fails the read. The kernel's
// announcements tell when the default routes are to be read again and whether an address may
// have come. While it announces no change of a link or a route, a read asks for the counters
// alone (RTM_GETSTATS), which costs the kernel a fraction of a link dump; an announcement, an
// interface the counters name that the last dump did not, or a kernel without that request
// brings the whole dump back.
class NetlinkInterfaceTable final : public IInterfaceTable {
public:
    // `sysRoot` and `udevRoot` are the folders that hold class/net and data/; tests point
    // them elsewhere.
    explicit NetlinkInterfaceTable(std::string sysRoot = "/sys",
                                   std::string udevRoot = "/run/udev");
    // Talks over `channel` instead of a socket to the kernel. Without `changes` the default
    // routes are not read (no row carries one) and an address may always have changed.
    NetlinkInterfaceTable(std::unique_ptr<NetlinkChannel> channel, std::string sysRoot,
                          std::string udevRoot,
                          std::unique_ptr<RouteChangeSource> changes = nullptr);
    ~NetlinkInterfaceTable() override;
    NetlinkInterfaceTable(const NetlinkInterfaceTable&) = delete;
    NetlinkInterfaceTable& operator=(const NetlinkInterfaceTable&) = delete;

    bool ReadInterfaces(std::vector<InterfaceRow>& rows) override;
    bool ReadAddresses(std::vector<AddressRow>& rows) override;
    bool AddressesMayHaveChanged() override;

    // How many interfaces the description and speed cache holds.
    std::size_t CachedInterfaces() const { return known_.size(); }
    // How many descriptions a new one is kept clear of.
    std::size_t HeldDescriptions() const { return issued_.Held(); }
    // How many reads took the whole link table, and how many the counters alone.
    std::uint64_t LinkDumps() const { return dumps_; }
    std::uint64_t CounterReads() const { return counterReads_; }

private:
    struct Known {
        std::uint32_t index = 0;
        std::string name;
        std::string description;
        bool connected = false;
        std::uint64_t speed = 0;
        std::uint64_t lastDump = 0; // the dump that last reported the interface
        bool kept = false;          // had an IPv4 address: its description is kept
        bool hardware = false;      // has a device in sysfs
    };

    // Sends a dump request and hands every message of the answer to `onMessage`, which
    // returns false to abandon the dump as failed. Returns how the dump ended.
    template <typename OnMessage>
    DumpWalker::Step Dump(std::uint16_t type, std::uint8_t family, OnMessage onMessage);
    template <typename OnMessage>
    DumpWalker::Step Walk(std::span<const char> request, OnMessage onMessage);
    bool ReadLinks(std::vector<InterfaceRow>& rows);
    bool ReadCountersOnly();
    void FillRow(const LinkRecord& link, InterfaceRow& row);
    Known& Remember(const LinkRecord& link);
    void ForgetVanished();
    void KeepAddressed(const std::vector<AddressRow>& addresses);
    std::string DescribeModel(const LinkRecord& link) const;
    std::uint64_t ReadSpeed(const std::string& name) const;
    bool HasDevice(std::string_view name) const;
    void TakeNews();
    // The links default routes leave by, read again when the kernel announced a change.
    void ReadDefaultRoutes();

    std::unique_ptr<NetlinkChannel> channel_;
    std::uint32_t seq_ = 0;
    std::uint64_t dumps_ = 0;
    std::vector<char> buffer_;
    LinkRecord link_;
    std::vector<Known> known_;
    std::size_t next_ = 0; // where the next interface of a dump is looked for first
    // So that a new description never equals or lies inside one the catalogue may list.
    IssuedDescriptions issued_;
    std::string sysRoot_;
    std::string udevRoot_;
    std::unique_ptr<RouteChangeSource> changes_;
    bool addressesChanged_ = true;
    bool routesStale_ = true;
    bool linksChanged_ = true;
    // The rows of the last read, which a counters-only read updates.
    std::vector<InterfaceRow> last_;
    bool countersOffered_ = true; // false once the kernel refused RTM_GETSTATS
    int countersRefused_ = 0;
    std::uint64_t counterReads_ = 0;
    std::vector<std::uint32_t> defaultRoutes_; // interface indexes, sorted
    std::vector<std::uint32_t> hops_;
};

} // namespace brennix
