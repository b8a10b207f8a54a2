/*
 * Watches the loop's descriptor through Qt and dispatches whenever it is readable; `loop` is held
 * by reference and must outlive the notifier.
 */
#include "platform/qt/QtJoinedLoop.h"

#include <QSocketNotifier>

namespace brennix {

std::unique_ptr<QObject> JoinLoop(IJoinableLoop& loop) {
    auto notifier = std::make_unique<QSocketNotifier>(loop.Fd(), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [&loop] { loop.DispatchReady(); });
    return notifier;
}

} // namespace brennix
