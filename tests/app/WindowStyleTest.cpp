/*
 * Checks what the monitor makes of its settings as window style, on its own window and on windows
 * it is linked to by title, against a fake window system that keeps a state per window and a list
 * of calls. Start writes the settings and builds the monitor, which styles its window during
 * construction, so it comes first in a test. Later steps change the monitor's public fields, call
 * SetFormStyle or SetFormStyleExternal, and compare states or calls. Where the calls of a later
 * step are compared, the list is cleared first, as the start has already filled it.
 */
#include "app/qt/QtMonitorWindow.h"
#include "monitor/TForm1.h"
#include "platform/FileStore.h"
#include "platform/fake/FakeNativeWindows.h"
#include "platform/fake/FakePlatform.h"
#include "support/TempDir.h"
#include "window/StyleWords.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brennix;

namespace {

// The monitor window on a window system that records what it is told.
class WindowStyle : public ::testing::Test {
protected:
    // ASSERT_TRUE needs a function returning void, so the monitor and its window handle are left
    // in members. The text goes under the [Brennix] section, and an empty one leaves every setting
    // at its default.
    void Start(const std::string& settings) {
        ASSERT_TRUE(WriteFileAtomically(dir.file("brennix.ini"), "[Brennix]\n" + settings));
        form = std::make_unique<TForm1>(TPlatform{.clock = clock,
                                                  .screen = screen,
                                                  .settingsPath = dir.file("brennix.ini"),
                                                  .windows = &windows},
                                        window);
        self = window.winId();
    }
    // Returns a copy, so a state taken earlier stays as it was when the monitor styles the window
    // again.
    FakeNativeWindows::State Own() { return windows.windows[self]; }

