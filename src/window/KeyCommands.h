#pragma once

namespace brennix {

enum class KeyUpCommand { None, ShowOptions, Close, Blink, SmoothPeaks };

// What a released key does on the monitor window. Key codes are the letter and digit codes
// shared by Qt and the classic virtual keys ('O' 0x4F, '0' 0x30, 'X' 0x58, 'P' 0x50).
constexpr KeyUpCommand MapKeyUp(int key, bool alt, bool ctrl) {
    if (key == 'O' || key == '0') {
        return KeyUpCommand::ShowOptions;
    }
    if (key == 'X') {
        return (alt || ctrl) ? KeyUpCommand::Close : KeyUpCommand::Blink;
    }
    if (key == 'P' && ctrl) {
        return KeyUpCommand::SmoothPeaks;
    }
    return KeyUpCommand::None;
}

} // namespace brennix
