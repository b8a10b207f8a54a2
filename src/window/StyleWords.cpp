/*
 * Computes the window's native style words and layered attributes from the settings. FormStyle
 * drives the rest: it switches the frame type first, then adjusts single frame bits, then the
 * layered bits, and finally builds the attributes. The functions return new values; only
 * SetStyleBits changes a word in place.
 */
#include "window/StyleWords.h"

#include "settings/Opacity.h"

namespace brennix {

namespace {

// The bits a frame type switch clears before the new type's bits go in; a frame bit left out here
// would survive the switch.
constexpr std::uint32_t kFrameBits =
    WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

} // namespace

void SetStyleBits(std::uint32_t& style, std::uint32_t bits, bool on) {
    const bool all = (style & bits) == bits;
    if (on && !all) {
        style |= bits;
    } else if (!on && all) {
        style &= ~bits;
    }
}

TStyleWords WordsOfBorderStyle(TBorderStyle border) {
    if (border == TBorderStyle::ToolWindow) {
        return {WS_CAPTION, WS_EX_TOOLWINDOW, border};
    }
    return {WS_CAPTION | WS_THICKFRAME, 0, border};
}

// From Sizeable to ToolWindow the sizing frame goes and WS_EX_TOOLWINDOW comes; an unrelated bit
// such as WS_EX_LAYERED is kept.
TStyleWords ChangeBorderStyle(const TStyleWords& current, TBorderStyle border) {
    if (current.border == border) {
        return current;
    }
    const TStyleWords fresh = WordsOfBorderStyle(border);
    return {(current.style & ~kFrameBits) | fresh.style,
            (current.exStyle & ~WS_EX_TOOLWINDOW) | fresh.exStyle, border};
}

std::uint32_t LayeredExStyle(std::uint32_t exStyle, const TSettingsFields& settings,
                             int alphaBlendValue) {
    SetStyleBits(exStyle, WS_EX_LAYERED,
                 settings.bClickThrough || !settings.bBG || alphaBlendValue < 255);
    SetStyleBits(exStyle, WS_EX_TRANSPARENT, settings.bClickThrough);
    return exStyle;
}

TLayeredAttributes LayeredAttributesOf(const TSettingsFields& settings, int alpha) {
    // The cast keeps only the low 8 bits, so alpha has to be within 0 to 255. The alpha flag is
    // set in both cases, so a keyed window can be translucent too.
    return {settings.ColBG, static_cast<std::uint8_t>(alpha),
            settings.bBG ? LWA_ALPHA : LWA_COLORKEY | LWA_ALPHA};
}

TFormStyle FormStyle(const TSettingsFields& settings, int alphaBlendValue,
                     const TStyleWords& current) {
    TStyleWords words = ChangeBorderStyle(
        current, settings.bShowInaltTab ? TBorderStyle::Sizeable : TBorderStyle::ToolWindow);
    // This has to follow the frame type switch, which rewrites these bits: a tool window starts
    // without the sizing frame and regains it here when the border is shown.
    SetStyleBits(words.style, WS_THICKFRAME, !settings.bClickThrough && !settings.bHideBorder);
    SetStyleBits(words.style, WS_MINIMIZEBOX, false);
    SetStyleBits(words.style, WS_MAXIMIZEBOX, false);
    SetStyleBits(words.style, WS_SYSMENU, false);
    SetStyleBits(words.style, WS_CAPTION, !settings.bHideCaption);
    // The layered bit follows the alpha the window has when the call starts; the new alpha
    // from the transparency is set afterwards (callers set both to the same value first).
    words.exStyle = LayeredExStyle(words.exStyle, settings, alphaBlendValue);
    const int alpha = AlphaFromTransparency(settings.tpCount);
    return {words, LayeredAttributesOf(settings, alpha), settings.bShowInTaskbar, settings.bOnTop};
}

} // namespace brennix
