#pragma once

#include "platform/InterfaceTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brennix {

// What the connected adapters' counters hold: the bytes each has carried since it came up.
struct CountedBytes {
    bool known = false; // the interface table could be read
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
};

// Sums the connected adapters that make the all-adapters sum (AdaptersInSum).
CountedBytes SumConnectedAdapters(const std::vector<brennix::InterfaceRow>& rows);

// The text --totals prints: the all-time totals stored in the settings file, then what the
// adapters' counters hold now, in the units the options window shows.
std::string TotalsReport(std::string_view settingsText, const CountedBytes& counted);

} // namespace brennix
