#include "history/qt/ShowHistory.h"

namespace brennix::history {

THistoryWindow* ShowHistoryWindow(IHistorySource& source, HistoryColours colours, QWidget* parent) {
    static const SystemTimeZone zone;
    auto* window = parent == nullptr
                       ? nullptr
                       : dynamic_cast<THistoryWindow*>(parent->findChild<QWidget*>(
                             QStringLiteral("HistoryWindow"), Qt::FindDirectChildrenOnly));
    if (window == nullptr) {
        window = new THistoryWindow(source, zone, WallClockUtc, colours, parent);
        if (parent == nullptr) {
            window->setAttribute(Qt::WA_DeleteOnClose);
        }
    } else {
        window->SetColours(colours);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace brennix::history
