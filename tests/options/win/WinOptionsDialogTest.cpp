// The options window as a Win32 dialog, run under wine: every control of the tables is
// there, filled from the settings; a user's clicks and the program's own changes apply once;
// the presets, Enter and Escape, and the external address's answer.
#include "options/win/WinOptionsDialog.h"
#include "options/ControlTable.h"
#include "options/FakeMonitor.h"
#include "options/HomePage.h"
#include "options/Presets.h"
#include "platform/win/ModelessDialogs.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

using namespace brennix;

namespace {

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

class WinOptions : public ::testing::Test {
protected:
    void SetUp() override {
        monitor.fields.ColDL = 0x0000FF00;
        monitor.fields.bDL = true;
        monitor.fields.iFancyState = 0;
        monitor.fields.PixelWidth = 2;
        monitor.fields.tpCount = 30;
        monitor.fields.FontName = "Arial";
        monitor.fields.FontSize = 9;
        monitor.fields.drawmode = 1;
        monitor.fields.gridunit = 100;
        dialog = std::make_unique<TWinOptionsDialog>(monitor, "http://127.0.0.1:9/");
        ASSERT_NE(dialog->Handle(), nullptr);
        monitor.calls.clear();
    }

    void Click(std::string_view name) { SendMessageW(dialog->Control(name), BM_CLICK, 0, 0); }

