/*
 * Describes the window's presets as constant lists of steps, each naming a control, an action and
 * a number or text. The three fixed presets start from one common list filled with their own
 * values and append the steps that are theirs alone; the ghost pair is written out in full.
 * Nothing is applied here: the options logic takes a list as a span and carries its steps out in
 * order.
 */
#include "options/Presets.h"

#include <array>

namespace brennix {

namespace {

using A = TPresetAction;
// A step holds its number as a 64-bit integer, so the states are converted once here and turned
// back by IntToState when the step is applied.
constexpr auto kOn = static_cast<std::int64_t>(TCheckState::Checked);
constexpr auto kOff = static_cast<std::int64_t>(TCheckState::Unchecked);
constexpr auto kGrey = static_cast<std::int64_t>(TCheckState::Greyed);

// The steps every fixed preset shares, with the values that differ filled in.
constexpr std::array<TPresetStep, 19> Shared(std::int64_t transparency, std::int64_t background,
                                             std::int64_t pixelWidth, std::int64_t levelWidth,
                                             std::int64_t average, std::int64_t fancy,
                                             std::int64_t separate, std::int64_t borderLines,
                                             std::int64_t fontState) {
    // The `separate` value sets two boxes, cbSeparate and cbScaleEqually. The array length must
    // follow the rows, since a length too large would add blank steps without a control name.
    return {{
        {"AverageDistance", A::FirstEntry},
        {"tpCount", A::Value, transparency},
        {"filledgraph", A::State, kOn},
        {"cbDL", A::State, kOn},
        {"cbUL", A::State, kOn},
        {"cbDLAvg", A::State, kOn},
        {"cbULAvg", A::State, kOn},
        {"cbBG", A::State, background},
        {"cbValuesInColor", A::State, kOn},
        {"PixelWidth", A::Value, pixelWidth},
        {"LevelWidth", A::Value, levelWidth},
        {"cbAverage", A::State, average},
        {"cbfancy", A::State, fancy},
        {"cbSeparate", A::State, separate},
        {"cbScaleEqually", A::State, separate},
        {"cbBorderLines", A::State, borderLines},
        {"cbGridUnits", A::State, kOff},
        {"cbFont", A::State, fontState},
        {"HideCaption", A::State, kOn},
    }};
}

// Keeps the order of both lists, so a step from the second overrides an earlier one for the same
// control. For the default preset 19 and 18 steps make 37.
template <std::size_t N, std::size_t M>
constexpr std::array<TPresetStep, N + M> Join(const std::array<TPresetStep, N>& a,
                                              const std::array<TPresetStep, M>& b) {
    std::array<TPresetStep, N + M> joined{};
    for (std::size_t i = 0; i < N; ++i) {
        joined[i] = a[i];
    }
    for (std::size_t i = 0; i < M; ++i) {
        joined[N + i] = b[i];
    }
    return joined;
}

// Click-through goes off together with the ghost button's caption being reset, so the button and
// the box agree afterwards.
constexpr std::array<TPresetStep, 18> kDefaultOnly{{
    {"PanelBG", A::Colour, 0x303030},
    {"PanelBorder", A::Colour, 0xC0C0C0},
    {"PanelFont", A::Colour, 0xFFFFFF},
    {"PanelShadow", A::Colour, 0x000000},
    {"PanelCombined", A::Colour, 0x00FFFF},
    {"PanelDL", A::Colour, 0x008000},
    {"PanelDLAvg", A::Colour, 0x00FF00},
    {"PanelUL", A::Colour, 0x000080},
    {"PanelULAvg", A::Colour, 0x0000FF},
    {"PanelSeparate", A::Colour, 0x000000},
    {"cbClickThrough", A::State, kOff},
    {"cbBold", A::State, kOff},
    {"AlwaysOnTop", A::State, kOn},
    {"FontSize", A::Value, 12},
    {"FontName", A::Font, 0, "Tahoma"},
    {"mode1", A::DrawMode, 1},
    {"cbShadow", A::State, kGrey},
    {"btPresetGhost", A::Caption, 0, kGhostCaption},
}};

// The arguments are plain integers in the order of the parameters of Shared, so two swapped ones
// would still compile.
constexpr auto kDefault = Join(Shared(30, kOn, 1, 0, kOff, kOff, kOn, kOff, kOn), kDefaultOnly);
constexpr auto kNice = Join(Shared(50, kOff, 2, 8, kOn, kOn, kOff, kOn, kOn),
                            std::array<TPresetStep, 1>{{{"cbShadow", A::State, kOn}}});
// Differs from kNice in two values: no border lines, and a greyed font box.
constexpr auto kMinimal = Join(Shared(50, kOff, 2, 8, kOn, kOn, kOff, kOff, kGrey),
                               std::array<TPresetStep, 1>{{{"cbShadow", A::State, kOn}}});

// Sets no transparency; applying the steps raises a value under 20 to the click-through floor.
constexpr std::array<TPresetStep, 6> kGhost{{
    {"cbClickThrough", A::State, kOn},
    {"cbBG", A::State, kOff},
    {"AlwaysOnTop", A::State, kOn},
    {"HideCaption", A::State, kOn},
    {"HideBorder", A::State, kOn},
    {"btPresetGhost", A::Caption, 0, kUnghostCaption},
}};

// AlwaysOnTop, HideCaption and HideBorder stay as they are. The caller sets the transparency to 0.
constexpr std::array<TPresetStep, 3> kUnghost{{
    {"cbClickThrough", A::State, kOff},
    {"cbBG", A::State, kOn},
    {"btPresetGhost", A::Caption, 0, kGhostCaption},
}};

} // namespace

std::span<const TPresetStep> PresetDefault() {
    return kDefault;
}
std::span<const TPresetStep> PresetNice() {
    return kNice;
}
std::span<const TPresetStep> PresetMinimal() {
    return kMinimal;
}
std::span<const TPresetStep> PresetGhost() {
    return kGhost;
}
std::span<const TPresetStep> PresetUnghost() {
    return kUnghost;
}

} // namespace brennix
