#include "options/OptionsWithoutWindow.h"
#include "FakeMonitor.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

// The menu's toggles on a shell without an options window: each click flips the setting the
// monitor has now and applies it as the window's box would, window style included.
TEST(OptionsWithoutWindow, AClickFlipsTheMonitorsSettingAndAppliesIt) {
    struct Case {
        const char* box;
        bool TSettingsFields::*field;
    };
    for (const Case c : {Case{"AlwaysOnTop", &TSettingsFields::bOnTop},
                         Case{"HideBorder", &TSettingsFields::bHideBorder},
                         Case{"cbClickThrough", &TSettingsFields::bClickThrough},
                         Case{"HideOnMouseOver", &TSettingsFields::bHideOnMouseOver}}) {
        FakeMonitor monitor;
        brennix::TOptionsWithoutWindow options(monitor);
        EXPECT_FALSE(options.IsShown());
        const bool before = monitor.fields.*c.field;
        options.ClickCheckBox(c.box);
        EXPECT_EQ(monitor.fields.*c.field, !before) << c.box;
        EXPECT_EQ(monitor.Count("SetFormStyle"), 1) << c.box;
        // Changed elsewhere meanwhile (a key, the settings of a preset): the next click starts
        // from the monitor's value, not from the box's last state.
        monitor.fields.*c.field = before;
        options.ClickCheckBox(c.box);
        EXPECT_EQ(monitor.fields.*c.field, !before) << c.box;
    }
}

TEST(OptionsWithoutWindow, TheMenuChecksFollowTheToggle) {
    FakeMonitor monitor;
    brennix::TOptionsWithoutWindow options(monitor);
    monitor.fields.bOnTop = false;
    options.ClickCheckBox("AlwaysOnTop");
    EXPECT_TRUE(monitor.menuOnTop);
    options.ClickCheckBox("AlwaysOnTop");
    EXPECT_FALSE(monitor.menuOnTop);
}

} // namespace
