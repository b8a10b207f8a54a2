#pragma once

#include "settings/SettingsFields.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace brennix {

enum class TControlKind {
    Swatch,     // a colour, chosen in the colour dialog
    Check,      // a check box
    Triple,     // a check box with a third, greyed state
    Radio,      // one of the draw mode buttons; `low` is its draw mode
    Number,     // a number box with arrows
    List,       // a drop-down list of numbers
    Text,       // a one-line text box
    Track,      // the transparency track bar
    FontButton, // a button showing the font name in that font
};

// What a change of the control does: nothing, apply the settings, apply them and the window
// style, or open a dialog (colour, font) whose result is applied.
enum class TControlEvent { None, Apply, ApplyStyle, Colour, Font };

using TSettingRef = std::variant<std::monostate, TColor TSettingsFields::*, bool TSettingsFields::*,
                                 std::int32_t TSettingsFields::*, std::string TSettingsFields::*>;

// One control of the options window bound to one setting. The sampling interval's list is
// bound to no field: the monitor's timer holds that value.
struct TControlRow {
    std::string_view name;
    TControlKind kind;
    std::string_view caption;
    TSettingRef setting;
    TControlEvent event;
    int low = 0;
    int high = 0;
    int step = 1;
    std::span<const std::string_view> entries = {};
};

// Every bound control, in the order of the window's groups.
std::span<const TControlRow> OptionControlRows();
const TControlRow* FindControl(std::string_view name);

// The list entry nearest to the value (the lower one of two as near); empty for no entries.
std::string_view NearestEntry(std::span<const std::string_view> entries, std::int64_t value);
// The number a list entry or box text spells, or nothing for an empty or other text.
std::optional<std::int32_t> NumberOf(std::string_view text);

} // namespace brennix
