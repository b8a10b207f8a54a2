/*
 * Checks how a key press and its modifiers become a window command, with new bounds for the arrow
 * keys. Plain arrows move by 1 pixel and Ctrl makes that 24; Shift resizes instead, by 1 or with
 * Ctrl by 5. The result is then held within the screen or the monitor that was passed in.
 * MapKeyDown gets the old bounds and returns the new ones, so each case stands alone and no window
 * is needed.
 */
#include "window/KeyDownCommands.h"
#include "window/KeyChord.h"
#include "window/VirtualKeys.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

constexpr ScreenSize kScreen{1920, 1080};
constexpr unsigned kShiftCtrl = kShift | kCtrl;

TEST(KeyDown, ArrowKeysMoveAndResizeWithinTheScreen) {
    struct Case {
        const char* name;
        int key;
        unsigned modifiers;
        WindowBounds before;
        WindowBounds after;
    };
    const WindowBounds w{100, 100, 160, 67};
    // The limits depend on the size after the key has acted. A window 67 high may go down to 1080
    // - 67 = 1013; growing it there by 5 makes it 72 high, so its top moves up to 1080 - 72 =
    // 1008. Growth ends at the screen plus 2: a width of 1920 + 5 is cut to 1922 and the left edge
    // goes to 1920 - 1922 = -2.
    const Case cases[] = {
        {"Up moves up 1", kVkUp, 0, w, {100, 99, 160, 67}},
        {"Ctrl+Up moves up 24", kVkUp, kCtrl, w, {100, 76, 160, 67}},
        {"Ctrl+Up at top 10 ends at 0", kVkUp, kCtrl, {100, 10, 160, 67}, {100, 0, 160, 67}},
        {"Up at top 0 does nothing", kVkUp, 0, {100, 0, 160, 67}, {100, 0, 160, 67}},
        {"Up above the screen comes back to 0", kVkUp, 0, {100, -3, 160, 67}, {100, 0, 160, 67}},
        {"Shift+Up shrinks by 1", kVkUp, kShift, w, {100, 100, 160, 66}},
        {"Shift+Ctrl+Up shrinks by 5", kVkUp, kShiftCtrl, w, {100, 100, 160, 62}},
        {"Shift+Up above the screen also comes back",
         kVkUp,
         kShift,
         {0, -2, 160, 67},
         {0, 0, 160, 66}},
        {"Alt+Up behaves as Up", kVkUp, kAlt, w, {100, 99, 160, 67}},
        {"Down moves down 1", kVkDown, 0, w, {100, 101, 160, 67}},
        {"Ctrl+Down stops at the bottom",
         kVkDown,
         kCtrl,
         {100, 1000, 160, 67},
         {100, 1013, 160, 67}},
        {"Down at the bottom does nothing", kVkDown, 0, {100, 1013, 160, 67}, {100, 1013, 160, 67}},
        {"Shift+Down grows by 1", kVkDown, kShift, w, {100, 100, 160, 68}},
        {"Shift+Ctrl+Down at the bottom grows and moves up",
         kVkDown,
         kShiftCtrl,
         {100, 1013, 160, 67},
         {100, 1008, 160, 72}},
        {"Left moves left 1", kVkLeft, 0, w, {99, 100, 160, 67}},
        {"Ctrl+Left at 10 ends at 0", kVkLeft, kCtrl, {10, 100, 160, 67}, {0, 100, 160, 67}},
        {"Shift+Ctrl+Left on 8 pixels stays 8",
         kVkLeft,
         kShiftCtrl,
         {100, 100, 8, 67},
         {100, 100, 8, 67}},
        {"Shift+Left shrinks by 1", kVkLeft, kShift, w, {100, 100, 159, 67}},
        {"Right moves right 1", kVkRight, 0, w, {101, 100, 160, 67}},
        {"Ctrl+Right stops at the right edge",
         kVkRight,
         kCtrl,
         {1750, 100, 160, 67},
         {1760, 100, 160, 67}},
        {"Shift+Ctrl+Right grows by 5", kVkRight, kShiftCtrl, w, {100, 100, 165, 67}},
        {"growth stops at the screen + 2",
         kVkRight,
         kShiftCtrl,
         {0, 0, 1920, 67},
         {-2, 0, 1922, 67}},
        {"Shift+Ctrl+Down on a full-height window",
         kVkDown,
         kShiftCtrl,
         {0, 0, 160, 1081},
         {0, -2, 160, 1082}},
    };
    for (const auto& c : cases) {
        const auto result = MapKeyDown(c.key, c.modifiers, c.before, kScreen);
        // An arrow key yields SetBounds even when the bounds come out unchanged, as at the top
        // edge, so a caller can't take the command as proof of a move.
        EXPECT_EQ(result.command, KeyDownCommand::SetBounds) << c.name;
        EXPECT_EQ(result.bounds, c.after) << c.name;
    }
}

