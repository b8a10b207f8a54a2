#pragma once

#include "history/HistoryTypes.h"
#include "history/TimeZone.h"

#include <cstdint>
#include <string>

namespace brennix::history {

// The file the C library reads a zone from: the one TZ names (a path, or a name under
// `zoneFolder`, with or without a leading ':'), `systemZone` without TZ; empty for an empty
// TZ (UTC).
std::string ZoneFilePath(const char* tz, const std::string& systemZone,
                         const std::string& zoneFolder);

// The zone the C library is set to (the TZ variable, else the system's zone). The rules are
// read when the object is made; ReloadRules reads them again (a changed TZ or zone file).
class SystemTimeZone final : public ITimeZone {
public:
    SystemTimeZone();
    LocalTime Local(std::int64_t utc) const override;
    // Reads the rules again when TZ changed or the zone file it stands for was replaced or
    // rewritten (one stat of that file).
    void Refresh() override;
    static void ReloadRules();

    // What tells that the zone changed: TZ and the identity of its file.
    struct Source {
        bool tzSet = false;
        std::string tz;
        bool fileFound = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t modifiedNs = 0;
        std::int64_t size = 0;
        bool operator==(const Source&) const = default;
    };

private:
    Source seen_;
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
