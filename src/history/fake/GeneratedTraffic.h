#pragma once

#include "history/LocalTime.h"
#include "history/fake/MemoryHistorySource.h"

#include <cstdint>

namespace brennix::history {

// Fills `source` with `days` days of plausible traffic for two adapters, "eth0" (wired,
// busy in the evening) and "wlan0", ending with the hour that holds `nowUtc`. Day rows are
// the sums of the hour rows, as the store keeps them; the same seed gives the same rows.
void FillWithGeneratedTraffic(MemoryHistorySource& source, const ITimeZone& zone,
                              std::int64_t nowUtc, int days, std::uint32_t seed = 1);

} // namespace brennix::history