TEST(KeyDown, SpaceTogglesTheBorderAndOtherKeysDoNothing) {
    const WindowBounds w{100, 100, 160, 67};
    // Space has the same meaning under each of these modifiers, unlike the arrows, where the
    // modifiers choose between moving and resizing.
    for (const unsigned modifiers :
         {0u, unsigned{kShift}, unsigned{kCtrl}, unsigned{kAlt}, kShiftCtrl}) {
        EXPECT_EQ(MapKeyDown(kVkSpace, modifiers, w, kScreen).command,
                  KeyDownCommand::ToggleBorder);
    }
    for (const int key : {int{'X'}, int{'P'}, 0x21, 0x29, 0}) {
        EXPECT_EQ(MapKeyDown(key, kCtrl, w, kScreen).command, KeyDownCommand::None) << key;
    }
}

// On the second of two monitors the keys keep the window on that monitor, as they keep it on
// the one screen.
TEST(KeyDown, TheKeysLimitsAreThoseOfTheMonitorThatHoldsTheWindow) {
    // This monitor covers x from 1280 to 2560. A window 160 wide can therefore go no further right
    // than 2560 - 160 = 2400, and Left stops at 1280 and not at 0, which would carry it onto the
    // neighbouring monitor. The width limit is 1280 + 2 = 1282, which puts the left edge at 2560 -
    // 1282 = 1278.
    constexpr MonitorArea right{1280, 0, 1280, 800};
    struct Case {
        const char* name;
        int key;
        unsigned modifiers;
        WindowBounds before;
        WindowBounds after;
    };
    const Case cases[] = {
        {"Right moves by 1", kVkRight, 0, {1974, 300, 160, 67}, {1975, 300, 160, 67}},
        {"Left moves by 1", kVkLeft, 0, {1974, 300, 160, 67}, {1973, 300, 160, 67}},
        {"Ctrl+Right stops at the right edge",
         kVkRight,
         kCtrl,
         {2390, 300, 160, 67},
         {2400, 300, 160, 67}},
        {"Ctrl+Left stops at the monitor's left edge",
         kVkLeft,
         kCtrl,
         {1290, 300, 160, 67},
         {1280, 300, 160, 67}},
        {"Left at the monitor's edge does nothing",
         kVkLeft,
         0,
         {1280, 300, 160, 67},
         {1280, 300, 160, 67}},
        {"Shift+Right grows at most to the monitor + 2",
         kVkRight,
         kShiftCtrl,
         {1280, 300, 1280, 67},
         {1280 - 2, 300, 1282, 67}},
    };
    for (const Case& c : cases) {
        const auto result = MapKeyDown(c.key, c.modifiers, c.before, right);
        EXPECT_EQ(result.command, KeyDownCommand::SetBounds) << c.name;
        EXPECT_EQ(result.bounds, c.after) << c.name;
    }
}

} // namespace
