/*
 * Turns raw interface addresses into display text. GetIPAddress reads the address table afresh and
 * hands the rows to IPAddressIn, so a failed read and an interface without a row both give "---".
 */
#include "traffic/AddressText.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace brennix {

std::string IPToStr(std::uint32_t networkOrder) {
    unsigned char octets[4];
    // Copying in memory order yields the first octet first on any host, with no byte swap.
    std::memcpy(octets, &networkOrder, sizeof octets);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
    return text;
}

std::string MacToStr(const std::uint8_t* bytes) {
    char text[18];
    std::snprintf(text, sizeof text, "%2.2x:%2.2x:%2.2x:%2.2x:%2.2x:%2.2x", bytes[0], bytes[1],
                  bytes[2], bytes[3], bytes[4], bytes[5]);
    return text;
}

std::string GetIPAddress(IInterfaceTable& table, int index) {
    std::vector<AddressRow> rows;
    if (!table.ReadAddresses(rows)) {
        return "---";
    }
    return IPAddressIn(rows, index);
}

std::string IPAddressIn(const std::vector<AddressRow>& rows, int index) {
    std::string result = "---";
    for (const AddressRow& row : rows) {
        // A negative index is ruled out before the cast, which would turn -1 into 4294967295.
        if (index >= 0 && static_cast<std::uint32_t>(index) == row.index) {
            result = IPToStr(row.address);
        }
    }
    return result;
}

} // namespace brennix
