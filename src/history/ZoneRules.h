#pragma once

#include "history/LocalTime.h"

#include <cstdint>

namespace brennix::history {

// A yearly clock change: in `month`, the `week`th (1 … 4, 5 = the last) `weekday` (0 =
// Sunday), at the local time `hour`:`minute` as the clocks show it before the change.
struct ZoneChange {
    int month = 0; // 0: the zone has no such change
    int week = 1;
    int weekday = 0;
    int hour = 0;
    int minute = 0;
    bool operator==(const ZoneChange&) const = default;
};

// A zone's rules for one year, as Windows describes them: local time is UTC minus the bias
// (minutes), standard time minus `standardBias` more, daylight time minus `daylightBias`
// more; daylight time begins at `toDaylight` and ends at `toStandard`.
struct YearZoneRules {
    int bias = 0;
    int standardBias = 0;
    int daylightBias = 0;
    ZoneChange toDaylight;
    ZoneChange toStandard;
};

// The day of `change` in `year`.
LocalDate ChangeDate(int year, const ZoneChange& change);

// Local time at `utc` under `rules`, which are those of the year of that local time (a zone
// whose rules change at a new year is asked for each year). A zone without daylight time, or
// whose changes are missing, keeps standard time all year.
LocalTime LocalByRules(std::int64_t utc, const YearZoneRules& rules);

} // namespace brennix::history
