#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Values shared by the traffic history's store, its computations and its views. No
// toolkit or database type appears here.
namespace brennix::history {

// A calendar date in the user's local time zone.
struct LocalDate {
    int year = 1970;
    int month = 1; // 1 … 12
    int day = 1;   // 1 … 31
    auto operator<=>(const LocalDate&) const = default;
};

// Days since 1970-01-01 of a proleptic Gregorian date (negative before it).
constexpr std::int64_t DaysFromCivil(LocalDate d) {
    const std::int64_t y = d.year - (d.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (d.month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr LocalDate CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return LocalDate{year, month, day};
}

struct ByteCounts {
    std::uint64_t down = 0;
    std::uint64_t up = 0;
    bool operator==(const ByteCounts&) const = default;
};

// An adapter the history knows. `key` is stable across restarts and is what rows are
// filed under: the interface name (on Windows the adapter's alias).
// The hardware address is kept for display only: Wi-Fi and tethering randomise it.
struct AdapterInfo {
    std::string key;
    std::string name;
    std::string mac;
};

// Traffic of one local calendar day.
struct DayRow {
    LocalDate date;
    ByteCounts bytes;
};

// Traffic of one local hour, filed by the UTC instant (seconds since the epoch) at which
// that local hour began.
struct HourRow {
    std::int64_t utcStart = 0;
    ByteCounts bytes;
};

enum class QuotaDirection { Down, Up, Total };

// A data allowance per billing period. The period begins at local midnight of
// `periodStartDay` (1 … 31, clamped to the last day of shorter months).
struct QuotaSetting {
    std::uint64_t limitBytes = 0;
    QuotaDirection direction = QuotaDirection::Total;
    int periodStartDay = 1;
    bool operator==(const QuotaSetting&) const = default;
};

// Warning thresholds of a quota, as bits of a mask.
enum QuotaThreshold : unsigned {
    kThreshold80 = 1u,
    kThreshold90 = 2u,
    kThreshold100 = 4u,
};

// What the views and the quota logic read from (and the few things they write to) the
// history store. Rows come sorted by time, only periods that carried traffic.
class IHistorySource {
public:
    virtual ~IHistorySource() = default;
    virtual std::vector<AdapterInfo> Adapters() = 0;
    // Day rows from `first` to `last`, both included.
    virtual std::vector<DayRow> Days(const std::string& adapterKey, LocalDate first,
                                     LocalDate last) = 0;
    // Hour rows whose UTC start lies in [fromUtc, toUtc).
    virtual std::vector<HourRow> Hours(const std::string& adapterKey, std::int64_t fromUtc,
                                       std::int64_t toUtc) = 0;
    virtual std::optional<QuotaSetting> Quota(const std::string& adapterKey) = 0;
    // False when the quota could not be stored.
    virtual bool SetQuota(const std::string& adapterKey, std::optional<QuotaSetting> quota) = 0;
    // Thresholds already announced in the period that began on `periodStart`, so a
    // restart does not announce them again.
    virtual unsigned FiredThresholds(const std::string& adapterKey, LocalDate periodStart) = 0;
    // False when they could not be recorded.
    virtual bool MarkFired(const std::string& adapterKey, LocalDate periodStart,
                           unsigned thresholds) = 0;
    // Why a read came back short (a damaged file, say); empty while every read succeeded.
    // Rows read before are not to be taken for the whole history then.
    virtual std::string ReadProblem() const { return {}; }
};

} // namespace brennix::history
