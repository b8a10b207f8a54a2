#pragma once

#include "monitor/MonitorWindow.h"

#include <array>
#include <string>
#include <vector>

namespace brennix {

// An options window that only records what the monitor asks of it.
class RecordingOptions final : public IOptionsWindow {
public:
    bool IsShown() const override { return shown; }
    void ShowTotals(const TotalTexts& texts) override { totals = texts; }
    void GetAdapters() override { calls.emplace_back("GetAdapters"); }
    void ListAdapters() override { calls.emplace_back("ListAdapters"); }
    void SetHideCaption(std::string_view caption) override { hideCaption = caption; }
    void ClickCheckBox(std::string_view name) override { calls.emplace_back(name); }

    bool shown = false;
    TotalTexts totals;
    std::string hideCaption;
    std::vector<std::string> calls;
};

// The monitor's window for tests: no toolkit, every request written down. The window has no
// frame, so its outer bounds are its inside; a close request closes it at once, as a window
// system delivers the close event; timers run only when a test fires them.
class RecordingWindow final : public IMonitorWindow {
public:
    // Fires a running timer as the window system would; false when it is not running.
    bool Fire(TimerId id);
    bool TimerRunning(TimerId id) const { return timers[static_cast<std::size_t>(id)] > 0; }
    int TimerInterval(TimerId id) const { return timers[static_cast<std::size_t>(id)]; }
    // How often a call beginning with `call` was recorded.
    int Count(std::string_view call) const;
    TForm1* Monitor() const { return monitor_; }

    void Attach(TForm1* monitor) override { monitor_ = monitor; }
    IGlyphRasteriser& Glyphs() override { return glyphs_; }
    WindowHandle NativeHandle() override { return 1; }
    void SetTitle(std::string_view text) override { title = text; }
    void Invalidate() override { ++paints; }
    void PaintNow() override { ++paints; }
    WindowBounds OuterBounds() const override { return bounds; }
    void SetOuterBounds(const WindowBounds& to) override;
    void MoveTo(int left, int top) override;
    void SetMaximumSize(int width, int height) override { maximum = {width, height}; }
    bool HasFrame() const override { return !frameless; }
    void SetFramelessBeforeShow(bool value) override;
    bool IsVisible() const override { return visible; }
    void Show(bool activate) override;
    void Hide() override;
    void Raise() override { calls.emplace_back("Raise"); }
    void Activate() override { calls.emplace_back("Activate"); }
    void Close() override;
    void Quit() override { calls.emplace_back("Quit"); }
    void StartTimer(TimerId id, int ms) override;
    void StopTimer(TimerId id) override { timers[static_cast<std::size_t>(id)] = 0; }
    void MenuChanged(const std::vector<TrayMenuEntry>& entries) override { menu = entries; }
    void PopupMenu(ScreenPoint at, bool wait) override;
    bool MenuOpen() const override { return menuOpen; }
    ScreenPoint CursorPosition() const override { return cursor; }
    void ProcessPendingEvents() override {}
    IOptionsWindow* Options(bool make) override;
    void ShowOptions() override;
    void ShowHistory() override { calls.emplace_back("ShowHistory"); }

    std::vector<std::string> calls;
    std::string title;
    WindowBounds bounds{};
    ScreenSize maximum{};
    bool visible = false;
    bool frameless = false;
    bool shownOnce = false;
    bool closed = false;
    int paints = 0;
    std::array<int, 4> timers{}; // interval of each running timer, 0 when stopped
    std::vector<TrayMenuEntry> menu;
    bool menuOpen = false;
    ScreenPoint cursor{-1, -1};
    // Chosen from the menu as it opens; none when out of range.
    std::size_t menuChoice = static_cast<std::size_t>(-1);
    // Whether the options window exists; it is made by the first request with `make`.
    bool optionsMade = false;
    RecordingOptions options;
    // A real options window's presenter to hand out in place of the recording one.
    IOptionsWindow* presenter = nullptr;

private:
    // A fixed face: each character a filled block half as wide as it is high.
    class BlockGlyphs final : public IGlyphRasteriser {
    public:
        TFontFace Rasterise(const TFontKey& font, int pixelSize) override;
    };
    TForm1* monitor_ = nullptr;
    BlockGlyphs glyphs_;
};

} // namespace brennix
