/*
 * Checks the functions that turn tray menu entries into what a D-Bus menu host is given.
 * MenuMnemonic rewrites a caption's key marker, MenuItemProperties builds an entry's property
 * list, CompareMenus tells how much of a menu has changed, and MenuItemId and MenuEntryIndex map
 * between positions and ids. No bus or loop is needed: each check compares a returned value.
 */
#include "platform/dbus/DBusMenuModel.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

TEST(MenuMnemonic, TheKeyLetterIsMarkedTheWayTheExportedMenuMarksIt) {
    struct Case {
        const char* caption;
        const char* label;
    };
    // Only the first single & becomes the _ marker and a later one is dropped, so "&Up && &Down"
    // gives "_Up & Down". A doubled & is a literal one, a caption's own underscore is doubled so
    // that it does not read as a marker, and a & with no letter after it stays.
    const Case cases[] = {{"&Hide", "_Hide"},
                          {"S&how", "S_how"},
                          {"E&xit            Alt / Ctrl + X", "E_xit            Alt / Ctrl + X"},
                          {"--- Brennix v1.5 ---", "--- Brennix v1.5 ---"},
                          {"Up && Down", "Up & Down"},
                          {"&Up && &Down", "_Up & Down"},
                          {"snake_case &name", "snake__case _name"},
                          {"trailing &", "trailing &"},
                          {"", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(MenuMnemonic(c.caption), c.label) << c.caption;
    }
}

TEST(MenuItemProperties, SeparatorsLabelsCheckMarksAndGreying) {
    EXPECT_EQ(MenuItemProperties({""}), (TMenuProperties{{"type", std::string("separator")}}));
    EXPECT_EQ(MenuItemProperties({"&Options"}),
              (TMenuProperties{{"label", std::string("_Options")}, {"enabled", true}}));
    EXPECT_EQ(MenuItemProperties({"&History", false, false, false}),
              (TMenuProperties{{"label", std::string("_History")}, {"enabled", false}}));
    EXPECT_EQ(MenuItemProperties({"&Always on Top", true, true}),
              (TMenuProperties{{"label", std::string("_Always on Top")},
                               {"enabled", true},
                               {"toggle-type", std::string("checkmark")},
                               {"toggle-state", 1}}));
    // back() relies on the order of the list: toggle-state is the last property of a checkable
    // entry.
    EXPECT_EQ(MenuItemProperties({"&Ignore Mouse", true, false}).back(),
              (TMenuProperty{"toggle-state", 0}));
}

// The host keeps its items while the separators stay where they were; anything else is a
// new layout.
TEST(CompareMenus, InPlaceWhileTheSeparatorsStay) {
    const std::vector<TrayMenuEntry> menu = {{"Title"},
                                             {""},
                                             {"&Hide"},
                                             {"&Always on Top", true, true},
                                             {"&History", false, false, false}};
    auto renamed = menu;
    renamed[2].caption = "S&how";
    auto unchecked = menu;
    unchecked[3].checked = false;
    auto longer = menu;
    longer.insert(longer.begin() + 1, TrayMenuEntry{"&Options"});
    auto moved = menu;
    // The count of entries and of separators stays the same; only the separator's place goes from
    // 1 to 2, which is enough for a new layout.
    moved[1].caption = "&Options";
    moved[2].caption = "";
    EXPECT_EQ(CompareMenus(menu, menu), TMenuChange::None);
    EXPECT_EQ(CompareMenus(menu, renamed), TMenuChange::Properties);
    EXPECT_EQ(CompareMenus(menu, unchecked), TMenuChange::Properties);
    EXPECT_EQ(CompareMenus(menu, longer), TMenuChange::Layout);
    EXPECT_EQ(CompareMenus(menu, moved), TMenuChange::Layout);
    EXPECT_EQ(CompareMenus({}, menu), TMenuChange::Layout);
}

TEST(MenuItemId, EntriesAreNumberedFromOneTheRootIsZero) {
    EXPECT_EQ(MenuItemId(0), 1);
    EXPECT_EQ(MenuEntryIndex(1, 3), 0);
    EXPECT_EQ(MenuEntryIndex(3, 3), 2);
    // With 3 entries the valid ids are 1 to 3; the root's 0, negative ids and 4 all give -1.
    EXPECT_EQ(MenuEntryIndex(4, 3), -1);
    EXPECT_EQ(MenuEntryIndex(0, 3), -1);
    EXPECT_EQ(MenuEntryIndex(-2, 3), -1);
}

} // namespace
