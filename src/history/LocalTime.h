#pragma once

#include "history/HistoryTypes.h"
#include "history/TimeZone.h"

#include <cstdint>

namespace brennix::history {

// The zone the C library is set to (the TZ variable, else the system's zone). The rules are
// read when the object is made; ReloadRules reads them again (a changed TZ or zone file).
class SystemTimeZone final : public ITimeZone {
public:
    SystemTimeZone();
    LocalTime Local(std::int64_t utc) const override;
    static void ReloadRules();
};

// A zone without daylight saving, `offsetSeconds` east of UTC.
class FixedOffsetZone final : public ITimeZone {
public:
    explicit FixedOffsetZone(std::int64_t offsetSeconds) : offset_(offsetSeconds) {}
    LocalTime Local(std::int64_t utc) const override;

private:
    std::int64_t offset_;
};

// The wall clock, UTC seconds since the epoch.
std::int64_t WallClockUtc();

// Today's date in the system's zone.
LocalDate LocalToday();

// Whole days from `from` to `to` (negative when `to` lies before).
constexpr std::int64_t DaysBetween(LocalDate from, LocalDate to) {
    return DaysFromCivil(to) - DaysFromCivil(from);
}

constexpr LocalDate AddDays(LocalDate date, std::int64_t days) {
    return CivilFromDays(DaysFromCivil(date) + days);
}

// 0 for Monday … 6 for Sunday.
constexpr int Weekday(LocalDate date) {
    const std::int64_t days = DaysFromCivil(date) + 3; // 1970-01-01 was a Thursday
    return static_cast<int>(((days % 7) + 7) % 7);
}

} // namespace brennix::history
