#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brennix {

// The all-time byte totals as the settings file keeps them.
struct ByteTotals {
    std::uint64_t down = 0;
    std::uint64_t up = 0;
    bool operator==(const ByteTotals&) const = default;
};

// Keeps the settings file's byte totals close to the counted ones while the program runs,
// so that whatever ends it (a lost display, a kill, a power cut) at most about a minute of
// counting is missing: a write is due when the totals differ from those last written and
// either the traffic history has just committed (the two then reach the disk together) or
// a minute has passed since a write was last tried. It also decides which failed write is
// said: the first, and after that only a failure that follows a write that worked.
class TTotalsSaving {
public:
    static constexpr std::uint64_t kIntervalMs = 60'000;

    // `inFile`: the totals the settings file held when the program read it.
    TTotalsSaving(const IClock& clock, ByteTotals inFile);

    bool Due(ByteTotals counted, bool historyCommitted) const;
    // Whether `counted` differs from the totals last written.
    bool Changed(ByteTotals counted) const { return counted != written_; }
    // Called after every write of the settings file, whatever asked for it. True when the
    // write failed and that is to be said.
    [[nodiscard]] bool Written(ByteTotals totals, bool ok);

private:
    const IClock& clock_;
    ByteTotals written_;
    std::uint64_t lastTryMs_;
    bool failureSaid_ = false;
};

// One line for a person: which file could not be written and why (the system's words).
std::string SaveFailureText(std::string_view path, std::string_view reason);

} // namespace brennix
