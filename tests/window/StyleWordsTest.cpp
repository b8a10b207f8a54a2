/*
 * Checks how settings become a window's native style words, its layered attributes and its taskbar
 * and on-top flags. SetStyleBits sets or clears a mask in one style word. FormStyle takes the
 * settings, the alpha in force and the words the window has now, and returns the state the window
 * should get. Because it starts from the current words, its result has to stay the same when those
 * words are fed back in, and the table test checks that for each row.
 */
#include "window/StyleWords.h"
#include "settings/Opacity.h"

#include <functional>
#include <gtest/gtest.h>

using namespace brennix;

namespace {

TEST(SetStyleBits, SetsAllBitsButClearsAMaskOnlyWhenAllOfItIsSet) {
    struct Case {
        std::uint32_t style;
        std::uint32_t bits;
        bool on;
        std::uint32_t expected;
    };
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together. Clearing therefore depends on the whole
    // mask being present: a style holding WS_BORDER alone keeps it, where a plain and-not would
    // strip that single bit too. Setting has no such condition and completes a half-present mask.
    const Case cases[] = {
        {0, WS_CAPTION, true, WS_CAPTION},
        {WS_BORDER, WS_CAPTION, true, WS_CAPTION},
        {WS_CAPTION | WS_SYSMENU, WS_CAPTION, false, WS_SYSMENU},
        {WS_BORDER, WS_CAPTION, false, WS_BORDER},     // one of the two bits: left as it is
        {WS_DLGFRAME, WS_CAPTION, false, WS_DLGFRAME}, // the other one alike
        {WS_THICKFRAME, WS_THICKFRAME, false, 0},
        {0, WS_THICKFRAME, false, 0},
    };
    for (const auto& c : cases) {
        std::uint32_t style = c.style;
        SetStyleBits(style, c.bits, c.on);
        EXPECT_EQ(style, c.expected) << std::hex << c.style << " " << c.bits << " " << c.on;
    }
}

// The words of a window the toolkit made with a sizeable frame and caption buttons.
constexpr TStyleWords kNewWindow{WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX |
                                     WS_MAXIMIZEBOX,
                                 0, TBorderStyle::Sizeable};

// A plain opaque window listed everywhere: every row below changes one thing from here.
TSettingsFields Plain() {
    // The defaults are not plain: the last row of the FormStyle table shows them without caption
    // or border, on top and partly transparent. The flags are therefore set one by one here, so
    // that a changed default does not shift the other rows.
    TSettingsFields s;
    s.bHideCaption = false;
    s.bHideBorder = false;
    s.bClickThrough = false;
    s.bShowInaltTab = true;
    s.bShowInTaskbar = false;
    s.bOnTop = false;
    s.bBG = true;
    s.tpCount = 0;
    s.ColBG = 0x123456;
    return s;
}

TEST(FormStyle, EachSettingGivesItsNativeState) {
    // Caption and sizing frame are what remains of kNewWindow under plain settings; FormStyle
    // drops the system menu and the two caption boxes.
    constexpr std::uint32_t kFramed = WS_CAPTION | WS_THICKFRAME;
    struct Case {
        const char* name;
        std::function<void(TSettingsFields&)> change;
        TStyleWords start;
        // Holds the words (style, extended style, border style), then colour key, alpha and flags,
        // then taskbar button and on top. Colour and alpha are filled in even where the layered
        // bit is absent.
        TFormStyle expected;
    };
    // Rows that start from words other than kNewWindow show that bits left by earlier settings are
    // taken back. Plain settings applied to a layered tool window remove both extended bits,
    // restore WS_THICKFRAME and make the border style Sizeable again.
    const Case cases[] = {
        {"plain: listed, framed, not layered; caption buttons and system menu gone",
         [](TSettingsFields&) {},
         kNewWindow,
         {{kFramed, 0, TBorderStyle::Sizeable}, {0x123456, 255, LWA_ALPHA}, false, false}},
        {"not in Alt+Tab: tool window",
         [](TSettingsFields& s) { s.bShowInaltTab = false; },
         kNewWindow,
         {{kFramed, WS_EX_TOOLWINDOW, TBorderStyle::ToolWindow},
          {0x123456, 255, LWA_ALPHA},
          false,
          false}},
        {"back into Alt+Tab: the tool window becomes sizeable again",
         [](TSettingsFields&) {},
         {WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_LAYERED, TBorderStyle::ToolWindow},
         {{kFramed, 0, TBorderStyle::Sizeable}, {0x123456, 255, LWA_ALPHA}, false, false}},
        {"caption hidden",
         [](TSettingsFields& s) { s.bHideCaption = true; },
         kNewWindow,
         {{WS_THICKFRAME, 0, TBorderStyle::Sizeable}, {0x123456, 255, LWA_ALPHA}, false, false}},
        {"caption hidden on a tool window",
         [](TSettingsFields& s) {
             s.bHideCaption = true;
             s.bShowInaltTab = false;
         },
         kNewWindow,
         {{WS_THICKFRAME, WS_EX_TOOLWINDOW, TBorderStyle::ToolWindow},
          {0x123456, 255, LWA_ALPHA},
          false,
          false}},
        {"caption shown again",
         [](TSettingsFields&) {},
         {WS_THICKFRAME, 0, TBorderStyle::Sizeable},
         {{kFramed, 0, TBorderStyle::Sizeable}, {0x123456, 255, LWA_ALPHA}, false, false}},
        {"caption hidden with one caption bit: that bit stays",
         [](TSettingsFields& s) { s.bHideCaption = true; },
         {WS_BORDER | WS_THICKFRAME, 0, TBorderStyle::Sizeable},
         {{WS_BORDER | WS_THICKFRAME, 0, TBorderStyle::Sizeable},
          {0x123456, 255, LWA_ALPHA},
          false,
          false}},
        {"border hidden",
         [](TSettingsFields& s) { s.bHideBorder = true; },
         kNewWindow,
         {{WS_CAPTION, 0, TBorderStyle::Sizeable}, {0x123456, 255, LWA_ALPHA}, false, false}},
        {"caption and border hidden",
         [](TSettingsFields& s) { s.bHideBorder = s.bHideCaption = true; },
         kNewWindow,
         {{0, 0, TBorderStyle::Sizeable}, {0x123456, 255, LWA_ALPHA}, false, false}},
        {"click-through: no sizing frame even with the border on; layered and transparent",
         [](TSettingsFields& s) { s.bClickThrough = true; },
         kNewWindow,
         {{WS_CAPTION, WS_EX_LAYERED | WS_EX_TRANSPARENT, TBorderStyle::Sizeable},
          {0x123456, 255, LWA_ALPHA},
          false,
          false}},
        {"click-through off again: neither layered nor transparent",
         [](TSettingsFields&) {},
         {WS_CAPTION, WS_EX_LAYERED | WS_EX_TRANSPARENT, TBorderStyle::Sizeable},
         {{kFramed, 0, TBorderStyle::Sizeable}, {0x123456, 255, LWA_ALPHA}, false, false}},
        {"background off: layered, background colour keyed out at full alpha",
         [](TSettingsFields& s) { s.bBG = false; },
         kNewWindow,
         {{kFramed, WS_EX_LAYERED, TBorderStyle::Sizeable},
          {0x123456, 255, LWA_COLORKEY | LWA_ALPHA},
          false,
          false}},
        {"transparency 30: layered with alpha 178",
         [](TSettingsFields& s) { s.tpCount = 30; },
         kNewWindow,
         {{kFramed, WS_EX_LAYERED, TBorderStyle::Sizeable},
          {0x123456, 178, LWA_ALPHA},
          false,
          false}},
        {"transparency 100: alpha 0, the window still there",
         [](TSettingsFields& s) { s.tpCount = 100; },
         kNewWindow,
         {{kFramed, WS_EX_LAYERED, TBorderStyle::Sizeable},
          {0x123456, 0, LWA_ALPHA},
          false,
          false}},
        {"transparency 0 again with the background on: the layered bit goes",
         [](TSettingsFields&) {},
         {kFramed, WS_EX_LAYERED, TBorderStyle::Sizeable},
         {{kFramed, 0, TBorderStyle::Sizeable}, {0x123456, 255, LWA_ALPHA}, false, false}},
        {"taskbar button",
         [](TSettingsFields& s) { s.bShowInTaskbar = true; },
         kNewWindow,
         {{kFramed, 0, TBorderStyle::Sizeable}, {0x123456, 255, LWA_ALPHA}, true, false}},
        {"always on top",
         [](TSettingsFields& s) { s.bOnTop = true; },
         kNewWindow,
         {{kFramed, 0, TBorderStyle::Sizeable}, {0x123456, 255, LWA_ALPHA}, false, true}},
        {"the defaults: tool-less, frameless, on top, 30 % see-through",
         [](TSettingsFields& s) { s = TSettingsFields{}; },
         kNewWindow,
         {{0, WS_EX_LAYERED, TBorderStyle::Sizeable}, {0x303030, 178, LWA_ALPHA}, false, true}},
    };
    for (const auto& c : cases) {
        // Each row changes its own fresh copy, so no setting carries over into the next row.
        TSettingsFields settings = Plain();
        c.change(settings);
        // Has to follow the change, because it reads tpCount. For 30, the remaining 70 percent of
        // 255 is 178.5 and the row expects 178; for 100 it is 0.
        const int alpha = AlphaFromTransparency(settings.tpCount);
        const TFormStyle first = FormStyle(settings, alpha, c.start);
        EXPECT_EQ(first, c.expected) << c.name << ": style " << std::hex << first.words.style
                                     << " exstyle " << first.words.exStyle;
        // Called again on the window it made, nothing changes.
        EXPECT_EQ(FormStyle(settings, alpha, first.words), first) << c.name << ": second call";
    }
}

TEST(FormStyle, TheLayeredBitFollowsTheAlphaTheWindowHasWhenCalled) {
    TSettingsFields settings = Plain();
    settings.tpCount = 30;
    // The alpha passed in says 255 while tpCount asks for 30 percent. The layered bit goes by the
    // argument and stays off, whereas the returned alpha comes from the settings. The bit appears
    // once FormStyle is called with the new alpha: the table's row for 30 passes 178 and gets
    // WS_EX_LAYERED.
    const TFormStyle style = FormStyle(settings, 255, kNewWindow);
    EXPECT_EQ(style.words.exStyle, 0u);
    EXPECT_EQ(style.layered.alpha, 178);
}

} // namespace
