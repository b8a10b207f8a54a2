#pragma once

#include "app/qt/MonitorWindowParts.h"
#include "graph/freetype/FreeTypeGlyphRasteriser.h"
#include "monitor/MonitorWindow.h"
#include "platform/x11/qt/X11FrameExtents.h"
#include "settings/Placement.h"
#include "window/FrameBounds.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QAction;
namespace brennix {

class TFormOptions;

// The monitor's window on Qt: turns the widget's events into the monitor's calls and carries
// out what the monitor asks of its window. The monitor is attached as it is made.
class TQtMonitorWindow : public QWidget, public IMonitorWindow {
    Q_OBJECT
public:
    TQtMonitorWindow();
    ~TQtMonitorWindow() override;

    // Makes the options window the first time it is needed; it lives elsewhere.
    void SetOptionsMaker(std::function<TFormOptions*()> make) {
        parts_.SetOptionsMaker(std::move(make));
    }
    TFormOptions* FormOptions() const { return parts_.FormOptions(); }
    // The traffic history window, above `opener` (the monitor when none is named).
    void ShowHistoryAbove(QWidget* opener);
    // Gives the bounds asked for once more when the window manager has told the frame's size.
    void ApplyBoundsAwaitingFrame();

    // IMonitorWindow
    void Attach(TForm1* monitor) override {
        monitor_ = monitor;
        parts_.Attach(monitor);
    }
    brennix::IGlyphRasteriser& Glyphs() override { return glyphs_; }
    brennix::WindowHandle NativeHandle() override { return winId(); }
    void SetTitle(std::string_view title) override;
    void Invalidate() override { update(); }
    void PaintNow() override { repaint(); }
    brennix::WindowBounds OuterBounds() const override;
    void SetOuterBounds(const brennix::WindowBounds& bounds) override;
    void MoveTo(int left, int top) override;
    void SetMaximumSize(int width, int height) override { setMaximumSize(width, height); }
    bool HasFrame() const override { return !windowFlags().testFlag(Qt::FramelessWindowHint); }
    void SetFramelessBeforeShow(bool frameless) override;
    bool IsVisible() const override { return isVisible(); }
    void Show(bool activate) override;
    void Hide() override { hide(); }
    void Raise() override { raise(); }
    void Activate() override { activateWindow(); }
    void Close() override { close(); }
    void Quit() override;
    void StartTimer(brennix::TimerId id, int ms) override { parts_.StartTimer(id, ms); }
    void StopTimer(brennix::TimerId id) override { parts_.StopTimer(id); }
    void MenuChanged(const std::vector<brennix::TrayMenuEntry>& entries) override {
        parts_.MenuChanged(entries);
    }
    void PopupMenu(brennix::ScreenPoint at, bool wait) override { parts_.PopupMenu(at, wait); }
    bool MenuOpen() const override { return TMonitorWindowParts::MenuOpen(); }
    brennix::ScreenPoint CursorPosition() const override;
    void ProcessPendingEvents() override;
    IOptionsWindow* Options(bool make) override { return parts_.Options(make); }
    void ShowOptions() override { parts_.ShowOptions(); }
    void ShowHistory() override { ShowHistoryAbove(nullptr); }
    void DestroyDialogs() override { parts_.DestroyOptions(); }
    TForm1* Monitor() const { return monitor_; }

private:
    // Made before the menu is named below.
    TMonitorWindowParts parts_{this};

public:
    QMenu* displaypopup = parts_.Menu();

signals:
    // The first complete picture has been painted into the window, once per window.
    void firstFramePainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TForm1* monitor_ = nullptr;
    brennix::TFreeTypeGlyphRasteriser glyphs_;
    // The frame the window manager reports around the window, the last it reported: it takes
    // the report away while the window is hidden.
    std::optional<brennix::FrameExtents> KnownFrame() const;
    // Sets the window's own bounds; the window manager reads the position as the window's
    // own corner.
    void SetClientBounds(const brennix::WindowBounds& client);

    bool firstFramePainted_ = false;
    mutable std::optional<brennix::FrameExtents> knownFrame_;
    brennix::TFrameExtentsWatch frameWatch_;
    // Bounds asked for before the window manager told us the frame's size; applied again
    // once it has, so a framed window does not grow by its frame at every start.
    std::optional<brennix::WindowBounds> boundsAwaitingFrame_;
};

} // namespace brennix
