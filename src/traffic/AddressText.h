#pragma once

#include "platform/InterfaceTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brennix {

// Dotted text of an IPv4 address held in network byte order, first octet first.
std::string IPToStr(std::uint32_t networkOrder);

// The first six bytes as lower-case hex pairs joined by ':'.
std::string MacToStr(const std::uint8_t* bytes);

// The IPv4 text of interface `index`, or "---". With several addresses the last row of
// the table that belongs to the interface wins.
std::string GetIPAddress(IInterfaceTable& table, int index);
// The same from an address table already read (sorted as ReadAddresses sorts it).
std::string IPAddressIn(const std::vector<AddressRow>& rows, int index);

} // namespace brennix
