#pragma once

#include "window/KeyChord.h"

namespace brennix {

enum class KeyUpCommand { None, ShowOptions, Close, Blink, SmoothPeaks };

// What a released key does on the monitor window. Key codes are the letter and digit codes
// shared by Qt and the classic virtual keys ('O' 0x4F, '0' 0x30, 'X' 0x58, 'P' 0x50).
constexpr KeyUpCommand MapKeyUp(int key, unsigned modifiers) {
    const bool ctrl = (modifiers & kCtrl) != 0;
    if (key == 'O' || key == '0') {
        return KeyUpCommand::ShowOptions;
    }
    if (key == 'X') {
        return (modifiers & (kAlt | kCtrl)) != 0 ? KeyUpCommand::Close : KeyUpCommand::Blink;
    }
    if (key == 'P' && ctrl) {
        return KeyUpCommand::SmoothPeaks;
    }
    return KeyUpCommand::None;
}

} // namespace brennix
