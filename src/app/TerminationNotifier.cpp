/*
 * Turns signals read from a descriptor into a Qt signal once the event loop finds it readable;
 * without a descriptor nothing is watched or emitted.
 */
#include "app/TerminationNotifier.h"

#include <QSocketNotifier>

namespace brennix {

TerminationNotifier::TerminationNotifier(QObject* parent) : QObject(parent) {
    if (termination_.Descriptor() < 0) {
        return;
    }
    notifier_ = new QSocketNotifier(termination_.Descriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        while (const int number = termination_.TakeSignal()) {
            emit terminationRequested(number);
        }
    });
}

} // namespace brennix
