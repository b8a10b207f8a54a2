#pragma once

#include "window/KeyChord.h"

#include <Qt>

// Qt's modifier flags as the toolkit-free key commands count them. Meta plays no part.
inline unsigned KeyModifiersOf(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? brennix::kShift : 0u) |
           (modifiers.testFlag(Qt::ControlModifier) ? brennix::kCtrl : 0u) |
           (modifiers.testFlag(Qt::AltModifier) ? brennix::kAlt : 0u);
}
