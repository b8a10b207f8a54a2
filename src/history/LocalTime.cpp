#include "history/LocalTime.h"

#include <ctime>

namespace brennix::history {

namespace {

// Local time by arithmetic, `offset` seconds east of UTC.
LocalTime Shifted(std::int64_t utc, std::int64_t offset) {
    const std::int64_t local = utc + offset;
    const std::int64_t day = (local >= 0 ? local : local - 86399) / 86400;
    const std::int64_t second = local - day * 86400;
    return LocalTime{CivilFromDays(day), static_cast<int>(second / 3600),
                     static_cast<int>(second % 3600 / 60), static_cast<int>(second % 60),
                     static_cast<int>(offset)};
}

} // namespace

SystemTimeZone::SystemTimeZone() {
    ReloadRules();
}

void SystemTimeZone::ReloadRules() {
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
}

LocalTime SystemTimeZone::Local(std::int64_t utc) const {
    const auto seconds = static_cast<std::time_t>(utc);
    std::tm tm{};
#ifdef _WIN32
    const bool known = localtime_s(&tm, &seconds) == 0;
#else
    const bool known = localtime_r(&seconds, &tm) != nullptr;
#endif
    if (!known) {
        // Beyond what the C library can represent: UTC.
        return Shifted(utc, 0);
    }
    const LocalDate date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    const std::int64_t wall =
        DaysFromCivil(date) * 86400 + tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    return LocalTime{date, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(wall - utc)};
}

std::int64_t WallClockUtc() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

LocalDate LocalToday() {
    return SystemTimeZone().Local(WallClockUtc()).date;
}

LocalTime FixedOffsetZone::Local(std::int64_t utc) const {
    return Shifted(utc, offset_);
}

} // namespace brennix::history
