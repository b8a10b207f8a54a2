#pragma once

#include "platform/NativeWindows.h"
#include "settings/SettingsFields.h"

#include <cstdint>

namespace brennix {

// The native window words, with the values the Win32 API gives them. The X11 backend reads
// the same words, so both shells share one computation.
inline constexpr std::uint32_t WS_BORDER = 0x800000;
inline constexpr std::uint32_t WS_DLGFRAME = 0x400000;
inline constexpr std::uint32_t WS_CAPTION = WS_BORDER | WS_DLGFRAME;
inline constexpr std::uint32_t WS_SYSMENU = 0x80000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x40000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x20000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x10000;
inline constexpr std::uint32_t WS_EX_TRANSPARENT = 0x20;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x80;
inline constexpr std::uint32_t WS_EX_LAYERED = 0x80000;
inline constexpr std::uint32_t LWA_COLORKEY = 1;
inline constexpr std::uint32_t LWA_ALPHA = 2;

// Sets every bit of `bits` (on), or clears them only when all of them are set (off): a
// two-bit mask such as WS_CAPTION with one bit present stays as it is.
void SetStyleBits(std::uint32_t& style, std::uint32_t bits, bool on);

// The frame type the toolkit gives the window: a sizeable frame, or a tool window (small
// caption, not listed by Alt+Tab).
enum class TBorderStyle { Sizeable, ToolWindow };

struct TStyleWords {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    TBorderStyle border = TBorderStyle::Sizeable;
    bool operator==(const TStyleWords&) const = default;
};

// The words a new window of this frame type has.
TStyleWords WordsOfBorderStyle(TBorderStyle border);

// Switching the frame type rewrites the frame bits of the words at once; other bits stay.
// The same type changes nothing.
TStyleWords ChangeBorderStyle(const TStyleWords& current, TBorderStyle border);

// The layered attributes: colour key (0x00BBGGRR), alpha and LWA_* flags.
using TLayeredAttributes = LayeredAttributes;

// The whole native state the window-behaviour settings ask for.
struct TFormStyle {
    TStyleWords words;
    TLayeredAttributes layered;
    bool taskbarButton = false;
    bool topmost = false;
    bool operator==(const TFormStyle&) const = default;
};

// From the settings, the window's alpha at the moment of the call and the words the window
// has now: the frame type, the frame bits, the layered bits, the layered attributes, the
// taskbar button and the stacking band.
TFormStyle FormStyle(const TSettingsFields& settings, int alphaBlendValue,
                     const TStyleWords& current);

// The extended-style bits forced on a window: layered when clicks pass through, the
// background is keyed out or the window is not opaque; transparent for clicks exactly when
// clicks pass through. Other bits of `exStyle` stay.
std::uint32_t LayeredExStyle(std::uint32_t exStyle, const TSettingsFields& settings,
                             int alphaBlendValue);

// The layered attributes: the background colour as key when the background is not painted.
TLayeredAttributes LayeredAttributesOf(const TSettingsFields& settings, int alpha);

} // namespace brennix
