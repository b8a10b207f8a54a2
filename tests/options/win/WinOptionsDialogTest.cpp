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

#include <cstdlib>

using namespace brennix;

namespace {

// Drives the real dialog with window messages and checks both its controls and the fake monitor
// behind it. The fixture puts known settings in the monitor, builds the dialog from them and
// empties the list of calls. Clicks are sent straight to the controls, while keys pass through the
// same routing that a message loop would use. Most tests then look at the stored fields and count
// how often the monitor was redrawn, restyled or saved.
std::wstring ClassOf(HWND window) {
    // Zero-filled, so the result is an empty string if the class name cannot be read.
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Lets the dialog paint what it was asked to.
void PumpMessages(int milliseconds = 300) {
    const DWORD until = GetTickCount() + static_cast<DWORD>(milliseconds);
    while (static_cast<LONG>(until - GetTickCount()) > 0) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

// How many pixels of the screen within the window's rectangle, a few pixels in from its
// edges, are not the colour given.
int PixelsOtherThan(HWND window, COLORREF colour) {
    RECT at{};
    GetWindowRect(window, &at);
    const int width = at.right - at.left;
    const int height = at.bottom - at.top;
    HDC screen = GetDC(nullptr);
    HDC copy = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, width, height, screen, at.left, at.top, SRCCOPY);
    int other = 0;
    for (int y = 3; y < height - 3; ++y) {
        for (int x = 3; x < width - 3; ++x) {
            other += GetPixel(copy, x, y) != colour ? 1 : 0;
        }
    }
    SelectObject(copy, old);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    return other;
}

class WinOptions : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are written before the dialog is constructed, because it takes its first
        // contents from the monitor. Tests below rely on these numbers as their starting point.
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
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // dialog that was not created.
        ASSERT_NE(dialog->Handle(), nullptr);
        monitor.calls.clear();
    }

    // SendMessage returns only after the click has been handled, so the result can be checked on
    // the next line without running a message loop.
    void Click(std::string_view name) { SendMessageW(dialog->Control(name), BM_CLICK, 0, 0); }

