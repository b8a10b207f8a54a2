/*
 * Keeps the menu as one constant table, finds positions in it by item name and derives check marks
 * from the settings. No state is held here: the marks are worked out afresh from the settings
 * passed in.
 */
#include "window/MenuModel.h"

#include "settings/ApplicationTitle.h"

namespace brennix {

// The table is static, so the returned reference stays valid for the whole run. The array size is
// part of the type and has to change with the number of rows.
const std::array<MenuItem, 15>& MenuItems() {
    // The spaces inside the captions line up the shortcut texts.
    static constexpr std::array<MenuItem, 15> items{{
        {"mTitle", kApplicationTitle, MenuCommand::None, false},
        {"mOptions", "&Options (O / DoubleClick)", MenuCommand::ShowOptions, false},
        {"mHistory", "&Traffic History...", MenuCommand::ShowHistory, false},
        {"N1", "", MenuCommand::None, false},
        {"mResetGraph", "&Reset Graph", MenuCommand::ResetGraph, false},
        {"mSmoothPeaks", "&Smooth Peaks      Ctrl+P", MenuCommand::SmoothPeaks, false},
        {"N3", "", MenuCommand::None, false},
        {"mHide", kHideCaption, MenuCommand::ToggleHide, false},
        {"HideTitleBorder1", "Toggle &Border      Space", MenuCommand::ToggleBorder, false},
        {"N2", "", MenuCommand::None, false},
        {"mAlwaysonTop", "&Always on Top", MenuCommand::ToggleOnTop, true},
        {"mHideonMouseOver", "Hide on &MouseOver", MenuCommand::ToggleHideOnMouseOver, true},
        {"mIgnoreMouse", "&Ignore Mouse", MenuCommand::ToggleIgnoreMouse, true},
        {"xy1", "", MenuCommand::None, false},
        {"mClose", "E&xit            Alt / Ctrl + X", MenuCommand::Close, false},
    }};
    return items;
}

// Searches linearly by exact name: "N1" gives 3, an unknown name gives 15, which must not be used
// as an index.
std::size_t MenuItemIndex(std::string_view name) {
    const auto& items = MenuItems();
    std::size_t i = 0;
    while (i < items.size() && items[i].name != name) {
        ++i;
    }
    return i;
}

bool MenuChecked(MenuCommand command, const TSettingsFields& settings) {
    switch (command) {
    case MenuCommand::ToggleOnTop:
        return settings.bOnTop;
    case MenuCommand::ToggleHideOnMouseOver:
        return settings.bHideOnMouseOver;
    case MenuCommand::ToggleIgnoreMouse:
        return settings.bClickThrough;
    // The cases above match the rows marked checkable; a new checkable row without a case here
    // would stay unchecked.
    default:
        return false;
    }
}

} // namespace brennix
