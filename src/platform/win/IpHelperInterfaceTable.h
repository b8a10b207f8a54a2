#pragma once

#include "platform/InterfaceTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brennix {

// The interface table from the IP helper: GetIfTable2 for 64-bit octet counters, type,
// operational status, link speed and MAC; GetIpAddrTable for the IPv4 addresses. A row's
// description is its alias with the adapter's description as the model, made unique by the
// same rule as on Linux; it is worked out again only when the alias changes. Whether an
// interface is hardware and which carry a default route (GetIpForwardTable2) tell which make
// the all-adapters sum.
class IpHelperInterfaceTable final : public IInterfaceTable {
public:
    bool ReadInterfaces(std::vector<InterfaceRow>& rows) override;
    bool ReadAddresses(std::vector<AddressRow>& rows) override;

private:
    struct Known {
        std::uint32_t index = 0;
        std::wstring alias;
        std::wstring model;
        std::string description;
    };
    const std::string& Describe(std::uint32_t index, const wchar_t* alias, const wchar_t* model);

    std::vector<Known> known_;
    std::vector<std::string> issued_;
    std::vector<std::uint32_t> defaultRoutes_;
};

} // namespace brennix
