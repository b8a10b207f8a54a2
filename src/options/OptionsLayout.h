#pragma once

#include "settings/Placement.h"

#include <span>
#include <string_view>

namespace brennix {

// What a placed control of the options window is. A `Bound` control takes its kind, caption
// and range from the control table (ControlTable.h); the others are the window's own.
enum class TPlacedKind {
    Bound,
    Group,         // a group box with a bold title
    Label,         // text, left-aligned
    RightLabel,    // text, right-aligned
    CentredLabel,  // text, centred, in the button-shadow colour
    BoldLabel,     // text, centred and bold
    Link,          // the home page address, opened in the browser
    Button,        // a push button
    DefaultButton, // the button Enter and Escape press
    ReadOnly,      // a read-only text box
    AdapterList,   // the list of adapters
    Panel,         // a lowered panel with right-aligned text (the totals)
    CheckBox,      // a check box bound to no setting: the system keeps what it says
};

// Which desktops' options windows show a control.
enum class TPlacedSystems {
    All,
    Windows, // what only Windows has (its start at sign-in by the Run value)
};

// One control of the options window: where it is and what it says. Places are pixels at
// 96 dots per inch within the group named (the window when none is). The table's order is
// the order of creation, so the keyboard's Tab order, and a label's accelerator moves to
// the control after it. A control that lies on another (a group's content, the clear button
// on its panel) comes after that container, which is drawn beneath it.
struct TPlacedControl {
    std::string_view name;
    TPlacedKind kind;
    std::string_view group;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string_view caption = {};
    std::string_view hint = {};
    bool textLeft = false; // a check box with its box on the right of its caption
    TPlacedSystems systems = TPlacedSystems::All;
};

// The options window's client size in pixels at 96 dots per inch.
inline constexpr int kOptionsWidth = 446;
inline constexpr int kOptionsHeight = 480;

// Every control of the options window, containers before their contents.
std::span<const TPlacedControl> OptionsWindowLayout();
const TPlacedControl* FindPlace(std::string_view name);

// A control's place within the window: its group's place added.
WindowBounds WindowPlace(const TPlacedControl& control);
// Whether other controls lie on this kind: a group box or a panel.
bool IsContainer(TPlacedKind kind);
// Whether the options window of the system this is built for shows the control.
bool ShownOnThisSystem(const TPlacedControl& control);

} // namespace brennix
