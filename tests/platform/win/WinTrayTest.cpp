/*
 * Drives WinTray through a fake shell that records the requests and accepts or refuses them, so
 * the tests can inspect the exact notification data without a taskbar. A generated picture and a
 * tip go in through Update; what comes out is read from the recorded calls and from the tray's own
 * icon and bitmap handles. Clicks and the taskbar's arrival reach the tray as window messages sent
 * to it, whose effects can be checked as soon as the send returns. The last test uses the real
 * system tray instead.
 */
#include "platform/win/WinTray.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace brennix;

namespace {

using Picture = std::array<std::uint32_t, ITray::kSize * ITray::kSize>;

// Different for every seed, with every top byte in use.
Picture MakePicture(std::uint32_t seed) {
    Picture picture{};
    for (std::size_t i = 0; i < picture.size(); ++i) {
        // The multiplier is odd, so two seeds below 2^24 differ in the lower 24 bits of every
        // pixel. Two pictures therefore differ in colour and not just in the top byte, which does
        // not show.
        picture[i] = static_cast<std::uint32_t>((seed * 2654435761u) ^ (i * 40503u) ^ (i << 24));
    }
    return picture;
}

// Plays the taskbar: records what the tray asks of it and answers as told.
struct RecordingShell {
    struct Call {
        DWORD message;
        // Copied at the time of the call, so later changes to the tray's own structure do not
        // reach the record. The icon in it is only a handle and may be destroyed since.
        NOTIFYICONDATAW data;
    };
    std::vector<Call> calls;
    // Goes on counting when keepsAll is false and calls holds just the last request.
    std::size_t count = 0;
    // The answer to every request; false plays a desktop without a taskbar.
    bool accepts = true;
    // Keeps only the last call, for long runs.
    bool keepsAll = true;

    // The function captures this, so the shell must outlive the tray. The tests declare the shell
    // first, because locals are destroyed in reverse order and a shown tray still sends NIM_DELETE
    // from its destructor.
    NotifyIconCall Notify() {
        return [this](DWORD message, NOTIFYICONDATAW& data) {
            if (!keepsAll) {
                calls.clear();
            }
            calls.push_back({message, data});
            ++count;
            return accepts;
        };
    }
};

// GetIconInfo fails for a destroyed icon, which is what tells. On success it creates new copies of
// both bitmaps that belong to the caller; left undeleted, they would make this check itself leak
// GDI objects.
bool IconAlive(HICON icon) {
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info)) {
        return false;
    }
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return true;
}

// PagefileUsage is the memory committed by the process, which counts what was left behind whether
// or not it is resident.
SIZE_T CommittedBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters.PagefileUsage;
}

// Every program that registers this text gets the same message number. A broadcast reaches hidden
// top-level windows but not message-only ones, so the tray's window must be of the first kind.
void BroadcastTaskbarCreated() {
    // As Explorer announces itself: to every top-level window.
    ::SendMessageTimeoutW(HWND_BROADCAST, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0,
                          SMTO_ABORTIFHUNG, 2000, nullptr);
}

} // namespace

