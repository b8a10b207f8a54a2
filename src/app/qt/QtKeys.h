#pragma once

#include "window/KeyChord.h"
#include "window/VirtualKeys.h"

#include <Qt>

namespace brennix {

// Qt's modifier flags as the toolkit-free key commands count them. Meta plays no part.
inline unsigned KeyModifiersOf(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? brennix::kShift : 0u) |
           (modifiers.testFlag(Qt::ControlModifier) ? brennix::kCtrl : 0u) |
           (modifiers.testFlag(Qt::AltModifier) ? brennix::kAlt : 0u);
}

// Qt's key code as the virtual-key code the commands use; letters, digits and Space are the
// same in both.
inline int VirtualKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return brennix::kVkLeft;
    case Qt::Key_Up:
        return brennix::kVkUp;
    case Qt::Key_Right:
        return brennix::kVkRight;
    case Qt::Key_Down:
        return brennix::kVkDown;
    default:
        return qtKey < 0x80 ? qtKey : 0;
    }
}

} // namespace brennix
