/*
 * Gives a monitor window that is not a Qt widget its Qt menu, options and history windows, by way
 * of a TMonitorWindowParts without an owner widget. After a step that may have created a Qt window
 * it calls windowMade_, so that the owner can react to the new window.
 */
#include "app/qt/QtDialogs.h"

#include "app/qt/OptionsMaking.h"
#include "options/qt/TFormOptions.h"

#include <QCursor>
#include <QMenu>

namespace brennix {

TQtDialogs::TQtDialogs(TForm1& monitor, std::function<void()> toolkitWindowMade)
    : windowMade_(std::move(toolkitWindowMade)) {
    parts_.Attach(&monitor);
    parts_.SetOptionsMaker([this, &monitor] {
        // Runs when the options window's history button is used, which opens the history above
        // that window.
        return MakeOptions(monitor, [this](TFormOptions* options) {
            parts_.ShowHistoryAbove(options);
            windowMade_();
        });
    });
}

TQtDialogs::~TQtDialogs() = default;

void TQtDialogs::MenuChanged(const std::vector<TrayMenuEntry>& entries) {
    parts_.MenuChanged(entries);
}

void TQtDialogs::PopupMenu(ScreenPoint at, bool wait) {
    parts_.PopupMenu(at, wait);
    windowMade_();
}

ScreenSize TQtDialogs::MenuSize() {
    const QSize size = parts_.Menu()->sizeHint();
    return {size.width(), size.height()};
}

IOptionsWindow* TQtDialogs::Options(bool make) {
    // Noted before the call below, which may make the window, so that windowMade_ is called only
    // for a new one.
    const bool made = parts_.FormOptions() != nullptr;
    IOptionsWindow* options = parts_.Options(make);
    if (!made && options != nullptr) {
        // Made now rather than when first shown, so that the monitor is in its group first.
        (void)parts_.FormOptions()->winId();
        windowMade_();
    }
    return options;
}

void TQtDialogs::ShowOptions() {
    (void)Options(true);
    // The call above has already made the native window and reported it, so this only shows it.
    parts_.ShowOptions();
}

void TQtDialogs::ShowHistory(bool aboveOptions) {
    TFormOptions* options = parts_.FormOptions();
    // A hidden options window cannot serve as opener, so the history then opens on its own.
    parts_.ShowHistoryAbove(aboveOptions && options != nullptr && options->isVisible() ? options
                                                                                       : nullptr);
    windowMade_();
}

ScreenPoint TQtDialogs::CursorPosition() const {
    const QPoint at = QCursor::pos();
    return {at.x(), at.y()};
}

} // namespace brennix
