#pragma once

#include "platform/Tray.h"

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brennix {

// How the tray reaches the shell: Shell_NotifyIconW, or a stand-in where a test plays the
// taskbar. Returns whether the shell took the request.
using NotifyIconCall = std::function<bool(DWORD message, NOTIFYICONDATAW& data)>;

// The icon in the taskbar's notification area. A hidden top-level window of its own gets the
// icon's mouse messages and the "TaskbarCreated" broadcast (a message-only window never sees
// broadcasts), so the icon comes back when Explorer starts after the program or restarts.
// Everything runs on the thread that made the tray, from its window procedure.
class WinTray final : public ITray {
public:
    // The message the shell sends the window for the icon's mouse events.
    static constexpr UINT kCallbackMessage = WM_APP + 1;
    // szTip holds this many characters before its terminating zero.
    static constexpr std::size_t kTipUnits = 127;

    explicit WinTray(NotifyIconCall notify = ShellNotifyIcon());
    ~WinTray() override;
    WinTray(const WinTray&) = delete;
    WinTray& operator=(const WinTray&) = delete;

    void Add() override;
    void Remove() override;
    void Update(const std::uint32_t* pixels, std::string_view tip) override;
    void OnEvent(std::function<void(TrayEvent, int, int)> handler) override;
    void ShowMessage(std::string_view title, std::string_view text) override;
    // Windows tells the program of the right click, which opens the program's own menu: the
    // entries are only kept.
    void SetMenu(const std::vector<TrayMenuEntry>& entries) override;
    void OnMenuChosen(std::function<void(std::size_t)> handler) override;

    static NotifyIconCall ShellNotifyIcon();

    // The window the shell reports to, the icon and tip last handed to it, and whether the
    // shell shows the icon now.
    HWND Window() const { return window_; }
    HICON Icon() const { return icon_; }
    const std::wstring& Tip() const { return tip_; }
    bool Shown() const { return shown_; }
    const std::vector<TrayMenuEntry>& Menu() const { return menuEntries_; }
    // The colour and mask bitmaps every icon is made from; they live as long as the tray.
    HBITMAP ColourBitmap() const { return colour_; }
    HBITMAP MaskBitmap() const { return mask_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    NOTIFYICONDATAW Identity() const;
    void Register();
    void ShowPendingMessage();

    NotifyIconCall notify_;
    HWND window_ = nullptr;
    UINT taskbarCreated_ = 0;
    // The picture is written into the DIB section's own memory; each update makes a new icon
    // from it, and the shell copies that icon.
    HBITMAP colour_ = nullptr;
    HBITMAP mask_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    HICON icon_ = nullptr;
    std::array<std::uint32_t, kSize * kSize> picture_{};
    bool pictured_ = false;
    std::wstring tip_;
    // Add() asked for the icon and no Remove() since; Shown() once the shell has it.
    bool wanted_ = false;
    bool shown_ = false;
    // A warning given while the shell did not show the icon waits for it.
    std::wstring pendingTitle_;
    std::wstring pendingText_;
    bool messagePending_ = false;
    std::function<void(TrayEvent, int, int)> handler_;
    std::vector<TrayMenuEntry> menuEntries_;
    std::function<void(std::size_t)> menuHandler_;
};

} // namespace brennix
