#pragma once

#include "monitor/MonitorWindow.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;
namespace brennix {

class TFormOptions;

// What the monitor's window does alike wherever it is shown (the toolkit's widget, or the
// program's own X11 window or Wayland layer surface): its timers, its context menu, the options
// window and the history window, all of them Qt's.
class TMonitorWindowParts : public QObject {
public:
    // The menu belongs to `menuOwner`, or to this object without one.
    explicit TMonitorWindowParts(QWidget* menuOwner);
    ~TMonitorWindowParts() override;

    void Attach(TForm1* monitor) { monitor_ = monitor; }
    TForm1* Monitor() const { return monitor_; }
    void SetOptionsMaker(std::function<TFormOptions*()> make) { makeOptions_ = std::move(make); }
    TFormOptions* FormOptions() const { return options_.get(); }
    // The options window goes before the monitor it refers to.
    void DestroyOptions();
    QMenu* Menu() const { return menu_; }

    void StartTimer(brennix::TimerId id, int ms);
    void StopTimer(brennix::TimerId id);
    void MenuChanged(const std::vector<brennix::TrayMenuEntry>& entries);
    void PopupMenu(brennix::ScreenPoint at, bool wait);
    static bool MenuOpen();
    IOptionsWindow* Options(bool make);
    void ShowOptions();
    // The traffic history window, above `opener` (none: a window of its own).
    void ShowHistoryAbove(QWidget* opener);

private:
    TForm1* monitor_ = nullptr;
    QMenu* menu_ = nullptr;
    bool ownsMenu_ = false;
    std::array<QTimer, 4> timers_;
    std::vector<QAction*> menuActions_;
    std::function<TFormOptions*()> makeOptions_;
    std::unique_ptr<TFormOptions> options_;
};

} // namespace brennix
