/*
 * Maps X keysyms to the key codes the window commands compare with. Named keys go through the
 * switch, printable ASCII through range tests, and the rest gives a default KeyOfKeysym.
 */
#include "window/KeysymKeys.h"

#include "window/VirtualKeys.h"

namespace brennix {

namespace {

// The keysyms of the X protocol's keyboard encoding that the commands use.
constexpr std::uint32_t kKeysymLeft = 0xff51;
constexpr std::uint32_t kKeysymUp = 0xff52;
constexpr std::uint32_t kKeysymRight = 0xff53;
constexpr std::uint32_t kKeysymDown = 0xff54;
constexpr std::uint32_t kKeysymShiftL = 0xffe1;
constexpr std::uint32_t kKeysymShiftR = 0xffe2;
constexpr std::uint32_t kKeysymControlL = 0xffe3;
constexpr std::uint32_t kKeysymControlR = 0xffe4;
constexpr std::uint32_t kKeysymAltL = 0xffe9;
constexpr std::uint32_t kKeysymAltR = 0xffea;

// These lie below 0x20, so no printable keysym passed through can yield one of them.
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkAlt = 0x12;

} // namespace

KeyOfKeysym CommandKeyOfKeysym(std::uint32_t keysym) {
    const auto same = [](int code) { return KeyOfKeysym{code, code}; };
    switch (keysym) {
    case kKeysymLeft:
        return same(kVkLeft);
    case kKeysymUp:
        return same(kVkUp);
    case kKeysymRight:
        return same(kVkRight);
    case kKeysymDown:
        return same(kVkDown);
    case kKeysymShiftL:
    case kKeysymShiftR:
        // Left and right give one code, so commands cannot tell them apart.
        return same(kVkShift);
    case kKeysymControlL:
    case kKeysymControlR:
        return same(kVkControl);
    case kKeysymAltL:
    case kKeysymAltR:
        return same(kVkAlt);
    default:
        break;
    }
    // Latin-1's printable part is ASCII's: letters count as their upper case.
    if (keysym >= 'a' && keysym <= 'z') {
        // 'x' is 0x78 - 0x61 + 0x41 = 0x58, the code 'X' gives as well, so Shift and Caps Lock do
        // not change which letter a command sees.
        return same(static_cast<int>(keysym - 'a' + 'A'));
    }
    if (keysym >= 0x20 && keysym <= 0x7e) {
        return same(static_cast<int>(keysym));
    }
    return {};
}

} // namespace brennix
