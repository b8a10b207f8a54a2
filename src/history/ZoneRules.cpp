#include "history/ZoneRules.h"

#include "history/Periods.h"
#include "history/TimeZone.h"

namespace brennix::history {

namespace {

// The wall clock second of `change` in `year`, counted like UTC seconds.
std::int64_t WallSeconds(int year, const ZoneChange& change) {
    return DaysFromCivil(ChangeDate(year, change)) * 86400 + change.hour * 3600 +
           change.minute * 60;
}

} // namespace

LocalDate ChangeDate(int year, const ZoneChange& change) {
    const LocalDate first{year, change.month, 1};
    const int firstWeekday = (Weekday(first) + 1) % 7; // Weekday counts from Monday
    int day = 1 + (change.weekday - firstWeekday + 7) % 7 + (change.week - 1) * 7;
    const int last = DaysInMonth(year, change.month);
    while (day > last) {
        day -= 7;
    }
    return LocalDate{year, change.month, day};
}

LocalTime LocalByRules(std::int64_t utc, const YearZoneRules& rules) {
    const std::int64_t standard = -std::int64_t{rules.bias + rules.standardBias} * 60;
    const std::int64_t daylight = -std::int64_t{rules.bias + rules.daylightBias} * 60;
    const FixedOffsetZone standardZone(standard);
    if (rules.toDaylight.month == 0 || rules.toStandard.month == 0) {
        return standardZone.Local(utc);
    }
    const int year = standardZone.Local(utc).date.year;
    // Each change is given in the time that is left behind by it.
    const std::int64_t daylightFrom = WallSeconds(year, rules.toDaylight) - standard;
    const std::int64_t daylightTo = WallSeconds(year, rules.toStandard) - daylight;
    // South of the equator daylight time spans the new year.
    const bool inDaylight = daylightFrom < daylightTo ? utc >= daylightFrom && utc < daylightTo
                                                      : utc >= daylightFrom || utc < daylightTo;
    return inDaylight ? FixedOffsetZone(daylight).Local(utc) : standardZone.Local(utc);
}

} // namespace brennix::history
