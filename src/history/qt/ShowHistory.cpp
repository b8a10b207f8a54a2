#include "history/qt/ShowHistory.h"

#include <QApplication>

namespace brennix::history {

namespace {

// The window an earlier call made as a dialog of some opener; a window without one belongs
// to whoever made it.
THistoryWindow* WindowShowing(const IHistorySource& source) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* history = dynamic_cast<THistoryWindow*>(window);
        if (history != nullptr && history->parentWidget() != nullptr && history->Shows(source)) {
            return history;
        }
    }
    return nullptr;
}

} // namespace

THistoryWindow* ShowHistoryWindow(IHistorySource& source, HistoryColours colours, QWidget* opener) {
    static const SystemTimeZone zone;
    QWidget* owner = opener == nullptr ? nullptr : opener->window();
    THistoryWindow* window = WindowShowing(source);
    if (window == nullptr) {
        window = new THistoryWindow(source, zone, WallClockUtc, colours, owner);
        if (owner == nullptr) {
            window->setAttribute(Qt::WA_DeleteOnClose);
        }
    } else {
        window->SetColours(colours);
        if (owner != nullptr && window->parentWidget() != owner) {
            // A new parent hides the window and forgets its place; both come back.
            const QPoint place = window->pos();
            window->setParent(owner, window->windowFlags());
            window->move(place);
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace brennix::history
