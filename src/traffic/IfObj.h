#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brennix {

// The counters of one adapter as last read.
struct TIfDU {
    std::uint64_t DLOct = 0;
    std::uint64_t ULOct = 0;
};

// One history sample: download and upload rate in bytes per second.
struct TIfSpeed {
    std::uint64_t DLSpeed = 0;
    std::uint64_t ULSpeed = 0;
    bool operator==(const TIfSpeed&) const = default;
};

// One entry of the adapter catalogue: identity, rate history ring and last counters.
class TIfObj {
public:
    std::string IP;
    std::string Mac;
    std::string Name;
    std::string Descr;
    std::vector<TIfSpeed> SArr;
    TIfDU Last;
    std::uint64_t Speed = 0;
    // When `Last` was read (monotonic ms), and whether it holds a reading at all: a rate
    // needs two readings of the same adapter and the time between them.
    std::uint64_t LastMs = 0;
    bool HasLast = false;
};

} // namespace brennix
