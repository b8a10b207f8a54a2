#pragma once

#include "platform/InterfaceTable.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace brennix {

// An interface table that reports whatever the test put in it; a read fails while `fail`
// is set.
class FakeInterfaceTable final : public IInterfaceTable {
public:
    bool ReadInterfaces(std::vector<InterfaceRow>& rows) override {
        ++interfaceReads;
        if (fail) {
            return false;
        }
        rows = interfaces;
        return true;
    }
    bool ReadAddresses(std::vector<AddressRow>& rows) override {
        ++addressReads;
        if (fail) {
            return false;
        }
        rows = addresses;
        return true;
    }

    bool AddressesMayHaveChanged() override { return addressesChanged; }

    InterfaceRow& Row(std::uint32_t index) {
        for (auto& row : interfaces) {
            if (row.index == index) {
                return row;
            }
        }
        InterfaceRow& row = interfaces.emplace_back();
        row.index = index;
        return row;
    }

    // A connected Ethernet adapter the catalogue lists: "NAME (ethernet)", hardware address
    // 02:00:00:00:00:INDEX and the IPv4 address 10.0.0.INDEX.
    InterfaceRow& AddEthernet(std::uint32_t index, const std::string& name) {
        InterfaceRow& row = Row(index);
        row.name = name;
        row.description = name + " (ethernet)";
        row.connected = true;
        row.hardwareAddress = {2, 0, 0, 0, 0, static_cast<std::uint8_t>(index)};
        const std::array<std::uint8_t, 4> ip{10, 0, 0, static_cast<std::uint8_t>(index)};
        AddressRow address{index, 0};
        std::memcpy(&address.address, ip.data(), ip.size()); // network byte order
        addresses.push_back(address);
        return row;
    }

    std::vector<InterfaceRow> interfaces;
    std::vector<AddressRow> addresses;
    bool fail = false;
    bool addressesChanged = true;
    int interfaceReads = 0;
    int addressReads = 0;
};

} // namespace brennix
