/*
 * Gives the history tests control over what would otherwise come from the machine: the time zone,
 * the log, the folder for database files and the adapter readings. ScopedZone and TempFolder undo
 * their effect in their destructors, so a test keeps them alive for as long as it uses the zone or
 * the files. DaySum and HourSum read a history back as totals, to compare with the bytes a test
 * fed in.
 */
#pragma once

#include "history/HistoryRecorder.h"
#include "history/LocalTime.h"
#include "history/TimeZone.h"
#include "history/sqlite/SqliteHistoryStore.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace brennix::history::test {

// Runs the C library with another TZ for the life of the object.
class ScopedZone {
public:
    explicit ScopedZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) {
            // Copied into a string because setenv may invalidate the pointer that getenv returned.
            old_ = old;
        }
        setenv("TZ", tz, 1);
        SystemTimeZone::ReloadRules();
    }
    ~ScopedZone() {
        // No value means TZ was not set before, so it is removed again rather than set to
        // something.
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        SystemTimeZone::ReloadRules();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> old_;
};

// A zone with one offset all year.
class FixedZone final : public ITimeZone {
public:
    explicit FixedZone(int offsetSeconds = 0) : offset_(offsetSeconds) {}
    LocalTime Local(std::int64_t utc) const override {
        const std::int64_t local = utc + offset_;
        // Rounds down, also before 1970: local -1 gives day -1 and rest 86399, which is 23:59:59
        // of the day before. Plain division would give day 0 and a negative time.
        const std::int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
        const std::int64_t rest = local - days * 86400;
        return LocalTime{CivilFromDays(days), static_cast<int>(rest / 3600),
                         static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60), offset_};
    }

private:
    int offset_;
};

class CountingLog final : public ILogSink {
public:
    void Log(std::string_view message) override { messages.emplace_back(message); }
    std::vector<std::string> messages;
};

// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brennix-history.XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in pattern, so pattern is the real path
        // afterwards.
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code error;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline InterfaceRow Adapter(const std::string& name, std::uint64_t received, std::uint64_t sent,
                            std::uint32_t index = 2, const std::string& kind = "") {
    InterfaceRow row;
    row.name = name;
    row.description = name;
    row.kind = kind;
    row.index = index;
    row.connected = true;
    row.received = received;
    row.sent = sent;
    return row;
}

inline constexpr LocalDate kFirstDate{1900, 1, 1};
inline constexpr LocalDate kLastDate{9999, 12, 31};

// Both dates are included; a key without rows sums to zero.
inline ByteCounts DaySum(IHistorySource& source, const std::string& key) {
    ByteCounts sum;
    for (const DayRow& row : source.Days(key, kFirstDate, kLastDate)) {
        sum.down += row.bytes.down;
        sum.up += row.bytes.up;
    }
    return sum;
}

// Counts rows that start at `from` or later and before `to`.
inline ByteCounts HourSum(IHistorySource& source, const std::string& key, std::int64_t from,
                          std::int64_t to) {
    ByteCounts sum;
    for (const HourRow& row : source.Hours(key, from, to)) {
        sum.down += row.bytes.down;
        sum.up += row.bytes.up;
    }
    return sum;
}

// Tuesday 2026-12-15, 10:00:00 UTC.
inline constexpr std::int64_t kTuesday10Utc = 1797328800;

} // namespace brennix::history::test
