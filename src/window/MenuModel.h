#pragma once

#include "settings/SettingsFields.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace brennix {

// The monitor window's context menu, in menu order. A shell builds its menu from this and
// sends every choice back as the item's command.
enum class MenuCommand {
    None, // the title and the separators
    ShowOptions,
    ShowHistory,
    ResetGraph,
    SmoothPeaks,
    ToggleHide,
    ToggleBorder,
    ToggleOnTop,
    ToggleHideOnMouseOver,
    ToggleIgnoreMouse,
    Close,
};

struct MenuItem {
    std::string_view name;
    std::string_view caption; // empty for a separator
    MenuCommand command;
    bool checkable;
};

inline constexpr std::string_view kHideCaption = "&Hide";
inline constexpr std::string_view kShowCaption = "S&how";

// The items; the title's caption and mHide's caption are set at run time.
const std::array<MenuItem, 15>& MenuItems();

// The position of the item of that name; the item count when there is none.
std::size_t MenuItemIndex(std::string_view name);

// The check mark an item shows for these settings; false for items without one.
bool MenuChecked(MenuCommand command, const TSettingsFields& settings);

} // namespace brennix
