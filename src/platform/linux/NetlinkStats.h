#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace brennix {

// What one RTM_NEWSTATS message says: an interface's 64-bit byte counters, nothing else.
struct StatsRecord {
    std::uint32_t index = 0;
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
};

// The request for a dump of every interface's 64-bit counters (RTM_GETSTATS with only
// IFLA_STATS_LINK_64 asked for): a fraction of what a link dump makes the kernel gather.
// Made on the stack: the tick that sends it allocates nothing.
using StatsRequest = std::array<char, 28>;
StatsRequest StatsDumpRequest(std::uint32_t seq);

// Parses what follows the netlink header of an RTM_NEWSTATS message. False when it is shorter
// than its header, an attribute is broken, or it carries no 64-bit counters.
bool ParseStatsMessage(std::span<const char> payload, StatsRecord& stats);

} // namespace brennix
