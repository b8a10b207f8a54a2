/*
 * Checks what X11 window managers are told about a window: Motif hints for its frame, a window
 * type and states for switcher and taskbar, and an option text for IceWM. The style word drives
 * MotifHintsOfStyle; the extended style and the taskbar flag drive SwitcherHints, whose result
 * feeds both ReadAtMap and IceWmOptionHint. ReadAtMap compares two such results and tells whether
 * the change has to wait until the window is mapped again.
 */
#include "window/WindowManagerHints.h"
#include "window/StyleWords.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

constexpr std::uint32_t kMoveResize = MWM_FUNC_MOVE | MWM_FUNC_RESIZE;
// These flags mark the functions and decorations fields as valid; a window manager disregards a
// field whose flag is missing.
constexpr std::uint32_t kBothFields = MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS;

TEST(MotifHintsOfStyle, DrawsTheFrameTheWordsAskForAndNoCaptionButtons) {
    struct Case {
        const char* name;
        std::uint32_t style;
        TMotifHints expected;
    };
    // The title needs both bits of WS_CAPTION, while WS_BORDER alone or WS_THICKFRAME is enough
    // for the border. Moving and resizing stay allowed in each row, whatever the decorations are.
    const Case cases[] = {
        {"caption and sizing frame: title, border, handles",
         WS_CAPTION | WS_THICKFRAME,
         {kBothFields, kMoveResize, MWM_DECOR_TITLE | MWM_DECOR_BORDER | MWM_DECOR_RESIZEH}},
        {"caption without sizing frame: title and its border",
         WS_CAPTION,
         {kBothFields, kMoveResize, MWM_DECOR_TITLE | MWM_DECOR_BORDER}},
        {"sizing frame alone: border and handles",
         WS_THICKFRAME,
         {kBothFields, kMoveResize, MWM_DECOR_BORDER | MWM_DECOR_RESIZEH}},
        {"one caption bit left: a border, no title",
         WS_BORDER,
         {kBothFields, kMoveResize, MWM_DECOR_BORDER}},
        {"nothing: undecorated, still moved and resized by the program",
         0,
         {kBothFields, kMoveResize, 0}},
        {"system menu: window menu and close",
         WS_CAPTION | WS_SYSMENU,
         {kBothFields, kMoveResize | MWM_FUNC_CLOSE,
          MWM_DECOR_TITLE | MWM_DECOR_BORDER | MWM_DECOR_MENU}},
        {"caption boxes: minimise and maximise",
         WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
         {kBothFields, kMoveResize | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE,
          MWM_DECOR_TITLE | MWM_DECOR_BORDER | MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE}},
    };
    for (const auto& c : cases) {
        const TMotifHints hints = MotifHintsOfStyle(c.style);
        EXPECT_EQ(hints, c.expected) << c.name << ": functions " << std::hex << hints.functions
                                     << " decorations " << hints.decorations;
        // With this bit the other function bits would mean the opposite.
        EXPECT_EQ(hints.functions & MWM_FUNC_ALL, 0u) << c.name;
    }
}

TEST(MotifHintsOfStyle, TheWordsTheSettingsGiveNeverAskForCaptionButtons) {
    TSettingsFields settings;
    for (const bool caption : {false, true}) {
        for (const bool border : {false, true}) {
            for (const bool listed : {false, true}) {
                settings.bHideCaption = !caption;
                settings.bHideBorder = !border;
                settings.bShowInaltTab = listed;
                // The hints are made from words that went through FormStyle, not from the raw ones
                // of the border style. The eight combinations hold as long as FormStyle leaves out
                // WS_SYSMENU and the two caption boxes, since those would add functions beyond
                // kMoveResize.
                const TStyleWords words =
                    FormStyle(settings, 255, WordsOfBorderStyle(TBorderStyle::Sizeable)).words;
                const TMotifHints hints = MotifHintsOfStyle(words.style);
                EXPECT_EQ(hints.functions, kMoveResize) << caption << border << listed;
                EXPECT_EQ(hints.decorations &
                              (MWM_DECOR_MENU | MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE),
                          0u)
                    << caption << border << listed;
            }
        }
    }
}

TEST(SwitcherHints, EachWindowManagerGetsWhatItsSwitcherAndTaskBarRead) {
    struct Case {
        const char* name;
        std::uint32_t exStyle;
        bool taskbarButton;
        TSwitcherHints expected;
    };
    // After the type come four flags. The third follows the missing taskbar button alone, and the
    // other three follow WS_EX_TOOLWINDOW. The tool window bit also decides the type first: it
    // gives Utility with or without a button, and only without that bit does the button choose
    // between Normal and Dialog.
    const Case cases[] = {
        {"listed everywhere: a normal window",
         0,
         true,
         {TWindowType::Normal, false, false, false, false}},
        // Openbox's switcher passes over a normal window that skips the taskbar, not a dialog.
        {"in Alt+Tab, no taskbar button: a dialog skipping the taskbar",
         0,
         false,
         {TWindowType::Dialog, false, false, true, false}},
        {"tool window with a taskbar button: out of the switchers only",
         WS_EX_TOOLWINDOW,
         true,
         {TWindowType::Utility, true, true, false, true}},
        {"tool window without a taskbar button: out of everything",
         WS_EX_TOOLWINDOW,
         false,
         {TWindowType::Utility, true, true, true, true}},
        {"other extended bits change nothing",
         WS_EX_LAYERED | WS_EX_TRANSPARENT,
         true,
         {TWindowType::Normal, false, false, false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SwitcherHints(c.exStyle, c.taskbarButton), c.expected) << c.name;
    }
}

TEST(ReadAtMap, TheTypeAndIceWmsOptionWaitForTheNextMapTheStatesDoNot) {
    const TSwitcherHints listed = SwitcherHints(0, true);
    EXPECT_FALSE(ReadAtMap(listed, listed));
    // Here the type goes from Normal to Utility and in the next check from Normal to Dialog, so
    // both changes wait for a map.
    EXPECT_TRUE(ReadAtMap(listed, SwitcherHints(WS_EX_TOOLWINDOW, true)));
    EXPECT_TRUE(ReadAtMap(listed, SwitcherHints(0, false)));
    // A tool window losing its taskbar button changes a state only.
    EXPECT_FALSE(
        ReadAtMap(SwitcherHints(WS_EX_TOOLWINDOW, true), SwitcherHints(WS_EX_TOOLWINDOW, false)));
}

TEST(IceWmOptionHint, KeyOptionAndValueEachEndedByAZeroByte) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::uint32_t exStyle;
        // False appends a second group for noFocusOnMap under the same key; true adds nothing.
        bool focusOnMap;
        std::string expected;
    };
    // The literals are split before the digit because \0 followed by 0 or 1 would be read as one
    // longer octal escape. The s suffix keeps the embedded zero bytes, at which a string built
    // from a plain C literal would end.
    const Case cases[] = {
        {"tool window: out of the switcher", WS_EX_TOOLWINDOW, true,
         "role-1\0ignoreQuickSwitch\0"
         "1\0"s},
        // The value 0 takes back an option sent earlier that IceWM has not used yet.
        {"listed window: back into it", 0, true,
         "role-1\0ignoreQuickSwitch\0"
         "0\0"s},
        {"not to be focused when mapped", 0, false,
         "role-1\0ignoreQuickSwitch\0"
         "0\0role-1\0noFocusOnMap\0"
         "1\0"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IceWmOptionHint("role-1", SwitcherHints(c.exStyle, true), c.focusOnMap),
                  c.expected)
            << c.name;
    }
}

} // namespace
