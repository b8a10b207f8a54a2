/*
 * Ties the options window's controls, by name, to the settings fields they edit, with the range or
 * list entries each one allows. Code that needs a control walks the whole table or looks up one
 * row by name. The two number helpers serve the lists, whose entries are kept as text: NumberOf
 * reads an entry strictly, and NearestEntry uses it to find the entry that fits a stored value
 * best.
 */
#include "options/ControlTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace brennix {

namespace {

using F = TSettingsFields;
using K = TControlKind;
using E = TControlEvent;

// These lists must stay in ascending order. NearestEntry keeps the first of two equally near
// entries, which is the lower one only because of that order: 625 lies 125 from both "500" and
// "750" and gives "500".
constexpr std::array<std::string_view, 10> kIntervals{"250",  "500",  "750",   "1000",  "1500",
                                                      "2000", "5000", "10000", "30000", "60000"};
constexpr std::array<std::string_view, 5> kAverageWidths{"3", "6", "9", "12", "15"};
constexpr std::array<std::string_view, 21> kGridUnits{
    "1",  "2",   "3",   "4",   "5",    "6",    "8",    "10",    "15",    "20",   "25",
    "50", "100", "250", "500", "1000", "2500", "5000", "10000", "20000", "50000"};

// After the event come low, high, step and entries, so a list row spells out 0, 0, 1 just to reach
// its entries. Names are the keys for FindControl and for the map in TMemoryControls, so each must
// occur once: FindControl would return only the first of two. The three mode rows share the field
// `drawmode` and differ in `low`, the value each button stands for. The entries are views of the
// arrays above, which therefore have to live as long as the table.
const std::array kRows{
    // interface to monitor
    TControlRow{"UpdateInterval", K::List, "", {}, E::Apply, 0, 0, 1, kIntervals},
    // layout
    TControlRow{"PanelDL", K::Swatch, "", &F::ColDL, E::Colour},
    TControlRow{"cbDL", K::Check, "Download", &F::bDL, E::Apply},
    TControlRow{"cbUL", K::Check, "Upload", &F::bUL, E::Apply},
    TControlRow{"PanelUL", K::Swatch, "", &F::ColUL, E::Colour},
    TControlRow{"PanelDLAvg", K::Swatch, "", &F::ColDLAvg, E::Colour},
    TControlRow{"cbDLAvg", K::Check, "Download-Average", &F::bDLAvg, E::Apply},
    TControlRow{"cbULAvg", K::Check, "Upload Average", &F::bULAvg, E::Apply},
    TControlRow{"PanelULAvg", K::Swatch, "", &F::ColULAvg, E::Colour},
    TControlRow{"PanelBG", K::Swatch, "", &F::ColBG, E::Colour},
    TControlRow{"cbBG", K::Check, "Background", &F::bBG, E::ApplyStyle},
    TControlRow{"PanelCombined", K::Swatch, "", &F::ColComb, E::Colour},
    TControlRow{"PanelBorder", K::Swatch, "", &F::ColBorder, E::Colour},
    TControlRow{"cbBorderLines", K::Triple, "Border Lines (*)", &F::iBorderLines, E::Apply},
    TControlRow{"cbGridUnits", K::Check, "Grid-Unit Lines", &F::bGridunits, E::Apply},
    TControlRow{"PanelGrid", K::Swatch, "", &F::ColGrid, E::Colour},
    TControlRow{"PanelShadow", K::Swatch, "", &F::ColShadow, E::Colour},
    TControlRow{"cbShadow", K::Triple, "Label-Shadow (*)", &F::ShadowMode, E::Apply},
    TControlRow{"cbSeparate", K::Check, "Separate Values", &F::bSeparate, E::Apply},
    TControlRow{"PanelSeparate", K::Swatch, "", &F::ColSeparate, E::Colour},
    TControlRow{"PanelFont", K::Swatch, "", &F::ColFont, E::Colour},
    TControlRow{"cbFont", K::Triple, "Values (*)", &F::iFontState, E::Apply},
    TControlRow{"PixelWidth", K::Number, "", &F::PixelWidth, E::Apply, 1, 6},
    TControlRow{"cbfancy", K::Triple, "Shaded G&raph (*)", &F::iFancyState, E::Apply},
    TControlRow{"LevelWidth", K::Number, "", &F::LevelWidth, E::Apply, 0, 64, 2},
    TControlRow{"cbValuesInColor", K::Check, "Values in Color", &F::bValuesInColor, E::Apply},
    TControlRow{"filledgraph", K::Check, "&Fill Graph", &F::bFilledGraph, E::Apply},
    TControlRow{"AverageDistance", K::List, "", &F::avg_value, E::Apply, 0, 0, 1, kAverageWidths},
    TControlRow{"cbAverage", K::Check, "Smooth &Values", &F::bAverage, E::Apply},
    TControlRow{"GridUnit", K::List, "", &F::gridunit, E::Apply, 0, 0, 1, kGridUnits},
    TControlRow{"cbScaleEqually", K::Check, "Scale gaphs equally", &F::bScaleEqually, E::Apply},
    // window options
    TControlRow{"HideCaption", K::Check, "&Hide Caption", &F::bHideCaption, E::ApplyStyle},
    TControlRow{"HideBorder", K::Check, "&Hide Border", &F::bHideBorder, E::ApplyStyle},
    TControlRow{"HideOnMouseOver", K::Check, "Hide on MouseOver", &F::bHideOnMouseOver,
                E::ApplyStyle},
    TControlRow{"AlwaysOnTop", K::Check, "&Always On Top", &F::bOnTop, E::ApplyStyle},
    TControlRow{"ShowInTaskbar", K::Check, "Show in Taskbar", &F::bShowInTaskbar, E::ApplyStyle},
    TControlRow{"cbClickThrough", K::Check, "&Ignore Mouse", &F::bClickThrough, E::ApplyStyle},
    TControlRow{"ShowInAltTab", K::Check, "Show in Alt+Tab", &F::bShowInaltTab, E::ApplyStyle},
    TControlRow{"linkedwindow", K::Text, "", &F::LinkedWindow, E::Apply},
    TControlRow{"tpCount", K::Track, "", &F::tpCount, E::ApplyStyle, 0, 100, 10},
    // draw mode
    TControlRow{"mode1", K::Radio, "single graph", &F::drawmode, E::Apply, 1},
    TControlRow{"mode0", K::Radio, "twin graph", &F::drawmode, E::Apply, 0},
    TControlRow{"mode2", K::Radio, "twin graph 2", &F::drawmode, E::Apply, 2},
    // font
    TControlRow{"FontName", K::FontButton, "", &F::FontName, E::Font},
    TControlRow{"cbBold", K::Check, "Bold", &F::bBold, E::Apply},
    TControlRow{"FontSize", K::Number, "", &F::FontSize, E::Apply, 8, 32},
};

} // namespace

