#pragma once

#include "platform/InterfaceTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brennix {

// The interface and address tables read over one long-lived rtnetlink socket: a link dump
// per read gives names, flags, operational state, hardware address and 64-bit counters in
// one round trip. What changes rarely (description, nominal speed) is looked up in sysfs
// and the udev database only when an interface is new, renamed or changes state.
class NetlinkInterfaceTable final : public IInterfaceTable {
public:
    // `sysRoot` and `udevRoot` are the folders that hold class/net and data/; tests point
    // them elsewhere.
    explicit NetlinkInterfaceTable(std::string sysRoot = "/sys",
                                   std::string udevRoot = "/run/udev");
    ~NetlinkInterfaceTable() override;
    NetlinkInterfaceTable(const NetlinkInterfaceTable&) = delete;
    NetlinkInterfaceTable& operator=(const NetlinkInterfaceTable&) = delete;

    bool ReadInterfaces(std::vector<InterfaceRow>& rows) override;
    bool ReadAddresses(std::vector<AddressRow>& rows) override;

private:
    struct Known {
        std::uint32_t index = 0;
        std::string name;
        std::string description;
        bool connected = false;
        std::uint64_t speed = 0;
    };

    bool Request(std::uint16_t type, std::uint8_t family);
    // Receives the answer to the last request and hands every message to `onMessage`;
    // false on an error, a truncated or interrupted dump, or a time-out.
    template <typename OnMessage> bool ReceiveDump(OnMessage onMessage);
    Known& Remember(std::uint32_t index, const std::string& name, std::string_view kind,
                    unsigned short type, bool connected);
    std::string DescribeModel(std::uint32_t index, const std::string& name, std::string_view kind,
                              unsigned short type) const;
    std::uint64_t ReadSpeed(const std::string& name) const;

    int fd_ = -1;
    std::uint32_t seq_ = 0;
    std::vector<char> buffer_;
    std::vector<Known> known_;
    std::vector<std::string> issued_;
    std::string sysRoot_;
    std::string udevRoot_;
};

} // namespace brennix
