#pragma once

#include "platform/InterfaceTable.h"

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

    std::vector<InterfaceRow> interfaces;
    std::vector<AddressRow> addresses;
    bool fail = false;
    int interfaceReads = 0;
    int addressReads = 0;
};

} // namespace brennix
