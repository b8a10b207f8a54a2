#include "platform/win/WinTimeZone.h"

#include "history/LocalTime.h"

#include <windows.h>

namespace brennix::history {

namespace {

ZoneChange ChangeOf(const SYSTEMTIME& date) {
    // A change with a year names one date; the system's own zones give them by weekday.
    return date.wMonth == 0
               ? ZoneChange{}
               : ZoneChange{date.wMonth, date.wDay, date.wDayOfWeek, date.wHour, date.wMinute};
}

} // namespace

const YearZoneRules& WindowsTimeZone::RulesOf(int year) const {
    const auto found = years_.find(year);
    if (found != years_.end()) {
        return found->second;
    }
    YearZoneRules rules;
    TIME_ZONE_INFORMATION zone{};
    if (GetTimeZoneInformationForYear(static_cast<USHORT>(year), nullptr, &zone)) {
        rules = YearZoneRules{static_cast<int>(zone.Bias), static_cast<int>(zone.StandardBias),
                              static_cast<int>(zone.DaylightBias), ChangeOf(zone.DaylightDate),
                              ChangeOf(zone.StandardDate)};
    }
    return years_.emplace(year, rules).first->second;
}

LocalTime WindowsTimeZone::Local(std::int64_t utc) const {
    // The rules are those of the local year in standard time; a zone's rules do not change
    // in the hours its new year and UTC's lie apart.
    const int utcYear = CivilFromDays((utc >= 0 ? utc : utc - 86399) / 86400).year;
    if (utcYear < 1601 || utcYear > 30000) {
        return LocalByRules(utc, YearZoneRules{});
    }
    const YearZoneRules& guess = RulesOf(utcYear);
    const int year =
        LocalByRules(utc, YearZoneRules{guess.bias, guess.standardBias, 0, {}, {}}).date.year;
    return LocalByRules(utc, year == utcYear ? guess : RulesOf(year));
}

} // namespace brennix::history
