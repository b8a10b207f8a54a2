#pragma once

#include "history/HistoryTypes.h"

#include <cstdint>

namespace brennix::history {

// What the wall clock on the user's desk shows at one instant.
struct LocalTime {
    LocalDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int offsetSeconds = 0; // local time minus UTC
    bool operator==(const LocalTime&) const = default;
};

// The user's time zone: turns an instant (seconds since the epoch, UTC) into local time,
// with the zone's daylight-saving rules.
class ITimeZone {
public:
    virtual ~ITimeZone() = default;
    virtual LocalTime Local(std::int64_t utc) const = 0;
    // Reads the rules again where they changed since the last look (the user chose another
    // zone); cheap enough for every commit of the history. Fixed zones never change.
    virtual void Refresh() {}
};

// The UTC instant at which the local hour holding `utc` began. Where the offset changed
// within that hour (a 30-minute daylight-saving step), the hour began at the change.
std::int64_t LocalHourStartUtc(const ITimeZone& zone, std::int64_t utc);

// The first instant whose local date is `date`: usually local midnight, later where the
// clocks skip midnight.
std::int64_t LocalDayStartUtc(const ITimeZone& zone, LocalDate date);

} // namespace brennix::history
