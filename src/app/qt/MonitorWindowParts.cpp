/*
 * Holds the timers, context menu and options window that a monitor window needs, and passes timer
 * ticks and menu choices on to the attached monitor. The menu grows from the entries it is given
 * and is then updated in place, while the options window is made on first demand by a function set
 * from outside. Attach must come before a menu choice or a request for the history window, since
 * both go straight to the monitor.
 */
#include "app/qt/MonitorWindowParts.h"

#include "app/HistoryKeeper.h"
#include "history/qt/ShowHistory.h"
#include "monitor/TForm1.h"
#include "options/qt/TFormOptions.h"
#include "platform/qt/QtText.h"
#include "window/MenuModel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace brennix {

TMonitorWindowParts::TMonitorWindowParts(QWidget* menuOwner)
    : menu_(new QMenu(menuOwner)), ownsMenu_(menuOwner == nullptr) {
    // The index doubles as the TimerId, which is why StartTimer and StopTimer can use the id as a
    // subscript.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        const auto id = static_cast<TimerId>(i);
        connect(&timers_[i], &QTimer::timeout, this, [this, id] {
            // The monitor is attached after construction, so a tick without one is dropped.
            if (monitor_ != nullptr) {
                monitor_->TimerFired(id);
            }
        });
    }
}

TMonitorWindowParts::~TMonitorWindowParts() {
    DestroyOptions();
    // A menu with an owner is that widget's Qt child and is deleted by it.
    if (ownsMenu_) {
        delete menu_;
    }
}

void TMonitorWindowParts::DestroyOptions() {
    options_.reset();
}

// Starting a timer that already runs restarts it with the new interval.
void TMonitorWindowParts::StartTimer(TimerId id, int ms) {
    timers_[static_cast<std::size_t>(id)].start(ms);
}

void TMonitorWindowParts::StopTimer(TimerId id) {
    timers_[static_cast<std::size_t>(id)].stop();
}

void TMonitorWindowParts::MenuChanged(const std::vector<TrayMenuEntry>& entries) {
    // Made once, then changed in place: an open menu keeps its items.
    for (std::size_t i = menuActions_.size(); i < entries.size(); ++i) {
        // Whether an entry is a separator is settled here, by its empty caption, and later updates
        // do not change it.
        QAction* action =
            entries[i].caption.empty() ? menu_->addSeparator() : menu_->addAction(QString());
        if (i < MenuItems().size()) {
            action->setObjectName(QText(MenuItems()[i].name));
        }
        // Only a user's choice emits triggered; the setChecked below does not, so an update never
        // comes back as a choice.
        connect(action, &QAction::triggered, this, [this, i] { monitor_->MenuChosen(i); });
        menuActions_.push_back(action);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QAction* action = menuActions_[i];
        if (!action->isSeparator()) {
            action->setText(QText(entries[i].caption));
        }
        // A check mark has effect only on a checkable action, so this comes first.
        action->setCheckable(entries[i].checkable);
        action->setChecked(entries[i].checked);
        action->setEnabled(entries[i].enabled);
    }
}

void TMonitorWindowParts::PopupMenu(ScreenPoint at, bool wait) {
    // exec runs its own event loop until the menu closes, while popup returns at once.
    if (wait) {
        menu_->exec(QPoint(at.x, at.y));
    } else {
        menu_->popup(QPoint(at.x, at.y));
    }
}

bool TMonitorWindowParts::MenuOpen() {
    // Another popup of the application, such as an open drop-down list, counts as well.
    return QApplication::activePopupWidget() != nullptr;
}

IOptionsWindow* TMonitorWindowParts::Options(bool make) {
    // With make false this only asks for an existing window, and the result may be null.
    if (options_ == nullptr && make && makeOptions_) {
        options_.reset(makeOptions_());
    }
    return options_.get();
}

void TMonitorWindowParts::ShowOptions() {
    if (Options(true) == nullptr) {
        return;
    }
    options_->show();
    // show does nothing for a window already visible, so it is also brought forward.
    options_->raise();
    options_->activateWindow();
}

void TMonitorWindowParts::ShowHistoryAbove(QWidget* opener) {
    if (auto* keeper = monitor_->History()) {
        history::ShowHistoryWindow(keeper->Store(), {monitor_->ColDL, monitor_->ColUL}, opener);
    }
}

} // namespace brennix
