/*
 * Counts left releases until the click timer fires, then turns the count into one action.
 */
#include "window/TrayClicks.h"

namespace brennix {

void TTrayClicks::Release() {
    timerRunning_ = true;
    ++counter_;
}

void TTrayClicks::DoubleClick() {
    counter_ = -1;
    timerRunning_ = false;
    doubleClicked_ = true;
}

TTrayClicks::Tick TTrayClicks::TimerFired() {
    Tick tick = Tick::Nothing;
    // Counting starts at -1, so 1 means two releases and 2 means three.
    if (counter_ == 1 || (counter_ >= 2 && !doubleClicked_)) {
        tick = Tick::ShowOptions;
    } else if (!doubleClicked_) {
        tick = Tick::ToggleHide;
    }
    counter_ = -1;
    timerRunning_ = false;
    doubleClicked_ = false;
    return tick;
}

} // namespace brennix
