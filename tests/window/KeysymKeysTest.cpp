/*
 * Checks the translation of X keysyms into the key codes the window commands use. Both cases of a
 * letter give the upper-case code, and the left and right variants of Shift, Control and Alt give
 * one shared code. A keysym that belongs to no command gives a pair of zeros, so callers can tell
 * it from a real key.
 */
#include "window/KeysymKeys.h"
#include "window/VirtualKeys.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

TEST(KeysymKeys, TheCommandsKeysFromTheXKeyboard) {
    struct Case {
        const char* what;
        std::uint32_t keysym;
        KeyOfKeysym expected;
    };
    const Case cases[] = {
        {"o", 'o', {'O', 'O'}},
        {"O with Shift is the same key", 'O', {'O', 'O'}},
        {"x", 'x', {'X', 'X'}},
        {"0", '0', {'0', '0'}},
        {"Space", ' ', {kVkSpace, kVkSpace}},
        {"Left", 0xff51, {kVkLeft, kVkLeft}},
        {"Up", 0xff52, {kVkUp, kVkUp}},
        {"Right", 0xff53, {kVkRight, kVkRight}},
        {"Down", 0xff54, {kVkDown, kVkDown}},
        {"Shift_L", 0xffe1, {0x10, 0x10}},
        {"Shift_R", 0xffe2, {0x10, 0x10}},
        {"Control_L", 0xffe3, {0x11, 0x11}},
        {"Control_R", 0xffe4, {0x11, 0x11}},
        {"Alt_L", 0xffe9, {0x12, 0x12}},
        {"Alt_R", 0xffea, {0x12, 0x12}},
        {"F1: not a command's", 0xffbe, {0, 0}},
        {"a letter beyond ASCII", 0xe9, {0, 0}},
        {"no symbol", 0, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandKeyOfKeysym(c.keysym), c.expected) << c.what;
    }
}

} // namespace
