#pragma once

#include "history/CountingRules.h"

#include <cstdint>
#include <map>
#include <string>

namespace brennix::history {

// Where the system names no boot, a boot is known by when it began: the wall clock minus the
// time since boot, in whole seconds (rounded). The wall clock is set while the machine runs,
// so two looks at one boot may differ by a few seconds.
std::int64_t BootTimeSeconds(std::int64_t wallMs, std::uint64_t sinceBootMs);

// The readings of one boot differ by at most this much in their boot time.
inline constexpr std::int64_t kBootTimeSlackSeconds = 120;

// The boot id of a boot that began at `bootTime` and has run `sinceBootMs`: the id a stored
// reading carries when that reading is of this boot (its boot time within the slack, and it
// was taken no later into the boot than now), else "boot-<bootTime>". So a restart of the
// monitor continues the stored counts, and any new boot starts them afresh.
std::string BootIdFor(std::int64_t bootTime, std::uint64_t sinceBootMs,
                      const std::map<std::string, CounterReading>& stored);

} // namespace brennix::history
