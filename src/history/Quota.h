#pragma once

#include "history/HistoryTypes.h"
#include "history/Periods.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brennix {
class IDesktopNotifier;
}

namespace brennix::history {

// The bytes a quota counts in its direction.
std::uint64_t CountedBytes(ByteCounts bytes, QuotaDirection direction);

// Where an adapter stands in its current billing period.
struct QuotaStatus {
    DayRange period;
    std::uint64_t used = 0;
    std::uint64_t limit = 0;
    int daysLeft = 0; // today included
    bool operator==(const QuotaStatus&) const = default;
};

// `periodDays` may hold rows outside the period; only those inside count.
QuotaStatus ComputeQuotaStatus(const QuotaSetting& quota, const std::vector<DayRow>& periodDays,
                               LocalDate today);

// Nothing when the adapter has no quota (or a limit of 0).
std::optional<QuotaStatus> ReadQuotaStatus(IHistorySource& source, const std::string& adapterKey,
                                           LocalDate today);

// The thresholds (kThreshold80 | …) that `used` has reached. A limit of 0 reaches none.
unsigned ThresholdsReached(std::uint64_t used, std::uint64_t limit);

// "41.00 GB / 100.00 GB · 12 days left · ≈ 4.92 GB/day", or, at and past the limit,
// "100.00 GB / 100.00 GB · limit reached · …" and "105.00 GB / 100.00 GB · 5.00 GB over the
// limit · …", every figure in the program's quantity texts (FormatBytes). "limit reached"
// and "over the limit" follow the byte counts, not the rounded figures.
std::string QuotaText(const QuotaStatus& status, std::string_view decimalPoint);

// The tray tip's quota line of one adapter; empty when it has no quota.
std::string QuotaTipLine(IHistorySource& source, const std::string& adapterKey, LocalDate today);

// One line per adapter that has a quota, each led by the adapter's name, for a monitor that
// shows all adapters at once; empty when none has a quota.
std::string QuotaTipLines(IHistorySource& source, LocalDate today);

// The thresholds one run has announced, by adapter and start of the billing period, beside
// those the store records: a store that cannot record an announcement does not make it come
// again at every check.
struct AnnouncedThresholds {
    std::map<std::pair<std::string, LocalDate>, unsigned> thresholds;
    // Announcements the store failed to record.
    std::size_t unrecorded = 0;
};

// Announces the highest threshold newly reached in the current period (one message, even
// when several were passed at once) and records every reached one as announced, in the
// store and in `announced`, so neither a later check nor a restart repeats it (a restart
// may, where the store failed to record it). Returns the thresholds announced now
// (0: no message).
unsigned CheckQuota(IHistorySource& source, IDesktopNotifier& notifier,
                    const std::string& adapterKey, LocalDate today, AnnouncedThresholds& announced);

// CheckQuota for every adapter the history knows.
void CheckQuotas(IHistorySource& source, IDesktopNotifier& notifier, LocalDate today,
                 AnnouncedThresholds& announced);

} // namespace brennix::history
