#include "history/LocalTime.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace brennix::history;

namespace {

#ifndef _WIN32
// Runs the C library under another zone for one test and restores the one it had.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
            had_ = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (had_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

struct ZoneCase {
    const char* zone;
    std::int64_t utc;
    LocalTime local;
};

// Either side of the clock changes: the local hour jumps over or repeats.
const ZoneCase kCases[] = {
    {"America/New_York", 1710053999, {{2024, 3, 10}, 1, 59, 59, -5 * 3600}}, // 06:59:59 UTC, EST
    {"America/New_York", 1710054000, {{2024, 3, 10}, 3, 0, 0, -4 * 3600}},   // 07:00 UTC, EDT
    {"Europe/Berlin", 1729990799, {{2024, 10, 27}, 2, 59, 59, 2 * 3600}},    // 00:59:59 UTC, CEST
    {"Europe/Berlin", 1729990800, {{2024, 10, 27}, 2, 0, 0, 3600}},          // 01:00 UTC, CET
    {"Asia/Kolkata", 1709148600, {{2024, 2, 29}, 1, 0, 0, 19800}},           // +5:30
    {"Australia/Adelaide", 1704029400, {{2024, 1, 1}, 0, 0, 0, 37800}},      // +10:30 in summer
};

TEST(SystemTimeZone, FollowsTheZoneOfTheCLibraryAcrossClockChanges) {
    for (const ZoneCase& c : kCases) {
        ZoneGuard guard(c.zone);
        EXPECT_EQ(SystemTimeZone().Local(c.utc), c.local) << c.zone << " " << c.utc;
    }
}

// A zone chosen while running: a new TZ, or the file TZ names replaced, is read at the next
// Refresh and not before.
TEST(SystemTimeZone, RefreshReadsAChangedZone) {
    TempDir dir;
    const std::string file = dir.file("zone");
    const auto useZone = [&file](const char* name) {
        std::filesystem::copy_file(std::string("/usr/share/zoneinfo/") + name, file + ".new");
        std::filesystem::rename(file + ".new", file);
    };
    useZone("Asia/Kolkata");
    ZoneGuard guard("Europe/Berlin");
    SystemTimeZone zone;
    const std::int64_t winter = 1709148600;
    EXPECT_EQ(zone.Local(winter).offsetSeconds, 3600);
    zone.Refresh();
    EXPECT_EQ(zone.Local(winter).offsetSeconds, 3600) << "nothing changed";

    setenv("TZ", file.c_str(), 1);
    zone.Refresh();
    EXPECT_EQ(zone.Local(winter).offsetSeconds, 19800) << "a new TZ";
    useZone("Asia/Tokyo");
    EXPECT_EQ(zone.Local(winter).offsetSeconds, 19800) << "read only at Refresh";
    zone.Refresh();
    EXPECT_EQ(zone.Local(winter).offsetSeconds, 9 * 3600) << "the file TZ names replaced";
    EXPECT_EQ(std::string(std::getenv("TZ")), file) << "TZ is left as it was";
}
#endif

struct ZoneFileCase {
    const char* tz; // nullptr: unset
    const char* file;
};

TEST(ZoneFilePath, IsTheFileTheCLibraryReads) {
    const ZoneFileCase cases[] = {
        {nullptr, "/etc/localtime"},
        {"", ""},
        {":", ""},
        {"Europe/Berlin", "/usr/share/zoneinfo/Europe/Berlin"},
        {":Europe/Berlin", "/usr/share/zoneinfo/Europe/Berlin"},
        {"/home/u/zone", "/home/u/zone"},
        {":/home/u/zone", "/home/u/zone"},
    };
    for (const ZoneFileCase& c : cases) {
        EXPECT_EQ(ZoneFilePath(c.tz, "/etc/localtime", "/usr/share/zoneinfo"), c.file)
            << (c.tz == nullptr ? "(unset)" : c.tz);
    }
}

} // namespace
