/*
 * Splits a UTC second count into local date, time and offset with localtime_r. The rules belong to
 * the C library and so to the whole process: tzset reloads them for every PosixTimeZone at once.
 */
#include "history/posix/PosixTimeZone.h"

#include <ctime>

namespace brennix::history {

PosixTimeZone::PosixTimeZone() {
    ReloadRules();
}

void PosixTimeZone::ReloadRules() {
    tzset();
}

LocalTime PosixTimeZone::Local(std::int64_t utc) const {
    const auto seconds = static_cast<std::time_t>(utc);
    std::tm tm{};
    if (localtime_r(&seconds, &tm) == nullptr) {
        // Beyond what the C library can represent: UTC by arithmetic.
        const std::int64_t days = utc >= 0 ? utc / 86400 : (utc - 86399) / 86400;
        // The day was rounded down, so this stays within 0 to 86399: -1 gives day -1 and 23:59:59.
        const std::int64_t rest = utc - days * 86400;
        return LocalTime{CivilFromDays(days), static_cast<int>(rest / 3600),
                         static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60), 0};
    }
    return LocalTime{LocalDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, tm.tm_hour, tm.tm_min,
                     tm.tm_sec, static_cast<int>(tm.tm_gmtoff)};
}

} // namespace brennix::history
