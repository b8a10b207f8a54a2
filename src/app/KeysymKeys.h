#pragma once

#include <Qt>
#include <cstdint>
#include <xkbcommon/xkbcommon-keysyms.h>

// Qt's key code for a keysym, as far as the monitor's commands know keys: letters (upper
// case, as Qt counts them), digits, Space, the arrows and the modifiers the chord follows.
inline int QtKeyOfKeysym(std::uint32_t keysym) {
    switch (keysym) {
    case XKB_KEY_Left:
        return Qt::Key_Left;
    case XKB_KEY_Up:
        return Qt::Key_Up;
    case XKB_KEY_Right:
        return Qt::Key_Right;
    case XKB_KEY_Down:
        return Qt::Key_Down;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
        return Qt::Key_Shift;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
        return Qt::Key_Control;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
        return Qt::Key_Alt;
    default:
        break;
    }
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) {
        return static_cast<int>(keysym - XKB_KEY_a + 'A');
    }
    if (keysym >= XKB_KEY_space && keysym <= XKB_KEY_asciitilde) {
        return static_cast<int>(keysym);
    }
    return Qt::Key_unknown;
}