    // What the message loop does with a key typed in the dialog.
    void Key(HWND to, WPARAM key) {
        MSG message{to, WM_KEYDOWN, key, 0, 0, {}};
        if (!RouteDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    FakeMonitor monitor;
    std::unique_ptr<TWinOptionsDialog> dialog;
};

TEST_F(WinOptions, EveryControlOfTheTablesIsThereAsItsKind) {
    for (const TPlacedControl& place : OptionsWindowLayout()) {
        EXPECT_NE(dialog->Control(place.name), nullptr) << place.name;
    }
    const struct {
        TControlKind kind;
        const wchar_t* windowClass;
    } kinds[] = {{TControlKind::Swatch, L"Static"},    {TControlKind::Check, L"Button"},
                 {TControlKind::Triple, L"Button"},    {TControlKind::Radio, L"Button"},
                 {TControlKind::Number, L"Edit"},      {TControlKind::List, L"ComboBox"},
                 {TControlKind::Text, L"Edit"},        {TControlKind::Track, L"msctls_trackbar32"},
                 {TControlKind::FontButton, L"Button"}};
    for (const TControlRow& row : OptionControlRows()) {
        for (const auto& k : kinds) {
            if (k.kind == row.kind) {
                EXPECT_EQ(_wcsicmp(ClassOf(dialog->Control(row.name)).c_str(), k.windowClass), 0)
                    << row.name;
            }
        }
    }
}

TEST_F(WinOptions, TheControlsShowTheSettings) {
    EXPECT_EQ(dialog->Colour("PanelDL"), 0x0000FF00U);
    EXPECT_EQ(dialog->State("cbDL"), TCheckState::Checked);
    EXPECT_EQ(dialog->Value("PixelWidth"), 2);
    EXPECT_EQ(dialog->Value("tpCount"), 30);
    EXPECT_EQ(dialog->Caption("lbTpCount"), "30%");
    EXPECT_EQ(dialog->Text("GridUnit"), "100");
    EXPECT_EQ(dialog->Text("FontName"), "Arial");
    EXPECT_EQ(dialog->State("mode1"), TCheckState::Checked);
    EXPECT_EQ(dialog->Caption("lVersionInfo"), "--- Brennix v1.5 --- 9. may 2017 ---");
    EXPECT_TRUE(monitor.calls.empty()) << "filling the window applied " << monitor.calls.front();
}

TEST_F(WinOptions, AUsersClickAppliesOnce) {
    Click("cbDL");
    EXPECT_FALSE(monitor.fields.bDL);
    EXPECT_EQ(monitor.Count("DrawGraph"), 1);
    // A triple-state box goes unchecked, greyed, checked, unchecked.
    const TCheckState order[] = {TCheckState::Greyed, TCheckState::Checked, TCheckState::Unchecked};
    for (const TCheckState expected : order) {
        Click("cbfancy");
        EXPECT_EQ(dialog->State("cbfancy"), expected);
        EXPECT_EQ(monitor.fields.iFancyState, StateToInt(expected));
    }
    Click("mode0");
    EXPECT_EQ(monitor.fields.drawmode, 0);
    EXPECT_EQ(dialog->State("mode1"), TCheckState::Unchecked);
    const bool onTop = monitor.fields.bOnTop;
    monitor.calls.clear();
    Click("AlwaysOnTop");
    EXPECT_EQ(monitor.fields.bOnTop, !onTop);
    EXPECT_EQ(monitor.Count("SetFormStyle"), 1) << "a window option applies the style";
}

TEST_F(WinOptions, AChangeFromTheProgramAppliesOnceAndOnlyWhenItChanges) {
    const struct {
        const char* control;
        int value;
        int applies;
    } cases[] = {{"PixelWidth", 3, 1},
                 {"PixelWidth", 3, 0},
                 {"PixelWidth", 99, 1},
                 {"tpCount", 40, 1},
                 {"FontSize", 8, 1}};
    for (const auto& c : cases) {
        monitor.calls.clear();
        dialog->SetValue(c.control, c.value);
        EXPECT_EQ(monitor.Count("DrawGraph"), c.applies) << c.control << " " << c.value;
    }
    EXPECT_EQ(monitor.fields.PixelWidth, 6) << "the box keeps its range";
    EXPECT_EQ(monitor.fields.tpCount, 40);
    monitor.calls.clear();
    dialog->SetText("GridUnit", "250");
    dialog->SetText("GridUnit", "no such entry");
    EXPECT_EQ(monitor.fields.gridunit, 250);
    EXPECT_EQ(monitor.Count("DrawGraph"), 1);
    dialog->SetText("linkedwindow", "Notes, Mail");
    EXPECT_EQ(monitor.fields.LinkedWindow, "Notes, Mail");
}

TEST_F(WinOptions, PresetsSetTheControlsAndApplyOnce) {
    Click("btPresetDefault");
    const TSettingsFields defaults = monitor.fields;
    EXPECT_EQ(monitor.Count("SetFormStyle"), 1);
    Click("Button2"); // minimal
    EXPECT_EQ(monitor.fields.iFontState, 2);
    EXPECT_EQ(monitor.fields.iBorderLines, 0);
    Click("btPresetNice");
    EXPECT_EQ(monitor.fields.iFontState, 1);
    EXPECT_EQ(monitor.fields.iBorderLines, 1);
    Click("btPresetGhost");
    EXPECT_TRUE(monitor.fields.bClickThrough);
    EXPECT_EQ(dialog->Caption("btPresetGhost"), kUnghostCaption);
    Click("btPresetGhost");
    EXPECT_FALSE(monitor.fields.bClickThrough);
    EXPECT_EQ(dialog->Caption("btPresetGhost"), kGhostCaption);
    EXPECT_EQ(defaults.ColDL, monitor.fields.ColDL);
}

TEST_F(WinOptions, EnterAndEscapeCloseTheWindowAndWriteTheSettings) {
    for (const WPARAM key : {VK_ESCAPE, VK_RETURN}) {
        dialog->Show();
        ASSERT_TRUE(dialog->IsShown());
        monitor.calls.clear();
        Key(dialog->Control("cbDL"), key);
        EXPECT_FALSE(dialog->IsShown()) << key;
        EXPECT_EQ(monitor.Count("config_write"), 1) << key;
    }
}

// A key, menu or tray command of the monitor clicks a box of the shown window: applied with
// the window style, and the window the keyboard was in keeps it. A user's click in the
// window brings the window forward as before.
TEST_F(WinOptions, AMonitorCommandLeavesTheKeyboardWhereItIs) {
    dialog->Show();
    const HWND monitorWindow =
        CreateWindowExW(0, L"Static", L"monitor", WS_POPUP | WS_VISIBLE, 0, 0, 60, 30, nullptr,
                        nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(monitorWindow, nullptr);
    SetForegroundWindow(monitorWindow);
    if (GetForegroundWindow() != monitorWindow) {
        DestroyWindow(monitorWindow);
        GTEST_SKIP() << "this desktop gives no window the foreground on request";
    }
    const bool onTop = monitor.fields.bOnTop;
    monitor.calls.clear();
    dialog->ClickCheckBox("AlwaysOnTop");
    EXPECT_EQ(monitor.fields.bOnTop, !onTop);
    EXPECT_EQ(dialog->State("AlwaysOnTop"), onTop ? TCheckState::Unchecked : TCheckState::Checked);
    EXPECT_EQ(monitor.Count("SetFormStyle"), 1);
    EXPECT_EQ(GetForegroundWindow(), monitorWindow);
    Click("cbDL");
    EXPECT_EQ(GetForegroundWindow(), dialog->Handle()) << "a change made in the window";
    DestroyWindow(monitorWindow);
}

TEST_F(WinOptions, TheHideButtonFollowsTheMonitor) {
    Click("Button4");
    EXPECT_TRUE(monitor.hidden);
    EXPECT_EQ(dialog->Caption("Button4"), "S&how");
    Click("Button5");
    EXPECT_EQ(monitor.Count("CloseMonitor"), 1);
}

TEST_F(WinOptions, TheHistoryButtonShowsOnlyWithAHistory) {
    EXPECT_FALSE(IsWindowVisible(dialog->Control("btHistory")));
    int opened = 0;
    dialog->SetHistoryAction([&opened] { ++opened; });
    dialog->Show();
    EXPECT_TRUE(IsWindowVisible(dialog->Control("btHistory")));
    Click("btHistory");
    EXPECT_EQ(opened, 1);
}

// While the external address is looked up the pointer waits over the window, swatches
// included; afterwards a swatch shows its hand again.
TEST_F(WinOptions, ThePointerWaitsWhileBusy) {
    dialog->Show();
    const auto cursorOver = [this](std::string_view name) {
        SendMessageW(dialog->Handle(), WM_SETCURSOR,
                     reinterpret_cast<WPARAM>(dialog->Control(name)),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    dialog->SetBusy(true);
    EXPECT_EQ(cursorOver("Label4"), LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_EQ(cursorOver("PanelBG"), LoadCursorW(nullptr, IDC_WAIT));
    dialog->SetBusy(false);
    EXPECT_EQ(cursorOver("PanelBG"), LoadCursorW(nullptr, IDC_HAND));
}

// The link at the top leads to the project's page; without a web address there is none.
TEST_F(WinOptions, TheHomePageLinkShowsOnlyWithAPage) {
    HWND link = dialog->Control("Label19");
    if (BuiltInHomePage().empty()) {
        EXPECT_FALSE(IsWindowVisible(link)) << "the build names no page";
    }
    dialog->Show();
    dialog->SetHomePage("https://brennix.example/");
    EXPECT_TRUE(IsWindowVisible(link));
    EXPECT_EQ(dialog->Caption("Label19"), "<a>https://brennix.example/</a>");
    for (const char* page : {"", "brennix.example", "javascript:x"}) {
        dialog->SetHomePage("https://brennix.example/");
        dialog->SetHomePage(page);
        EXPECT_FALSE(IsWindowVisible(link)) << page;
        EXPECT_EQ(dialog->Caption("Label19"), "") << page;
    }
    EXPECT_TRUE(IsWindowVisible(dialog->Control("lVersionInfo")));
}

} // namespace
