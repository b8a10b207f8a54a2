/*
 * Converts between the settings in memory and the text values of one section of a ProfileFile. A
 * single table pairs each key with a kind, and the kind decides how the value is parsed,
 * defaulted, limited and printed, so reading and writing stay in step. Window place, interval and
 * byte totals go through StoredValues instead of the settings fields; ReadSettings handles them
 * before it walks the table. Limits are applied on reading only, and writing prints what it is
 * given. IsFirstRun has to be asked before WriteSettings, which stores the window position it
 * looks for.
 */
#include "settings/SettingsFile.h"

#include "settings/ColorText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace brennix {
namespace {

using F = TSettingsFields;

// Special values that are not plain members of the settings fields.
enum class Slot { Left, Top, Width, Height, Interval, TotalDL, TotalUL };

// What a value outside the key's range reads as.
enum class Outside {
    // Suits sizes and counts: a PixelWidth of 9 reads as 6, the high end of 1 to 6, and a 0 reads
    // as 1.
    NearerEnd, // a number of an ordered range
    Default,   // one of a few choices: a value naming none is no nearer to one than another
};

// A whole number held in a settings field. The fallback serves a missing key and, under
// Outside::Default, also a value outside the range. Without a range, BringIntoRange passes any
// number through.
struct IntKey {
    std::int32_t F::*member;
    int fallback;
    std::optional<SettingRange> range = std::nullopt;
    Outside outside = Outside::NearerEnd;
};
// Carries no data because one field holds the adapter position. It is a kind of its own since a
// missing key is recognised by kNoAdapter rather than by a plain fallback.
struct AdapterKey {};
struct BoolKey {
    bool F::*member;
    bool fallback;
};
// Two defaults are at work here: defaultText is parsed like text from the file when the key is
// missing, while an empty or unreadable value takes the member's value from a default-constructed
// TSettingsFields.
struct ColorKey {
    TColor F::*member;
    std::string_view defaultText; // what the key reads when missing
};
struct TextKey {
    std::string F::*member;
    std::string_view fallback;
};
// Marks a key whose value lives in StoredValues. WriteSettings picks the value by slot; the table
// walk in ReadSettings has no branch for it, as those keys are read by name before the walk.
struct SlotKey {
    Slot slot;
};

using Kind = std::variant<SlotKey, IntKey, AdapterKey, BoolKey, ColorKey, TextKey>;

// A new setting of an existing kind needs one entry and a larger array size. A new kind also needs
// a branch in both visitors: their if-constexpr chains have no final else, so without one the code
// still compiles, but the key is skipped on reading and written with an empty value.
struct Entry {
    std::string_view key;
    Kind kind;
};

// One table in the order the file is written; reading walks the same table.
const std::array<Entry, 53> kTable{{
    {"ScreenX", SlotKey{Slot::Left}},
    {"ScreenY", SlotKey{Slot::Top}},
    {"ScreenW", SlotKey{Slot::Width}},
    {"ScreenH", SlotKey{Slot::Height}},
    {"AverageDistance", IntKey{&F::avg_value, 3, kAverageRange}},
    {"UpdateInterval", SlotKey{Slot::Interval}},
    {"Adapter", AdapterKey{}},
    {"AdapterName", TextKey{&F::AdapterName, ""}},
    {"TotalBytesDL", SlotKey{Slot::TotalDL}},
    {"TotalBytesUL", SlotKey{Slot::TotalUL}},
    {"ColorBG", ColorKey{&F::ColBG, "$303030"}},
    {"ColorCombined", ColorKey{&F::ColComb, "clYellow"}},
    {"ColorBorder", ColorKey{&F::ColBorder, "$c0c0c0"}},
    {"ColorGrid", ColorKey{&F::ColGrid, "$c0c0c0"}},
    {"ColorLabels", ColorKey{&F::ColFont, "clWhite"}},
    {"ColorShadow", ColorKey{&F::ColShadow, "clBlack"}},
    {"ColorSeparate", ColorKey{&F::ColSeparate, "clBlack"}},
    {"ColorDL", ColorKey{&F::ColDL, "clGreen"}},
    {"ColorDLAvg", ColorKey{&F::ColDLAvg, "clLime"}},
    {"ColorUL", ColorKey{&F::ColUL, "clMaroon"}},
    {"ColorULAvg", ColorKey{&F::ColULAvg, "clRed"}},
    {"LevelWidth", IntKey{&F::LevelWidth, 0, kLevelWidthRange}},
    {"PixelWidth", IntKey{&F::PixelWidth, 1, kPixelWidthRange}},
    {"GridUnit", IntKey{&F::gridunit, 2, kGridUnitRange}},
    {"Transparency", IntKey{&F::tpCount, 30, kTransparencyRange}},
    {"ShowLabels", IntKey{&F::iFontState, 1, kTripleStateChoices, Outside::Default}},
    {"FancyMode", IntKey{&F::iFancyState, 0, kTripleStateChoices, Outside::Default}},
    {"BorderLines", IntKey{&F::iBorderLines, 0, kTripleStateChoices, Outside::Default}},
    {"DrawMode", IntKey{&F::drawmode, 1, kDrawModeChoices, Outside::Default}},
    {"ShadowMode", IntKey{&F::ShadowMode, 1, kTripleStateChoices, Outside::Default}},
    {"FontSize", IntKey{&F::FontSize, 12, kFontSizeRange}},
    {"FontName", TextKey{&F::FontName, "Tahoma"}},
    {"LinkedWindow", TextKey{&F::LinkedWindow, ""}},
    {"GridUnits", BoolKey{&F::bGridunits, false}},
    {"AlwaysOnTop", BoolKey{&F::bOnTop, true}},
    {"ShowInAltTab", BoolKey{&F::bShowInaltTab, true}},
    {"ShowInTaskbar", BoolKey{&F::bShowInTaskbar, false}},
    {"HideBorder", BoolKey{&F::bHideBorder, true}},
    {"HideCaption", BoolKey{&F::bHideCaption, true}},
    {"ClickThrough", BoolKey{&F::bClickThrough, false}},
    {"HideOnMouseOver", BoolKey{&F::bHideOnMouseOver, false}},
    {"SeparateValues", BoolKey{&F::bSeparate, true}},
    {"ScaleEqually", BoolKey{&F::bScaleEqually, true}},
    {"AverageValues", BoolKey{&F::bAverage, false}},
    {"FilledGraph", BoolKey{&F::bFilledGraph, true}},
    {"ShowBackground", BoolKey{&F::bBG, true}},
    {"FontBold", BoolKey{&F::bBold, false}},
    {"ValuesInColor", BoolKey{&F::bValuesInColor, true}},
    {"ShowShadow", BoolKey{&F::bShadow, true}},
    {"ShowDL", BoolKey{&F::bDL, true}},
    {"ShowDLAvg", BoolKey{&F::bDLAvg, true}},
    {"ShowUL", BoolKey{&F::bUL, true}},
    {"ShowULAvg", BoolKey{&F::bULAvg, true}},
}};

// Passed as the default when "Adapter" is read, so a missing key comes back as this number. A file
// that really holds 9999 reads the same way, as position 0.
constexpr int kNoAdapter = 9999;

// Both ends belong to the range. With DrawMode's choices 0 to 2 and fallback 1, a stored 7 gives
// 1, not the nearer 2; with FontSize's 8 to 32, a stored 40 gives 32.
int BringIntoRange(int value, const IntKey& key) {
    if (!key.range || (value >= key.range->low && value <= key.range->high)) {
        return value;
    }
    return key.outside == Outside::Default ? key.fallback
                                           : std::clamp(value, key.range->low, key.range->high);
}

// Totals are unsigned 64-bit decimals. A negative value is read as its 32-bit two's
// complement (what a signed 32-bit number of the same bits means unsigned).
std::uint64_t ParseTotal(const std::string& text) {
    std::uint64_t value = 0;
    std::string_view digits(text);
    // std::from_chars does not skip leading blanks, so " 42" would fail and read as 0 without this
    // loop.
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) {
        digits.remove_prefix(1);
    }
    if (!digits.empty() && digits.front() == '-') {
        // The cast wraps modulo 2^32: a parsed -1 becomes 4294967295. It must go through the
        // 32-bit type first, since widening -1 straight to 64 bits would give a far larger total.
        return static_cast<std::uint32_t>(ParseProfileInt(text));
    }
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing stops at the first character that is no digit, so "12abc" gives 12. Text without a
    // leading digit, an empty text and a number above 64 bits all give 0.
    return result.ec == std::errc() ? value : 0;
}

