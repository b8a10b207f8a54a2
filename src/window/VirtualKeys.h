#pragma once

namespace brennix {

// Key codes of the window commands: the classic virtual-key codes. Letters and digits are
// their upper-case ASCII codes, which Qt uses too; a shell translates the others.
inline constexpr int kVkSpace = 0x20;
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;

} // namespace brennix
