#pragma once

#include "graph/win/GdiGlyphRasteriser.h"
#include "monitor/MonitorWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The window system's handles, without windows.h: its macros would take the core's names of
// the style words.
struct HWND__;
struct HMENU__;

namespace brennix {

// The monitor's window on Win32: a window class of its own, owned by a hidden application
// window that carries the taskbar button. Its window procedure turns messages into the
// monitor's calls; the monitor's requests become Win32 calls.
class TWinMonitorWindow final : public IMonitorWindow {
public:
    // `trace` hears the requests a test cannot see on the screen (the options and history
    // windows asked for); `makeOptions` gives the options the monitor works through.
    TWinMonitorWindow(std::function<void(std::string_view)> trace,
                      std::function<std::unique_ptr<IOptionsWindow>(TForm1&)> makeOptions);
    ~TWinMonitorWindow() override;
    TWinMonitorWindow(const TWinMonitorWindow&) = delete;
    TWinMonitorWindow& operator=(const TWinMonitorWindow&) = delete;

    HWND__* Handle() const { return window_; }
    HWND__* ApplicationWindow() const { return application_; }
    // How the options window made by `makeOptions` is shown.
    void SetOptionsShower(std::function<void(IOptionsWindow&)> show) {
        showOptions_ = std::move(show);
    }
    // The context menu as it stands.
    HMENU__* Menu() const { return menu_; }
    // The window procedure's work for one message of the monitor window.
    std::intptr_t Handle(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    // IMonitorWindow
    void Attach(TForm1* monitor) override { monitor_ = monitor; }
    bool Attached() const { return monitor_ != nullptr; }
    brennix::IGlyphRasteriser& Glyphs() override { return glyphs_; }
    brennix::WindowHandle NativeHandle() override;
    void SetTitle(std::string_view title) override;
    void Invalidate() override;
    void PaintNow() override;
    brennix::WindowBounds OuterBounds() const override;
    void SetOuterBounds(const brennix::WindowBounds& bounds) override;
    void MoveTo(int left, int top) override;
    void SetMaximumSize(int width, int height) override;
    bool HasFrame() const override;
    void SetFramelessBeforeShow(bool frameless) override;
    bool IsVisible() const override;
    void Show(bool activate) override;
    void Hide() override;
    void Raise() override;
    void Activate() override;
    void Close() override;
    void Quit() override;
    void StartTimer(brennix::TimerId id, int ms) override;
    void StopTimer(brennix::TimerId id) override;
    void MenuChanged(const std::vector<brennix::TrayMenuEntry>& entries) override;
    void PopupMenu(brennix::ScreenPoint at, bool wait) override;
    bool MenuOpen() const override { return menuOpen_; }
    brennix::ScreenPoint CursorPosition() const override;
    void ProcessPendingEvents() override;
    IOptionsWindow* Options(bool make) override;
    void ShowOptions() override;
    void ShowHistory() override;

private:
    void Paint();
    void Resized();
    void Trace(std::string_view step) const;

    std::function<void(std::string_view)> trace_;
    std::function<std::unique_ptr<IOptionsWindow>(TForm1&)> makeOptions_;
    std::function<void(IOptionsWindow&)> showOptions_;
    std::unique_ptr<IOptionsWindow> options_;
    TForm1* monitor_ = nullptr;
    brennix::TGdiGlyphRasteriser glyphs_;
    HWND__* application_ = nullptr;
    HWND__* window_ = nullptr;
    HMENU__* menu_ = nullptr;
    bool menuOpen_ = false;
    bool closing_ = false;
    int maximumWidth_ = 0;
    int maximumHeight_ = 0;
};

} // namespace brennix