// The fallback is turned into text so that a missing key goes through the same comparison as a
// stored one. The match is exact, letter case included: "true" or "1" reads as false, except for
// FilledGraph.
bool ReadBool(const ProfileFile& file, std::string_view key, bool fallback) {
    const auto text = file.ReadString(kSettingsSection, key, fallback ? "TRUE" : "FALSE");
    // This key is on unless the text is exactly "FALSE", so an unknown word turns it on where it
    // would turn the others off.
    if (key == "FilledGraph") {
        return text != "FALSE";
    }
    return text == "TRUE";
}

} // namespace

// The views point at the string literals in the table, so they stay valid after the vector is
// gone.
std::vector<std::string_view> SettingsKeyOrder() {
    std::vector<std::string_view> keys;
    for (const auto& entry : kTable) {
        keys.push_back(entry.key);
    }
    return keys;
}

void ReadSettings(const ProfileFile& file, ScreenSize screen, TSettingsFields& fields,
                  StoredValues& stored) {
    const MonitorArea only{0, 0, screen.width, screen.height};
    // The span refers to the local above, which lives until this call returns.
    ReadSettings(file, std::span<const MonitorArea>(&only, 1), fields, stored);
}

void ReadSettings(const ProfileFile& file, std::span<const MonitorArea> monitors,
                  TSettingsFields& fields, StoredValues& stored) {
    // With no monitors this is a default-constructed area, so the defaults can still be computed.
    const MonitorArea primary = monitors.empty() ? MonitorArea{} : monitors.front();
    // DefaultBounds gets only a size, so its result is relative to the screen's corner. Adding the
    // monitor's origin moves it there: on a primary starting at 1920, a default left of 100
    // becomes 1920 + 100 = 2020.
    auto defaults = DefaultBounds({primary.width, primary.height});
    defaults.left += primary.left;
    defaults.top += primary.top;
    const auto readInt = [&](std::string_view key, int fallback) {
        return file.ReadInt(kSettingsSection, key, fallback);
    };
    // Each of the four falls back on its own, so a file with only some of them mixes stored and
    // default values. PlaceOnMonitors therefore gets the complete rectangle, not single numbers.
    WindowBounds bounds{readInt("ScreenX", defaults.left), readInt("ScreenY", defaults.top),
                        readInt("ScreenW", defaults.width), readInt("ScreenH", defaults.height)};
    stored.bounds = PlaceOnMonitors(bounds, monitors);
    stored.totalDL = ParseTotal(file.ReadString(kSettingsSection, "TotalBytesDL", "0"));
    stored.totalUL = ParseTotal(file.ReadString(kSettingsSection, "TotalBytesUL", "0"));
    // The interval is an unsigned 32-bit number of milliseconds: "3000000000" is a long
    // interval (the longest offered), not a negative one; "-5" is still below the range.
    const auto interval = static_cast<std::uint32_t>(readInt("UpdateInterval", 1000));
    // The sign has to come from the text because the cast above loses it: -5 becomes 4294967291,
    // which the clamp would turn into 60000, the longest interval, instead of 250.
    const bool negative = file.ReadString(kSettingsSection, "UpdateInterval", "").starts_with('-');
    stored.interval = negative
                          ? static_cast<std::uint32_t>(kIntervalRange.low)
                          : std::clamp(interval, static_cast<std::uint32_t>(kIntervalRange.low),
                                       static_cast<std::uint32_t>(kIntervalRange.high));

    // Source of the colours used when a stored colour text is empty or cannot be parsed.
    const TSettingsFields defaultFields;
    for (const auto& entry : kTable) {
        std::visit(
            [&](const auto& kind) {
                using K = std::decay_t<decltype(kind)>;
                if constexpr (std::is_same_v<K, IntKey>) {
                    fields.*kind.member = BringIntoRange(readInt(entry.key, kind.fallback), kind);
                } else if constexpr (std::is_same_v<K, AdapterKey>) {
                    const int value = readInt(entry.key, kNoAdapter);
                    // No range is applied, as the adapter list is not known here.
                    // StoredAdapterPosition later treats a position the list lacks as 0.
                    fields.AdapterItemIndex = value == kNoAdapter ? 0 : value;
                } else if constexpr (std::is_same_v<K, BoolKey>) {
                    fields.*kind.member = ReadBool(file, entry.key, kind.fallback);
                } else if constexpr (std::is_same_v<K, ColorKey>) {
                    const auto text =
                        file.ReadString(kSettingsSection, entry.key, kind.defaultText);
                    const auto fallback = defaultFields.*kind.member;
                    // A text that is neither a name nor a number keeps the default colour.
                    fields.*kind.member =
                        text.empty() ? fallback : TextToColor(text).value_or(fallback);
                } else if constexpr (std::is_same_v<K, TextKey>) {
                    const auto text = file.ReadString(kSettingsSection, entry.key, kind.fallback);
                    // Set first so that an empty value counts like a missing one: "FontName="
                    // gives "Tahoma". An empty text can thus be kept only for keys whose fallback
                    // is empty too.
                    fields.*kind.member = kind.fallback;
                    if (!text.empty()) {
                        fields.*kind.member = text;
                    }
                }
            },
            entry.kind);
    }
}

