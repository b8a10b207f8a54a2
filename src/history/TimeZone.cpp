#include "history/TimeZone.h"

namespace brennix::history {

namespace {

// The first instant of (low, high] for which `holds` is true, given that it is false at
// `low`, true at `high`, and does not turn false again in between. Offsets change at whole
// seconds, so seconds suffice.
template <typename Predicate>
std::int64_t FirstWhere(std::int64_t low, std::int64_t high, Predicate holds) {
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        if (holds(middle)) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return high;
}

} // namespace

std::int64_t LocalHourStartUtc(const ITimeZone& zone, std::int64_t utc) {
    const LocalTime now = zone.Local(utc);
    // The same hour shown with the same offset: clocks that fall back show an hour twice,
    // and each showing is an hour of its own.
    const auto sameHour = [&zone, &now](std::int64_t t) {
        const LocalTime at = zone.Local(t);
        return at.date == now.date && at.hour == now.hour && at.offsetSeconds == now.offsetSeconds;
    };
    const std::int64_t onTheHour = utc - (now.minute * 60 + now.second);
    if (sameHour(onTheHour)) {
        return onTheHour;
    }
    // The offset changed within the hour, so the hour began at the change.
    return FirstWhere(onTheHour, utc, sameHour);
}

std::int64_t LocalDayStartUtc(const ITimeZone& zone, LocalDate date) {
    const std::int64_t localMidnight = DaysFromCivil(date) * 86400;
    // Offsets in use lie within ±26 hours.
    return FirstWhere(localMidnight - 26 * 3600, localMidnight + 26 * 3600,
                      [&zone, date](std::int64_t t) { return zone.Local(t).date >= date; });
}

} // namespace brennix::history
