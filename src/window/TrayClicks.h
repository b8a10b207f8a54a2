#pragma once

namespace brennix {

// Tells a single click on the tray icon from a double click. Each left release counts and
// starts the click timer (a running timer keeps its interval); the window system's double
// click opens the options window at once and marks the pending tick as handled. When the
// timer fires: one click hides or shows the monitor, two unpaired clicks open the options
// window, and so does a burst of three or more where no double click was reported: a
// StatusNotifier host reports no double click, and some (waybar) activate the item for each
// press of a double click and once more for the double click itself. A right click only
// stops the timer.
class TTrayClicks {
public:
    enum class Tick { Nothing, ShowOptions, ToggleHide };

    // Left button released over the icon.
    void Release();
    // The window system paired two releases into a double click: show the options now.
    void DoubleClick();
    // Right button released: the menu opens; a pending tick is dropped, the count stays.
    void RightRelease() { timerRunning_ = false; }
    // The click timer fired: what to do, after which the state is idle again.
    Tick TimerFired();

    bool TimerRunning() const { return timerRunning_; }
    int Counter() const { return counter_; }
    bool DoubleClicked() const { return doubleClicked_; }

private:
    int counter_ = -1;
    bool timerRunning_ = false;
    bool doubleClicked_ = false;
};

} // namespace brennix