void WriteSettings(ProfileFile& file, const TSettingsFields& fields, const StoredValues& stored) {
    for (const auto& entry : kTable) {
        // A copy, because one branch below replaces the spelling for a single write while the
        // table stays constant.
        std::string_view key = entry.key;
        std::string value;
        std::visit(
            [&](const auto& kind) {
                using K = std::decay_t<decltype(kind)>;
                if constexpr (std::is_same_v<K, SlotKey>) {
                    switch (kind.slot) {
                    case Slot::Left:
                        value = std::to_string(stored.bounds.left);
                        break;
                    case Slot::Top:
                        value = std::to_string(stored.bounds.top);
                        break;
                    case Slot::Width:
                        value = std::to_string(stored.bounds.width);
                        break;
                    case Slot::Height:
                        value = std::to_string(stored.bounds.height);
                        break;
                    case Slot::Interval:
                        value = std::to_string(stored.interval);
                        break;
                    case Slot::TotalDL:
                        value = std::to_string(stored.totalDL);
                        break;
                    case Slot::TotalUL:
                        value = std::to_string(stored.totalUL);
                        break;
                    }
                } else if constexpr (std::is_same_v<K, IntKey>) {
                    // Written without a range check; a number outside its range is brought back by
                    // BringIntoRange at the next read.
                    value = std::to_string(fields.*kind.member);
                } else if constexpr (std::is_same_v<K, AdapterKey>) {
                    value = std::to_string(fields.AdapterItemIndex);
                } else if constexpr (std::is_same_v<K, BoolKey>) {
                    // These exact capitals matter, as ReadBool compares letter case.
                    value = fields.*kind.member ? "TRUE" : "FALSE";
                    // The off state is written under this spelling; key names ignore letter
                    // case, so both spellings are the same key.
                    if (kind.member == &F::bBG && !fields.bBG) {
                        key = "Showbackground";
                    }
                } else if constexpr (std::is_same_v<K, ColorKey>) {
                    value = ColorToText(fields.*kind.member);
                } else if constexpr (std::is_same_v<K, TextKey>) {
                    value = fields.*kind.member;
                }
            },
            entry.kind);
        file.WriteString(kSettingsSection, key, value);
    }
}

void WriteTotals(ProfileFile& file, std::uint64_t totalDL, std::uint64_t totalUL) {
    // Same keys and decimal form as WriteSettings uses, so ParseTotal reads either one back.
    file.WriteString(kSettingsSection, "TotalBytesDL", std::to_string(totalDL));
    file.WriteString(kSettingsSection, "TotalBytesUL", std::to_string(totalUL));
}

bool IsFirstRun(const ProfileFile& file) {
    // 50000 stands in for a missing key, since ReadInt reports absence only through its default.
    // Once WriteSettings has stored a real left edge, the answer turns false.
    return file.ReadInt(kSettingsSection, "ScreenX", 50000) == 50000;
}

} // namespace brennix
