/*
 * Holds the options window's layout as one constant table and answers questions about it: the
 * whole table, one row by name, a row's position in the window, and whether this build shows a
 * row. A row inside a group box gives its position relative to that group, and WindowPlace turns
 * it into window coordinates by looking the group up in the same table. Nothing here changes at
 * run time, so the functions keep no state and can be called in any order.
 */
#include "options/OptionsLayout.h"

#include <algorithm>
#include <array>

namespace brennix {

namespace {

using P = TPlacedKind;
using C = TPlacedControl;

// Each group name serves twice: as the name of the group's own row and as the group field of the
// rows inside it. WindowPlace joins the two by exact text, so a name that matched no row would
// leave those controls unshifted, near the window's top left corner.
constexpr std::string_view kInterface = "GroupInterface";
constexpr std::string_view kLayout = "GroupLayout";
constexpr std::string_view kWindow = "GroupWindow";
constexpr std::string_view kMode = "GroupDrawMode";
constexpr std::string_view kFont = "GroupFont";

// A swatch's size; the table gives it once here.
constexpr int kSwatchW = 19;
// Also the height of the check boxes beside the swatches. The swatch rows start 15 pixels apart
// (19, 34, 49 and on to 94), which leaves 2 pixels between one swatch and the next.
constexpr int kSwatchH = 13;

// Trailing fields left out take TPlacedControl's defaults; cbStartWithWindows spells out an empty
// hint and textLeft only to reach the systems field. The array's length is deduced, so a new row
// needs no count. In the layout group, left swatches end at 29 (10 + 19) and their check boxes
// start at 33. The right column mirrors this: its check boxes end at 290 (cbUL 235 + 55, cbULAvg
// 191 + 99), 6 before the swatches at 296. Changing a width there therefore means changing x as
// well.
const std::array kLayoutTable{
    // the top line
    C{"lVersionInfo", P::CentredLabel, {}, 41, 0, 178, 13},
    C{"Label19", P::Link, {}, 223, 0, 215, 13},
    // interface to monitor
    C{kInterface, P::Group, {}, 7, 13, 431, 61, "interface to monitor"},
    C{"Adapter", P::AdapterList, kInterface, 7, 15, 401, 20},
    C{"Button3", P::Button, kInterface, 410, 15, 14, 19, "r",
      "reload network interfaces and reset \"Monitored Session\""},
    C{"UpdateInterval", P::Bound, kInterface, 7, 36, 60, 20, {}, "Update-Interval in ms"},
    C{"Label8", P::Label, kInterface, 78, 38, 12, 13, "IP"},
    C{"lbIPAddress", P::ReadOnly, kInterface, 91, 36, 80, 19, "---"},
    C{"Label10", P::Label, kInterface, 176, 38, 24, 13, "MAC"},
    C{"lbMACAddress", P::ReadOnly, kInterface, 201, 36, 90, 19, "---"},
    C{"Label14", P::Label, kInterface, 294, 38, 33, 13, "ext. IP"},
    C{"lblExtIP", P::ReadOnly, kInterface, 327, 36, 80, 19, "---"},
    C{"Button9", P::Button, kInterface, 410, 36, 14, 19, "r"},
    // layout
    C{kLayout, P::Group, {}, 7, 78, 327, 209, "layout"},
    C{"PanelDL", P::Bound, kLayout, 10, 19, kSwatchW, kSwatchH},
    C{"cbDL", P::Bound, kLayout, 33, 19, 69, 13},
    C{"cbUL", P::Bound, kLayout, 235, 19, 55, 13, {}, {}, true},
    C{"PanelUL", P::Bound, kLayout, 296, 19, kSwatchW, kSwatchH},
    C{"PanelDLAvg", P::Bound, kLayout, 10, 34, kSwatchW, kSwatchH},
    C{"cbDLAvg", P::Bound, kLayout, 33, 34, 111, 13},
    C{"cbULAvg", P::Bound, kLayout, 191, 34, 99, 13, {}, {}, true},
    C{"PanelULAvg", P::Bound, kLayout, 296, 34, kSwatchW, kSwatchH},
    C{"PanelBG", P::Bound, kLayout, 10, 49, kSwatchW, kSwatchH},
    C{"cbBG", P::Bound, kLayout, 33, 49, 84, 13},
    C{"Label4", P::Label, kLayout, 224, 49, 66, 13, "Combined"},
    C{"PanelCombined", P::Bound, kLayout, 296, 49, kSwatchW, kSwatchH},
    C{"PanelBorder", P::Bound, kLayout, 10, 64, kSwatchW, kSwatchH},
    C{"cbBorderLines", P::Bound, kLayout, 33, 64, 97, 13},
    C{"cbGridUnits", P::Bound, kLayout, 200, 64, 90, 13, {}, {}, true},
    C{"PanelGrid", P::Bound, kLayout, 296, 64, kSwatchW, kSwatchH},
    C{"PanelShadow", P::Bound, kLayout, 10, 79, kSwatchW, kSwatchH},
    C{"cbShadow", P::Bound, kLayout, 33, 79, 101, 13},
    C{"cbSeparate", P::Bound, kLayout, 190, 79, 100, 13, {}, {}, true},
    C{"PanelSeparate", P::Bound, kLayout, 296, 79, kSwatchW, kSwatchH},
    C{"PanelFont", P::Bound, kLayout, 10, 94, kSwatchW, kSwatchH},
    C{"cbFont", P::Bound, kLayout, 33, 94, 69, 13},
    C{"Label12", P::Label, kLayout, 108, 97, 70, 13, "(*) triple-state"},
    C{"Label9", P::RightLabel, kLayout, 180, 106, 89, 13, "Pixels per Interval"},
    C{"PixelWidth", P::Bound, kLayout, 273, 103, 42, 22},
    C{"cbfancy", P::Bound, kLayout, 10, 114, 105, 13},
    C{"Label5", P::RightLabel, kLayout, 170, 132, 99, 13, "&Level-Meter width"},
    C{"LevelWidth", P::Bound, kLayout, 273, 129, 42, 22},
    C{"cbValuesInColor", P::Bound, kLayout, 10, 132, 95, 13},
    C{"filledgraph", P::Bound, kLayout, 10, 150, 65, 13},
    C{"Label7", P::RightLabel, kLayout, 170, 157, 85, 13, "Avera&ge-width"},
    C{"AverageDistance", P::Bound, kLayout, 259, 154, 56, 20},
    C{"cbAverage", P::Bound, kLayout, 10, 167, 95, 13},
    C{"Label1", P::RightLabel, kLayout, 170, 180, 85, 13, "&Grid Units min"},
    C{"GridUnit", P::Bound, kLayout, 259, 177, 56, 20},
    C{"cbScaleEqually", P::Bound, kLayout, 10, 184, 116, 13},
    // window options
    C{kWindow, P::Group, {}, 7, 291, 327, 111, "window options"},
    C{"HideCaption", P::Bound, kWindow, 10, 14, 93, 17},
    C{"HideBorder", P::Bound, kWindow, 106, 14, 101, 17},
    C{"HideOnMouseOver", P::Bound, kWindow, 208, 14, 117, 17},
    C{"AlwaysOnTop", P::Bound, kWindow, 10, 31, 96, 17},
    C{"ShowInTaskbar", P::Bound, kWindow, 106, 31, 104, 17},
    C{"cbClickThrough", P::Bound, kWindow, 10, 48, 94, 17},
    C{"ShowInAltTab", P::Bound, kWindow, 106, 48, 103, 17},
    C{"Label11", P::Label, kWindow, 215, 32, 105, 13, "force this style for:"},
    C{"linkedwindow", P::Bound, kWindow, 214, 46, 106, 20},
    C{"Label2", P::Label, kWindow, 5, 67, 72, 13, "Transparenc&y"},
    C{"lbTpCount", P::Label, kWindow, 81, 67, 30, 13, "0%"},
    C{"tpCount", P::Bound, kWindow, 5, 80, 318, 22},
    // the buttons of the right edge
    C{"Button1", P::DefaultButton, {}, 340, 84, 98, 20, "&Close Options"},
    C{"Button5", P::Button, {}, 340, 104, 98, 20, "E&xit Brennix"},
    C{"Button4", P::Button, {}, 340, 124, 98, 20, "&Hide monitor"},
    // draw mode
    C{kMode, P::Group, {}, 340, 147, 98, 72, "draw mode"},
    C{"mode1", P::Bound, kMode, 8, 17, 85, 16},
    C{"mode0", P::Bound, kMode, 8, 33, 85, 16},
    C{"mode2", P::Bound, kMode, 8, 51, 85, 16},
    // font
    C{kFont, P::Group, {}, 340, 221, 98, 66, "font"},
    C{"FontName", P::Bound, kFont, 7, 15, 82, 20},
    C{"cbBold", P::Bound, kFont, 7, 42, 41, 15},
    C{"FontSize", P::Bound, kFont, 49, 39, 40, 22},
    // clear graph and presets
    C{"Label3", P::BoldLabel, {}, 340, 294, 98, 13, "clear graph"},
    C{"Button6", P::Button, {}, 340, 311, 45, 20, "a&ll"},
    C{"Button7", P::Button, {}, 393, 311, 45, 20, "&peaks"},
    C{"Label13", P::BoldLabel, {}, 340, 338, 98, 13, "presets"},
    C{"btPresetDefault", P::Button, {}, 340, 355, 45, 20, "&default"},
    C{"btPresetNice", P::Button, {}, 393, 355, 45, 20, "nice"},
    C{"btPresetGhost", P::Button, {}, 340, 381, 45, 20, "&ghost"},
    C{"Button2", P::Button, {}, 393, 381, 45, 20, "minimal"},
    C{"btHistory", P::Button, {}, 340, 406, 98, 20, "&Traffic history..."},
    C{"cbStartWithWindows",
      P::CheckBox,
      {},
      17,
      408,
      150,
      17,
      "Start with Windows",
      {},
      false,
      TPlacedSystems::Windows},
    // the totals; the clear button lies on the last panel, after it as any content after its
    // container
    C{"lbWindowsSession", P::Panel, {}, 7, 430, 431, 14, "WindowsSession:"},
    C{"lbTotal", P::Panel, {}, 7, 444, 431, 14, "Total:"},
    C{"lbSession", P::Panel, {}, 7, 458, 431, 14, "MonitoredSession:"},
    C{"Button10", P::Button, {}, 9, 458, 47, 14, "clear"},
};

} // namespace

// The span looks into the table itself, which lives as long as the program, so callers may keep it
// and own nothing. It includes rows that ShownOnThisSystem rejects; whoever builds the window has
// to ask for each row.
std::span<const TPlacedControl> OptionsWindowLayout() {
    return kLayoutTable;
}

// Gives nullptr for a name that is not in the table, so callers must test the result. A row found
// is returned even when this system does not show it.
const TPlacedControl* FindPlace(std::string_view name) {
    // A linear search with an exact, case-sensitive comparison; if two rows shared a name, the
    // earlier one would win and the later could not be reached by name.
    const auto* place = std::find_if(kLayoutTable.begin(), kLayoutTable.end(),
                                     [name](const C& c) { return c.name == name; });
    return place == kLayoutTable.end() ? nullptr : &*place;
}

// For Adapter, at 7, 15 in a group that lies at 7, 13, the result is 14, 28.
WindowBounds WindowPlace(const TPlacedControl& control) {
    WindowBounds rect{control.x, control.y, control.width, control.height};
    // An empty group means the row already holds window coordinates, as Button10 does although it
    // lies on a panel. One lookup is enough because no group box in the table lies inside another;
    // a nested one would need its own group's offset added too.
    if (const TPlacedControl* group = control.group.empty() ? nullptr : FindPlace(control.group)) {
        rect.left += group->x;
        rect.top += group->y;
    }
    // Only the position has moved; the size is the row's own.
    return rect;
}

// Panels count because Button10 is drawn over lbSession, even though its row names no group. The
// answer depends on the kind alone, so a panel with nothing on it is a container too.
bool IsContainer(TPlacedKind kind) {
    return kind == TPlacedKind::Group || kind == TPlacedKind::Panel;
}

// The system is chosen when the program is built, not while it runs. With the present table only
// cbStartWithWindows differs: it is shown on Windows and left out elsewhere.
bool ShownOnThisSystem(const TPlacedControl& control) {
#ifdef _WIN32
    // Both values are named instead of returning true, so a value added to TPlacedSystems stays
    // hidden here until it is listed.
    return control.systems == TPlacedSystems::All || control.systems == TPlacedSystems::Windows;
#else
    return control.systems == TPlacedSystems::All;
#endif
}

} // namespace brennix
