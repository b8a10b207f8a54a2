/*
 * Pins the popup menu's item order, names and captions, and the rule that ties check marks to
 * settings. The first test flattens MenuItems into one text, so a moved, added or renamed item
 * shows up as a difference in that text. The second asks MenuChecked about single toggle commands
 * and then about the whole menu.
 */
#include "window/MenuModel.h"

#include <gtest/gtest.h>
#include <string>

using namespace brennix;

namespace {

TEST(MenuModel, ItemsInMenuOrderWithTheirExactCaptions) {
    std::string menu;
    for (const auto& item : MenuItems()) {
        menu += std::string(item.name) + "=" +
                (item.caption.empty() ? std::string("-") : std::string(item.caption)) + "\n";
    }
    EXPECT_EQ(menu, "mTitle=--- Brennix v1.5 --- 9. may 2017 ---\n"
                    "mOptions=&Options (O / DoubleClick)\n"
                    "mHistory=&Traffic History...\n"
                    "N1=-\n"
                    "mResetGraph=&Reset Graph\n"
                    "mSmoothPeaks=&Smooth Peaks      Ctrl+P\n"
                    "N3=-\n"
                    "mHide=&Hide\n"
                    "HideTitleBorder1=Toggle &Border      Space\n"
                    "N2=-\n"
                    "mAlwaysonTop=&Always on Top\n"
                    "mHideonMouseOver=Hide on &MouseOver\n"
                    "mIgnoreMouse=&Ignore Mouse\n"
                    "xy1=-\n"
                    "mClose=E&xit            Alt / Ctrl + X\n");
}

TEST(MenuModel, CheckMarksFollowTheSettings) {
    struct Case {
        MenuCommand command;
        bool TSettingsFields::*field;
    };
    const Case cases[] = {{MenuCommand::ToggleOnTop, &TSettingsFields::bOnTop},
                          {MenuCommand::ToggleHideOnMouseOver, &TSettingsFields::bHideOnMouseOver},
                          {MenuCommand::ToggleIgnoreMouse, &TSettingsFields::bClickThrough}};
    for (const auto& c : cases) {
        for (const bool on : {false, true}) {
            TSettingsFields s;
            // The other two flags get the opposite value, so a command that reads the wrong field
            // gives the wrong answer.
            s.bOnTop = s.bHideOnMouseOver = s.bClickThrough = !on;
            s.*c.field = on;
            EXPECT_EQ(MenuChecked(c.command, s), on);
        }
    }
    TSettingsFields all;
    all.bOnTop = all.bHideOnMouseOver = all.bClickThrough = true;
    for (const auto& item : MenuItems()) {
        // With the three flags on, an item must be checked exactly when it is checkable. A
        // checkable item that MenuChecked does not handle fails here, as does a checked one not
        // marked checkable.
        EXPECT_EQ(MenuChecked(item.command, all), item.checkable) << item.name;
    }
}

} // namespace
