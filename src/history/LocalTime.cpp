#include "history/LocalTime.h"

#include <cstdlib>
#include <ctime>
#include <utility>
#ifndef _WIN32
#include <sys/stat.h>
#endif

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

#ifndef _WIN32
// TZ and the zone file the C library reads now.
SystemTimeZone::Source CurrentSource() {
    SystemTimeZone::Source source;
    const char* tz = std::getenv("TZ");
    source.tzSet = tz != nullptr;
    source.tz = tz != nullptr ? tz : "";
    const char* folder = std::getenv("TZDIR");
    const std::string file =
        ZoneFilePath(tz, "/etc/localtime", folder != nullptr ? folder : "/usr/share/zoneinfo");
    struct stat found {};
    if (!file.empty() && stat(file.c_str(), &found) == 0) {
        source.fileFound = true;
        source.device = static_cast<std::uint64_t>(found.st_dev);
        source.inode = static_cast<std::uint64_t>(found.st_ino);
        source.modifiedNs =
            static_cast<std::int64_t>(found.st_mtim.tv_sec) * 1'000'000'000 + found.st_mtim.tv_nsec;
        source.size = static_cast<std::int64_t>(found.st_size);
    }
    return source;
}
#endif

} // namespace

std::string ZoneFilePath(const char* tz, const std::string& systemZone,
                         const std::string& zoneFolder) {
    if (tz == nullptr) {
        return systemZone;
    }
    const std::string name(tz[0] == ':' ? tz + 1 : tz);
    if (name.empty() || name[0] == '/') {
        return name;
    }
    return zoneFolder + "/" + name;
}

SystemTimeZone::SystemTimeZone() {
    ReloadRules();
#ifndef _WIN32
    seen_ = CurrentSource();
#endif
}

void SystemTimeZone::Refresh() {
#ifdef _WIN32
    ReloadRules();
#else
    Source now = CurrentSource();
    if (now == seen_) {
        return;
    }
    if (now.tzSet && seen_.tzSet && now.tz == seen_.tz) {
        // The C library reads a zone file again only when TZ changed (without TZ, when the
        // system's file did): another value for a moment makes it read the new file. The
        // variable exists, so its value is replaced in place.
        setenv("TZ", now.tz == "UTC0" ? "UTC" : "UTC0", 1);
        tzset();
        setenv("TZ", now.tz.c_str(), 1);
    }
    ReloadRules();
    seen_ = std::move(now);
#endif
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