    // What the message loop does with a key typed in the dialog.
    void Key(HWND to, WPARAM key) {
        MSG message{to, WM_KEYDOWN, key, 0, 0, {}};
        // A message taken by the dialog must not be dispatched again, or the key would act twice.
        // Sending the key straight to the control would bypass this routing and leave Enter and
        // Escape untested.
        if (!RouteDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    FakeMonitor monitor;
    // Declared after the monitor it is built on, so that it is destroyed first.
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
    // The layout says where controls are placed and these rows say what kind they are. Both tables
    // are walked, so a control named in only one of them is still looked up.
    for (const TControlRow& row : OptionControlRows()) {
        for (const auto& k : kinds) {
            if (k.kind == row.kind) {
                // Window class names ignore case in Windows, so the comparison does too. Check
                // boxes, radio buttons and push buttons all share the Button class, so this check
                // cannot tell them apart.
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
    // The box starts unchecked because SetUp stores 0, so the three clicks store 2, 1 and 0.
    for (const TCheckState expected : order) {
        Click("cbfancy");
        EXPECT_EQ(dialog->State("cbfancy"), expected);
        EXPECT_EQ(monitor.fields.iFancyState, StateToInt(expected));
    }
    Click("mode0");
    EXPECT_EQ(monitor.fields.drawmode, 0);
    // SetUp chose mode 1, so this shows that picking another radio button clears the old one.
    EXPECT_EQ(dialog->State("mode1"), TCheckState::Unchecked);
    // SetUp does not set this field, so the test reads it and expects the opposite.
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
        // The rows build on each other. PixelWidth goes from 2 to 3 and applies once, the repeated
        // 3 changes nothing and applies zero times, and 99 is cut to 6, which is a change again.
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
    // A text that is not in the list is ignored: the field keeps 250 and the number of redraws
    // stays at one.
    dialog->SetText("GridUnit", "no such entry");
    EXPECT_EQ(monitor.fields.gridunit, 250);
    EXPECT_EQ(monitor.Count("DrawGraph"), 1);
    dialog->SetText("linkedwindow", "Notes, Mail");
    EXPECT_EQ(monitor.fields.LinkedWindow, "Notes, Mail");
}

TEST_F(WinOptions, PresetsSetTheControlsAndApplyOnce) {
    Click("btPresetDefault");
    // A copy, not a reference, so it still holds the default preset's colours after the later
    // clicks. Those must leave ColDL alone.
    const TSettingsFields defaults = monitor.fields;
    EXPECT_EQ(monitor.Count("SetFormStyle"), 1);
    Click("Button2"); // minimal
    EXPECT_EQ(monitor.fields.iFontState, 2);
    EXPECT_EQ(monitor.fields.iBorderLines, 0);
    Click("btPresetNice");
    EXPECT_EQ(monitor.fields.iFontState, 1);
    EXPECT_EQ(monitor.fields.iBorderLines, 1);
    // A preset has been applied by now, so this first click on the button ghosts, unlike the first
    // click right after start-up.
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
        // The key closes the window, so each round has to show it again.
        dialog->Show();
        ASSERT_TRUE(dialog->IsShown());
        // Emptied after Show, so the single config_write counted below comes from closing the
        // window.
        monitor.calls.clear();
        // The key goes to a control inside the dialog, as it would with the focus there, and must
        // still close the whole window.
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

// The clear button lies on the monitored session's panel, which each tick writes anew: the
// button stays drawn over it, its caption on the screen.
TEST_F(WinOptions, TheClearButtonStaysDrawnOnItsPanel) {
    dialog->Show();
    const HWND button = dialog->Control("Button10");
    const HWND panel = dialog->Control("lbSession");
    ASSERT_TRUE(button != nullptr && panel != nullptr);
    PumpMessages();
    for (const char* session : {"MonitoredSession: 1.0 KB", "MonitoredSession: 2.0 KB"}) {
        dialog->ShowTotals({"WindowsSession: 5.0 KB", "Total: 7.0 KB", session});
        RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpMessages();
    }
    EXPECT_GT(PixelsOtherThan(button, GetSysColor(COLOR_BTNFACE)), 10)
        << "only the panel's face shows where the button is";
    RECT at{};
    GetWindowRect(button, &at);
    const POINT centre{(at.left + at.right) / 2, (at.top + at.bottom) / 2};
    EXPECT_EQ(WindowFromPoint(centre), button);
    EXPECT_EQ(ChildWindowFromPointEx(
                  dialog->Handle(),
                  [&] {
                      POINT p = centre;
                      ScreenToClient(dialog->Handle(), &p);
                      return p;
                  }(),
                  CWP_ALL),
              button)
        << "the topmost control there";
}

bool HasFace(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(
        screen, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    return font;
}

// The font button names the graph's font in that font, bold when the values are; its size
// stays the dialog's, which the button's height is made for.
TEST_F(WinOptions, TheFontButtonShowsTheFontItNames) {
    const HWND button = dialog->Control("FontName");
    const LOGFONTW dialogFont = FontOf(dialog->Handle());
    EXPECT_STREQ(FontOf(button).lfFaceName, L"Arial") << "as the settings have it at the start";
    const struct {
        const char* family;
        const wchar_t* face;
        bool bold;
    } cases[] = {{"Courier New", L"Courier New", true}, {"Tahoma", L"Tahoma", false}};
    for (const auto& c : cases) {
        dialog->Logic().FontChosen(c.family, 20, c.bold);
        const LOGFONTW font = FontOf(button);
        EXPECT_STREQ(font.lfFaceName, c.face) << c.family;
        EXPECT_EQ(font.lfWeight >= FW_BOLD, c.bold) << c.family;
        EXPECT_EQ(font.lfHeight, dialogFont.lfHeight) << c.family;
        EXPECT_EQ(dialog->Caption("FontName"), c.family);
        // The face drawn is the one named, where the system has it.
        HDC dc = GetDC(button);
        const HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
        wchar_t drawn[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, drawn);
        SelectObject(dc, old);
        ReleaseDC(button, dc);
        if (HasFace(c.face)) {
            EXPECT_STREQ(drawn, c.face) << c.family;
        }
    }
    monitor.fields.bBold = true;
    dialog->Show(); // filled from the settings again
    EXPECT_GE(FontOf(button).lfWeight, FW_BOLD) << "the settings' bold";
}

// How wide the text is in the control's font, and how wide the control's room for text is.
struct TextRoom {
    int text;
    int room;
};

TextRoom RoomFor(HWND control, const std::wstring& text, bool edit) {
    HDC dc = GetDC(control);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    RECT client{};
    GetClientRect(control, &client);
    int room = client.right - client.left;
    if (edit) {
        const auto margins = static_cast<DWORD>(SendMessageW(control, EM_GETMARGINS, 0, 0));
        room -= LOWORD(margins) + HIWORD(margins);
    }
    return {static_cast<int>(extent.cx), room};
}

// The longest address each box shows fits it whole, and so does a home page address, at 96
// dots per inch and (in the test's second run) at 144.
TEST_F(WinOptions, TheAddressesFitTheirBoxes) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const char* asked = std::getenv("BRENNIX_WINE_DPI");
    EXPECT_EQ(dpi, asked != nullptr ? std::atoi(asked) : 96) << "the screen's dots per inch";
    const struct {
        const char* box;
        const wchar_t* text;
    } cases[] = {{"lbIPAddress", L"255.255.255.255"},
                 {"lbMACAddress", L"c2:10:14:86:f7:e3"},
                 {"lbMACAddress", L"00:00:00:00:00:00"},
                 {"lblExtIP", L"255.255.255.255"}};
    for (const auto& c : cases) {
        const TextRoom fit = RoomFor(dialog->Control(c.box), c.text, true);
        EXPECT_LE(fit.text, fit.room) << c.box << " at " << dpi << " dpi";
    }
    dialog->SetHomePage("https://example.org/brennix/");
    const TextRoom link =
        RoomFor(dialog->Control("Label19"), L"https://example.org/brennix/", false);
    EXPECT_LE(link.text, link.room) << "the link at " << dpi << " dpi";
}

// Whether a tooltip of this thread is on the screen.
bool ATipShows() {
    bool shown = false;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM shown) -> BOOL {
            if (IsWindowVisible(window) &&
                _wcsicmp(ClassOf(window).c_str(), L"tooltips_class32") == 0) {
                *reinterpret_cast<bool*>(shown) = true;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// The adapter list's hint shows while the mouse rests on the closed list, never over the
// open list nor after it closed.
TEST_F(WinOptions, TheAdapterHintLeavesTheOpenList) {
    dialog->Show();
    Click("Button3"); // the catalogue read, its first entry chosen, the hint set
    const HWND list = dialog->Control("Adapter");
    RECT at{};
    GetWindowRect(list, &at);
    SetCursorPos(at.left + 30, (at.top + at.bottom) / 2);
    PumpMessages(100);
    SetCursorPos(at.left + 32, (at.top + at.bottom) / 2);
    for (int waited = 0; waited < 30 && !ATipShows(); ++waited) {
        PumpMessages(100);
    }
    if (!ATipShows()) {
        GTEST_SKIP() << "no hint came up while the mouse rested on the list";
    }
    SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
    PumpMessages(1500);
    EXPECT_FALSE(ATipShows()) << "over the open list";
    SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
    PumpMessages(300);
    EXPECT_FALSE(ATipShows()) << "after the list closed";
}

// What the user's Run value "Brennix" holds, or nothing.
std::wstring RunValue() {
    wchar_t command[1024] = {};
    DWORD bytes = sizeof(command);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                     L"Brennix", RRF_RT_REG_SZ, nullptr, command, &bytes) != ERROR_SUCCESS) {
        return {};
    }
    return command;
}

void SetRunValue(const std::wstring& command) {
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                    L"Brennix", REG_SZ, command.c_str(),
                    static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
}

// "Start with Windows" is the Run value naming this copy: a tick writes it, taking the tick
// away removes it, and the box shows the value as the window opens.
TEST_F(WinOptions, StartWithWindowsIsTheRunValue) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring own = L"\"" + std::wstring(path) + L"\"";
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                       L"Brennix");
    dialog->Show();
    ASSERT_NE(dialog->Control("cbStartWithWindows"), nullptr);
    monitor.calls.clear();
    EXPECT_EQ(dialog->Caption("cbStartWithWindows"), "Start with Windows");
    EXPECT_EQ(dialog->State("cbStartWithWindows"), TCheckState::Unchecked);
    Click("cbStartWithWindows");
    EXPECT_EQ(RunValue(), own);
    EXPECT_EQ(dialog->State("cbStartWithWindows"), TCheckState::Checked);
    Click("cbStartWithWindows");
    EXPECT_EQ(RunValue(), L"");
    EXPECT_EQ(dialog->State("cbStartWithWindows"), TCheckState::Unchecked);
    EXPECT_TRUE(monitor.calls.empty()) << "no setting changes: " << monitor.calls.front();
    const struct {
        std::wstring value;
        TCheckState shown;
    } cases[] = {{own, TCheckState::Checked},
                 {L"\"C:\\Other\\brennix.exe\"", TCheckState::Unchecked}};
    for (const auto& c : cases) {
        dialog->Hide();
        SetRunValue(c.value);
        dialog->Show();
        EXPECT_EQ(dialog->State("cbStartWithWindows"), c.shown);
    }
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                       L"Brennix");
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
    // IsWindowVisible also requires every parent to be visible, so the dialog must be shown before
    // the button can count as visible.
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
