#include "history/LocalTime.h"

#include <ctime>

namespace brennix::history {

LocalTime SystemTimeZone::ToLocal(std::int64_t utcSeconds) const {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    return LocalTime{LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                     local.tm_hour, local.tm_min};
}

std::int64_t WallClockUtc() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

LocalDate LocalToday() {
    return SystemTimeZone().ToLocal(WallClockUtc()).date;
}

LocalTime FixedOffsetZone::ToLocal(std::int64_t utcSeconds) const {
    const std::int64_t local = utcSeconds + offset_;
    const std::int64_t day = (local >= 0 ? local : local - 86399) / 86400;
    const std::int64_t second = local - day * 86400;
    return LocalTime{CivilFromDays(day), static_cast<int>(second / 3600),
                     static_cast<int>(second % 3600 / 60)};
}

} // namespace brennix::history