    TempDir dir;
    FakeClock clock;
    FakeScreen screen;
    FakeNativeWindows windows;
    TQtMonitorWindow window;
    // Declared after the window and the fakes it is given, so it is destroyed before them.
    std::unique_ptr<TForm1> form;
    WindowHandle self = 0;
};

TEST_F(WindowStyle, StartUpSetsTheStateOfTheSettingsBeforeAndAfterTheFirstShow) {
    Start("HideCaption=FALSE\nHideBorder=TRUE\nShowInAltTab=FALSE\nShowInTaskbar=TRUE\n"
          "AlwaysOnTop=FALSE\nTransparency=20\nShowBackground=FALSE\nColorBG=$102030\n");
    const std::vector<std::string> once{
        "SetStyle " + std::to_string(self), "SetExStyle " + std::to_string(self),
        "SetLayeredAttributes " + std::to_string(self), "SetTaskbarButton " + std::to_string(self),
        "SetTopmost " + std::to_string(self)};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(windows.calls, twice);
    // HideCaption=FALSE with HideBorder=TRUE leaves WS_CAPTION alone. Transparency=20 keeps 80
    // percent of 255, which is 204, and ShowBackground=FALSE adds the colour key on ColorBG. The
    // picture count is copied from the state itself, so this comparison cannot fail on it.
    const FakeNativeWindows::State expected{WS_CAPTION,
                                            WS_EX_TOOLWINDOW | WS_EX_LAYERED,
                                            {0x102030, 204, LWA_COLORKEY | LWA_ALPHA},
                                            false,
                                            true,
                                            Own().picturesShown};
    EXPECT_EQ(Own(), expected);
    EXPECT_GT(Own().picturesShown, 0) << "the keyed picture reaches the window system";
    EXPECT_EQ(form->AlphaBlendValue, 204);
    EXPECT_TRUE(form->AlphaBlend);
}

TEST_F(WindowStyle, TwoCallsInARowLeaveTheSameState) {
    Start("");
    const auto first = Own();
    form->SetFormStyle();
    EXPECT_EQ(Own().style, first.style);
    EXPECT_EQ(Own().exStyle, first.exStyle);
    EXPECT_EQ(Own().layered, first.layered);
    EXPECT_EQ(Own().topmost, first.topmost);
    EXPECT_EQ(Own().taskbarButton, first.taskbarButton);
}

TEST_F(WindowStyle, LinkedWindowsTakeSeeThroughClickThroughAndStackingOnly) {
    Start("Transparency=30\nClickThrough=TRUE\nAlwaysOnTop=TRUE\n");
    // Near misses surround the two titles that must match: a longer title, one without the leading
    // space, and a second window of the same title, of which the first one added is taken.
    const WindowHandle opalwink = windows.AddTopLevel("Opalwink");
    const WindowHandle lookAlike = windows.AddTopLevel("Opalwink 2");
    const WindowHandle spaced = windows.AddTopLevel(" Mail");
    const WindowHandle mail = windows.AddTopLevel("Mail");
    const WindowHandle second = windows.AddTopLevel("Opalwink"); // the same title again
    windows.windows[opalwink].style = 0x12345678;
    windows.windows[opalwink].exStyle = WS_EX_TOOLWINDOW;
    windows.calls.clear();

    // The list is split at commas and names are not trimmed, so " Mail" keeps its space. The empty
    // names between and after commas cause no lookup, and "nothing" is looked up without a match.
    form->LinkedWindow = "Opalwink, Mail,,nothing,";
    form->SetFormStyleExternal();

    const std::vector<std::string> lookups{"Find Opalwink", "Find  Mail", "Find nothing"};
    std::vector<std::string> found;
    for (const auto& call : windows.calls) {
        if (call.rfind("Find ", 0) == 0) {
            found.push_back(call);
        }
    }
    EXPECT_EQ(found, lookups);
    for (const WindowHandle w : {opalwink, spaced}) {
        const auto& state = windows.windows[w];
        EXPECT_EQ(state.exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT),
                  WS_EX_LAYERED | WS_EX_TRANSPARENT);
        // Transparency=30 gives 255 * 70 / 100 = 178.5, cut to 178. Without LWA_COLORKEY in the
        // flags the colour has no effect.
        EXPECT_EQ(state.layered, (LayeredAttributes{0x303030, 178, LWA_ALPHA}));
        EXPECT_TRUE(state.topmost);
        EXPECT_EQ(state.picturesShown, 0);
    }
    EXPECT_EQ(windows.windows[opalwink].style, 0x12345678u) << "the frame is never touched";
    EXPECT_EQ(windows.windows[opalwink].exStyle & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
    for (const WindowHandle w : {lookAlike, mail, second}) {
        EXPECT_EQ(windows.windows[w], FakeNativeWindows::State{}) << "window " << w;
    }

    // Opaque, background on, clicks taken: the layered bits go again, the band is left.
    form->tpCount = 0;
    form->AlphaBlendValue = 255;
    form->bClickThrough = false;
    form->bOnTop = false;
    // LinkedWindow still holds the list from above, so the same windows are looked up and styled
    // again.
    form->SetFormStyleExternal();
    // The whole word is compared: the tool window bit, which was there before linking, must
    // outlast the removal of the others.
    EXPECT_EQ(windows.windows[opalwink].exStyle, WS_EX_TOOLWINDOW);
    EXPECT_FALSE(windows.windows[opalwink].topmost);
}

TEST_F(WindowStyle, OddLinkedListsLookUpNothingOrOnlyTheirNames) {
    Start("");
    struct Case {
        std::string list;
        std::vector<std::string> lookups;
    };
    const Case cases[] = {
        {"", {}},
        {",,,", {}},
        {std::string(259, ' '), {"Find " + std::string(259, ' ')}},
        {"--- Brennix v1.5 --- 9. may 2017 ---", {"Find --- Brennix v1.5 --- 9. may 2017 ---"}},
    };
    for (const auto& c : cases) {
        windows.calls.clear();
        form->LinkedWindow = c.list;
        form->SetFormStyleExternal();
        // No window bears these titles, so the lookups must be the whole list: a name that is not
        // found leads to no styling call.
        EXPECT_EQ(windows.calls, c.lookups) << "list: '" << c.list << "'";
    }
}

} // namespace
