#pragma once

#include "history/HistoryTypes.h"

#include <cstdint>

namespace brennix::history {

// A moment as the user's wall clock shows it.
struct LocalTime {
    LocalDate date;
    int hour = 0;   // 0 … 23
    int minute = 0; // 0 … 59
    bool operator==(const LocalTime&) const = default;
};

// Turns UTC instants (seconds since the epoch) into local wall-clock time, so computations
// can be run under any zone.
class ITimeZone {
public:
    virtual ~ITimeZone() = default;
    virtual LocalTime ToLocal(std::int64_t utcSeconds) const = 0;
};

// The zone the C library is set to (TZ, /etc/localtime).
class SystemTimeZone final : public ITimeZone {
public:
    LocalTime ToLocal(std::int64_t utcSeconds) const override;
};

// A zone without daylight saving, `offsetSeconds` east of UTC.
class FixedOffsetZone final : public ITimeZone {
public:
    explicit FixedOffsetZone(std::int64_t offsetSeconds) : offset_(offsetSeconds) {}
    LocalTime ToLocal(std::int64_t utcSeconds) const override;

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