// The span looks into the table itself, so it stays valid while the program runs and nothing is
// copied.
std::span<const TControlRow> OptionControlRows() {
    return kRows;
}

// The name must match exactly, case included; an unknown name gives null, which callers have to
// check.
const TControlRow* FindControl(std::string_view name) {
    const auto* row =
        std::find_if(kRows.begin(), kRows.end(), [name](const auto& r) { return r.name == name; });
    return row == kRows.end() ? nullptr : &*row;
}

std::string_view NearestEntry(std::span<const std::string_view> entries, std::int64_t value) {
    std::string_view nearest;
    std::int64_t best = 0;
    for (const auto entry : entries) {
        const auto number = NumberOf(entry);
        // An entry that isn't a plain number is passed over; if no entry is one, the result is
        // empty, as for an empty list.
        if (!number) {
            continue;
        }
        // `value` has 64 bits, so the subtraction is done in 64 bits and can't overflow for any
        // value that fits a 32-bit setting.
        const std::int64_t distance = std::abs(*number - value);
        // An empty `nearest` means that no number has been seen yet. That is unambiguous because
        // NumberOf refuses empty text, and it is needed because `best` starts at 0, which no
        // distance could beat.
        if (nearest.empty() || distance < best) {
            nearest = entry;
            best = distance;
        }
    }
    return nearest;
}

std::optional<std::int32_t> NumberOf(std::string_view text) {
    std::int32_t number = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    // The whole text must be used up, so "500ms" gives nothing and not 500. std::from_chars takes
    // a minus sign but no leading blank or plus sign, and it reports a number beyond 32 bits, such
    // as "2147483648", as an error, which also gives nothing.
    if (text.empty() || result.ec != std::errc{} || result.ptr != end) {
        return std::nullopt;
    }
    return number;
}

} // namespace brennix
