#pragma once

#include <cstdint>

namespace brennix {

// A key of the X keyboard (a keysym, as X11 and Wayland compositors give them) as the
// monitor's commands take it: `key` tells the key apart from the others held at the same
// time (the same for its press and its release, whatever Shift does to the symbol), and
// `virtualKey` is the command's key code (kVk…, upper-case letters, digits, Space; Shift,
// Control and Alt as 0x10, 0x11, 0x12). Keys the commands do not know give 0 for both.
struct KeyOfKeysym {
    int key = 0;
    int virtualKey = 0;
    bool operator==(const KeyOfKeysym&) const = default;
};
KeyOfKeysym CommandKeyOfKeysym(std::uint32_t keysym);

} // namespace brennix