TEST(WinTray, ReportsTheIconsClicksWithTheCursorPoint) {
    RecordingShell shell;
    WinTray tray(shell.Notify());
    ASSERT_NE(tray.Window(), nullptr);
    struct Seen {
        TrayEvent event;
        int x, y;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    tray.OnEvent([&](TrayEvent event, int x, int y) { seen.push_back({event, x, y}); });
    // The reported point comes from the cursor, since the messages below carry no position; it is
    // therefore put at a known place first.
    ASSERT_TRUE(::SetCursorPos(123, 45));

    // A double click as the shell delivers it, among the messages that mean nothing here.
    const UINT mouse[] = {WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_LBUTTONUP,     WM_LBUTTONDBLCLK,
                          WM_LBUTTONUP,   WM_RBUTTONDOWN, WM_RBUTTONUP,     WM_RBUTTONDBLCLK,
                          WM_MBUTTONDOWN, WM_MBUTTONUP,   WM_MBUTTONDBLCLK, WM_CONTEXTMENU};
    // The mouse message travels in lParam and the icon's id, 0, in wParam, as the shell sends them
    // to an icon that has not asked for version 4 behaviour.
    for (UINT message : mouse) {
        ::SendMessageW(tray.Window(), WinTray::kCallbackMessage, 0, message);
    }
    // Twelve messages give four events. A double click arrives as down, up, double click, up, so a
    // listener gets a LeftRelease before it can know that a second click follows, and another one
    // after it.
    const std::vector<Seen> expected = {{TrayEvent::LeftRelease, 123, 45},
                                        {TrayEvent::DoubleClick, 123, 45},
                                        {TrayEvent::LeftRelease, 123, 45},
                                        {TrayEvent::RightRelease, 123, 45}};
    EXPECT_EQ(seen, expected);
}

TEST(WinTray, KeepsOneIconThroughAddUpdateAndRemove) {
    RecordingShell shell;
    WinTray tray(shell.Notify());
    const Picture first = MakePicture(1);
    // Before Add the picture and tip are only stored; the NIM_ADD below then carries them.
    tray.Update(first.data(), "before");
    EXPECT_TRUE(shell.calls.empty()) << "nothing is shown before Add()";

    tray.Add();
    ASSERT_EQ(shell.calls.size(), 1u);
    const NOTIFYICONDATAW& added = shell.calls[0].data;
    EXPECT_EQ(shell.calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(added.cbSize, sizeof(NOTIFYICONDATAW));
    EXPECT_EQ(added.hWnd, tray.Window());
    EXPECT_EQ(added.uID, 0u);
    // The shell reads just the fields whose flag is set, so without NIF_MESSAGE the icon would
    // show but report no clicks.
    EXPECT_EQ(added.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(added.uCallbackMessage, WinTray::kCallbackMessage);
    EXPECT_EQ(added.hIcon, tray.Icon());
    EXPECT_NE(added.hIcon, nullptr);
    EXPECT_STREQ(added.szTip, L"before");
    EXPECT_TRUE(tray.Shown());

    const Picture second = MakePicture(2);
    tray.Update(second.data(), "after");
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(shell.calls[1].message, static_cast<DWORD>(NIM_MODIFY));
    // A change needs no NIF_MESSAGE, as the shell keeps the callback message it was given with
    // NIM_ADD.
    EXPECT_EQ(shell.calls[1].data.uFlags, static_cast<UINT>(NIF_ICON | NIF_TIP));
    EXPECT_EQ(shell.calls[1].data.hWnd, tray.Window());
    EXPECT_EQ(shell.calls[1].data.hIcon, tray.Icon());
    EXPECT_NE(shell.calls[1].data.hIcon, added.hIcon);
    EXPECT_STREQ(shell.calls[1].data.szTip, L"after");

    // The same picture and tip again is nothing new for the shell.
    tray.Update(second.data(), "after");
    EXPECT_EQ(shell.calls.size(), 2u);

    // Showing it again keeps the one icon.
    tray.Add();
    ASSERT_EQ(shell.calls.size(), 3u);
    // Which request a second Add sends is left open, but not NIM_ADD: window and id name one icon,
    // and the shell has it already.
    EXPECT_NE(shell.calls[2].message, static_cast<DWORD>(NIM_ADD));

    tray.Remove();
    ASSERT_EQ(shell.calls.size(), 4u);
    EXPECT_EQ(shell.calls[3].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(shell.calls[3].data.hWnd, tray.Window());
    EXPECT_FALSE(tray.Shown());
    tray.Remove();
    EXPECT_EQ(shell.calls.size(), 4u) << "a removed icon is not deleted twice";

    // Back with the picture and tip it had.
    const HICON last = tray.Icon();
    // Remove takes the icon off the taskbar but keeps the icon handle and the tip, so no new
    // Update is needed here.
    tray.Add();
    ASSERT_EQ(shell.calls.size(), 5u);
    EXPECT_EQ(shell.calls[4].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(shell.calls[4].data.hIcon, last);
    EXPECT_TRUE(IconAlive(last));
    EXPECT_STREQ(shell.calls[4].data.szTip, L"after");
}

TEST(WinTray, CutsTheTipToItsFieldAndKeepsLineBreaks) {
    struct Case {
        std::string tip;
        std::wstring shown;
    };
    const std::string long200(200, 'x');
    // The \x escapes are UTF-8 bytes: E2 86 93 is U+2193, three bytes of input for one unit of the
    // field. The limit of 127 counts those units, not the bytes.
    const Case cases[] = {
        {"\xE2\x86\x93 1,5 KB/s\r\n\xE2\x86\x91 20 KB/s", L"\u2193 1,5 KB/s\r\n\u2191 20 KB/s"},
        {long200, std::wstring(127, L'x')},
        {std::string(127, 'y'), std::wstring(127, L'y')},
        // U+1F600 takes two of the 127 places: it goes whole or not at all.
        {std::string(126, 'z') + "\xF0\x9F\x98\x80", std::wstring(126, L'z')},
        {"", L""},
    };
    for (const Case& c : cases) {
        RecordingShell shell;
        WinTray tray(shell.Notify());
        const Picture picture = MakePicture(3);
        tray.Update(picture.data(), c.tip);
        tray.Add();
        ASSERT_EQ(shell.calls.size(), 1u);
        EXPECT_EQ(std::wstring(shell.calls[0].data.szTip), c.shown) << c.tip;
        // Tip() gives the text as cut, not as it was passed in.
        EXPECT_EQ(tray.Tip(), c.shown);
    }
}

TEST(WinTray, AddsTheIconWhenTheTaskbarAppears) {
    RecordingShell shell;
    shell.accepts = false; // no Explorer yet
    WinTray tray(shell.Notify());
    tray.Add();
    // The refused request leaves the icon unshown, yet the tray remembers that it was asked to
    // show it; the broadcast below relies on that.
    EXPECT_FALSE(tray.Shown());
    tray.ShowMessage("Quota", "90 % used");
    const Picture picture = MakePicture(4);
    tray.Update(picture.data(), "rates");
    // How many refused requests the steps above make is not fixed, so the later calls are counted
    // from here.
    const std::size_t before = shell.calls.size();

    shell.accepts = true;
    BroadcastTaskbarCreated();
    // The order matters: a balloon belongs to an icon, so the shell must have accepted the icon
    // first.
    ASSERT_EQ(shell.calls.size(), before + 2);
    EXPECT_EQ(shell.calls[before].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(shell.calls[before].data.hIcon, tray.Icon());
    EXPECT_STREQ(shell.calls[before].data.szTip, L"rates");
    EXPECT_TRUE(tray.Shown());
    // The warning given meanwhile follows as a balloon.
    const NOTIFYICONDATAW& balloon = shell.calls[before + 1].data;
    EXPECT_EQ(balloon.uFlags, static_cast<UINT>(NIF_INFO));
    EXPECT_EQ(balloon.dwInfoFlags, static_cast<DWORD>(NIIF_WARNING));
    EXPECT_STREQ(balloon.szInfoTitle, L"Quota");
    EXPECT_STREQ(balloon.szInfo, L"90 % used");

    // Explorer restarted: the new taskbar knows no icon, so it is added, not modified.
    BroadcastTaskbarCreated();
    // One call and not two, because the balloon was delivered the first time and is not repeated.
    ASSERT_EQ(shell.calls.size(), before + 3);
    EXPECT_EQ(shell.calls[before + 2].message, static_cast<DWORD>(NIM_ADD));

    // A removed icon stays away.
    tray.Remove();
    const std::size_t removed = shell.calls.size();
    BroadcastTaskbarCreated();
    // Remove also withdraws the wish to be shown, or this broadcast would bring the icon back.
    EXPECT_EQ(shell.calls.size(), removed);
}

TEST(WinTray, IconShowsThePictureOpaque) {
    RecordingShell shell;
    WinTray tray(shell.Notify());
    const Picture picture = MakePicture(5);
    tray.Update(picture.data(), "");
    ASSERT_NE(tray.Icon(), nullptr);

    // Drawn on white: any pixel the top byte made see-through would come out lighter.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = ITray::kSize;
    // A negative height stores the rows from the top down, so index i means the same pixel here as
    // in the picture.
    info.bmiHeader.biHeight = -ITray::kSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP canvas = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(canvas, nullptr);
    // The memory belongs to the bitmap and is valid until canvas is deleted.
    auto* pixels = static_cast<std::uint32_t*>(bits);
    std::fill(pixels, pixels + picture.size(), 0xFFFFFFu);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, canvas);
    // GDI may hold drawing back in a batch, and the pixels are read straight from memory; the
    // flush after this makes sure they are there.
    ASSERT_TRUE(
        ::DrawIconEx(dc, 0, 0, tray.Icon(), ITray::kSize, ITray::kSize, 0, nullptr, DI_NORMAL));
    ::GdiFlush();
    int wrong = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        // The top byte is no colour and is masked off on both sides. The increment runs for each
        // differing pixel, so wrong is the full count though just the first three are reported.
        if ((pixels[i] & 0xFFFFFFu) != (picture[i] & 0xFFFFFFu) && ++wrong <= 3) {
            ADD_FAILURE() << "pixel " << i << ": " << std::hex << pixels[i] << " for "
                          << picture[i];
        }
    }
    EXPECT_EQ(wrong, 0);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(canvas);
}

TEST(WinTray, LeaksNoHandleOverTenThousandUpdates) {
    RecordingShell shell;
    // Keeping some 10,000 recorded calls would show up as growth in the memory measured below.
    shell.keepsAll = false;
    auto tray = std::make_unique<WinTray>(shell.Notify());
    tray->Add();
    Picture picture = MakePicture(0);
    tray->Update(picture.data(), "0");
    const HANDLE process = ::GetCurrentProcess();
    // Measured after the first Add and Update, so that what is created once is not taken for a
    // leak.
    const DWORD gdiBefore = ::GetGuiResources(process, GR_GDIOBJECTS);
    const DWORD userBefore = ::GetGuiResources(process, GR_USEROBJECTS);
    const SIZE_T bytesBefore = CommittedBytes();

    int replacedAlive = 0;
    for (std::uint32_t i = 1; i <= 10000; ++i) {
        const HICON previous = tray->Icon();
        // A new seed gives a new picture, so no update is skipped as a repeat and each one has to
        // replace the icon.
        picture = MakePicture(i);
        tray->Update(picture.data(), std::to_string(i));
        ASSERT_NE(tray->Icon(), previous);
        if (i % 1000 == 0 && IconAlive(previous)) {
            ++replacedAlive;
        }
    }
    EXPECT_EQ(replacedAlive, 0) << "icons replaced and not destroyed, of 10 looked at";

    // Real Windows counts the handles; wine answers 0 to both and shows a leak only as
    // memory: each icon left behind holds about 4.5 KB.
    EXPECT_LE(::GetGuiResources(process, GR_GDIOBJECTS), gdiBefore);
    EXPECT_LE(::GetGuiResources(process, GR_USEROBJECTS), userBefore);
    // The sizes are unsigned, so the smaller one is taken away: from 50 MB to 48 MB gives 0 where
    // a plain difference would wrap to a huge number. Losing all 10,000 icons would add about 45
    // MB, far above the 8 MiB allowed.
    EXPECT_LT(CommittedBytes() - std::min(CommittedBytes(), bytesBefore), SIZE_T{8} << 20);
    // One NIM_ADD and 10,001 changes, the first of them from the update before the loop.
    EXPECT_EQ(shell.count, 10002u);

    const HICON last = tray->Icon();
    const HBITMAP colour = tray->ColourBitmap();
    const HBITMAP mask = tray->MaskBitmap();
    // GetObjectType gives 0 for a handle that names no object. The handles are shown to be bitmaps
    // here so that the zeros after the reset prove they were freed.
    EXPECT_EQ(::GetObjectType(colour), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_EQ(::GetObjectType(mask), static_cast<DWORD>(OBJ_BITMAP));
    tray.reset();
    EXPECT_FALSE(IconAlive(last));
    EXPECT_EQ(::GetObjectType(colour), 0u);
    EXPECT_EQ(::GetObjectType(mask), 0u);
    EXPECT_EQ(shell.calls.back().message, static_cast<DWORD>(NIM_DELETE));
}

TEST(WinTray, ShowsItsIconInTheSystemTray) {
    // Without an argument the tray talks to the real shell, so this test needs a desktop with a
    // tray to accept the icon.
    WinTray tray;
    const Picture picture = MakePicture(6);
    tray.Update(picture.data(), "Brennix");
    tray.Add();
    EXPECT_TRUE(tray.Shown());
    tray.ShowMessage("Brennix", "a warning");
    tray.Remove();
    EXPECT_FALSE(tray.Shown());
}
