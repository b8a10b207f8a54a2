#pragma once

#include "platform/Screen.h"
#include "settings/Placement.h"
#include "settings/ProfileFile.h"

#include "settings/SettingsFields.h"
#include <span>

#include <cstdint>
#include <string_view>
#include <vector>

namespace brennix {

inline constexpr std::string_view kSettingsSection = "Brennix";

// What the settings file keeps besides the settings fields.
struct StoredValues {
    WindowBounds bounds;
    std::uint32_t interval = 1000;
    // All-time byte totals; written as TotDL + WSessDLCurr by the caller.
    std::uint64_t totalDL = 0;
    std::uint64_t totalUL = 0;
    bool operator==(const StoredValues&) const = default;
};

// Ranges of the options window's controls; values read from the file are brought into them
// so that nothing downstream divides by zero or waits on a timer that never ticks.
struct SettingRange {
    int low;
    int high;
};
inline constexpr SettingRange kIntervalRange{250, 60000};
inline constexpr SettingRange kPixelWidthRange{1, 6};
inline constexpr SettingRange kAverageRange{3, 15};
inline constexpr SettingRange kLevelWidthRange{0, 64};
inline constexpr SettingRange kFontSizeRange{8, 32};
inline constexpr SettingRange kTransparencyRange{0, 100};
// The grid-unit list's first and last entries.
inline constexpr SettingRange kGridUnitRange{1, 50000};
// Keys that name one of a few choices without an order among them: the draw modes and the
// triple-state boxes' unchecked, checked and greyed.
inline constexpr SettingRange kDrawModeChoices{0, 2};
inline constexpr SettingRange kTripleStateChoices{0, 2};

// Fills `fields` and `stored` from the file; missing keys take their defaults. The stored
// place is brought onto the monitor that holds it; a first run goes to the first monitor
// (the primary).
void ReadSettings(const ProfileFile& file, std::span<const MonitorArea> monitors,
                  TSettingsFields& fields, StoredValues& stored);
// The same on a desktop of one screen.
void ReadSettings(const ProfileFile& file, ScreenSize screen, TSettingsFields& fields,
                  StoredValues& stored);

// Writes all keys, in their fixed order, into section "Brennix" of `file`.
void WriteSettings(ProfileFile& file, const TSettingsFields& fields, const StoredValues& stored);

// Writes only the two total keys, leaving every other line of `file` as it is.
void WriteTotals(ProfileFile& file, std::uint64_t totalDL, std::uint64_t totalUL);

// The key names in the order they are written.
std::vector<std::string_view> SettingsKeyOrder();

// The first-run test: no stored window position (a missing "ScreenX", or 50000).
bool IsFirstRun(const ProfileFile& file);

} // namespace brennix
