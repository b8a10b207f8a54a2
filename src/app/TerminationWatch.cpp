/*
 * Hands each signal taken from a descriptor to a callback run by the program's event loop.
 */
#include "app/TerminationWatch.h"

namespace brennix {

TTerminationWatch::TTerminationWatch(IEventLoop& loop,
                                     std::function<void(int signalNumber)> requested)
    : loop_(loop) {
    if (signals_.Descriptor() < 0) {
        return;
    }
    watch_ = loop_.WatchFd(signals_.Descriptor(), IEventLoop::Readable,
                           [this, requested = std::move(requested)](unsigned /*events*/) {
                               while (const int number = signals_.TakeSignal()) {
                                   requested(number);
                               }
                           });
}

TTerminationWatch::~TTerminationWatch() {
    // The watch's callback uses signals_ through this, so it goes here, before the members are
    // destroyed.
    loop_.Remove(watch_);
}

} // namespace brennix
