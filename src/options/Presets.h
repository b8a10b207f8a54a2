#pragma once

#include "options/OptionControls.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace brennix {

// One control set by a preset. The value's meaning follows the action.
enum class TPresetAction {
    Colour,     // a swatch takes `number` as its colour
    State,      // a check box takes `number` as its TCheckState
    Value,      // a number box or the track bar moves to `number`
    FirstEntry, // a list selects its first entry
    DrawMode,   // the radio buttons show draw mode `number`
    Font,       // the font button takes `text` as its caption and its own font
    Caption,    // a button takes `text` as its caption
};

struct TPresetStep {
    std::string_view control;
    TPresetAction action;
    std::int64_t number = 0;
    std::string_view text = {};
};

std::span<const TPresetStep> PresetDefault();
std::span<const TPresetStep> PresetNice();
std::span<const TPresetStep> PresetMinimal();
std::span<const TPresetStep> PresetGhost();
std::span<const TPresetStep> PresetUnghost();

// The ghost button's caption while the monitor is not a ghost; any other caption un-ghosts
// at the next click, including the one the window starts with.
inline constexpr std::string_view kGhostCaption = "&Ghost";
inline constexpr std::string_view kUnghostCaption = "Un&ghost";
inline constexpr std::string_view kGhostStartCaption = "&ghost";

} // namespace brennix
