/*
 * Keeps the window's state in plain fields and logs many of the requests as text in `calls`, so a
 * test can check what was asked and in which order. Some requests run straight back into the
 * attached monitor before they return: a resize, the first close, a menu choice and a fired timer.
 * With no monitor attached, those steps change the fields at most.
 */
#include "monitor/fake/RecordingWindow.h"

#include "monitor/TForm1.h"

#include <algorithm>

namespace brennix {

// The timer keeps its interval and goes on running after it fires, until StopTimer sets its entry
// to 0.
bool RecordingWindow::Fire(TimerId id) {
    if (!TimerRunning(id) || monitor_ == nullptr) {
        return false;
    }
    monitor_->TimerFired(id);
    return true;
}

// Matches by prefix, so "Show" also counts "ShowWithoutActivating" and "ShowOptions".
int RecordingWindow::Count(std::string_view call) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [call](const auto& c) {
        return std::string_view(c).substr(0, call.size()) == call;
    }));
}

void RecordingWindow::SetOuterBounds(const WindowBounds& to) {
    bounds = to;
    bounds.width = std::max(bounds.width, 1);
    bounds.height = std::max(bounds.height, 1);
    calls.push_back("SetOuterBounds " + std::to_string(bounds.left) + " " +
                    std::to_string(bounds.top) + " " + std::to_string(bounds.width) + " " +
                    std::to_string(bounds.height));
    if (monitor_ != nullptr) {
        // Called after the bounds are stored, so the monitor reads the new ones; a change of
        // position alone calls it too.
        monitor_->FormResize(bounds.width, bounds.height, 1.0);
    }
}

void RecordingWindow::MoveTo(int left, int top) {
    bounds.left = left;
    bounds.top = top;
    calls.push_back("MoveTo " + std::to_string(left) + " " + std::to_string(top));
}

void RecordingWindow::SetFramelessBeforeShow(bool value) {
    if (!shownOnce) {
        frameless = value;
    }
}

void RecordingWindow::Show(bool activate) {
    calls.emplace_back(activate ? "Show" : "ShowWithoutActivating");
    visible = true;
    shownOnce = true;
}

void RecordingWindow::Hide() {
    calls.emplace_back("Hide");
    visible = false;
}

void RecordingWindow::Close() {
    calls.emplace_back("Close");
    if (closed) {
        return;
    }
    // Set before FormClose, so a Close made from inside it is recorded but goes no further. The
    // window still counts as visible meanwhile.
    closed = true;
    if (monitor_ != nullptr) {
        monitor_->FormClose();
    }
    visible = false;
}

void RecordingWindow::StartTimer(TimerId id, int ms) {
    // A timer of 0 ms still runs: it fires whenever the loop is idle.
    timers[static_cast<std::size_t>(id)] = std::max(ms, 1);
}

void RecordingWindow::PopupMenu(ScreenPoint at, bool wait) {
    calls.push_back("PopupMenu " + std::to_string(at.x) + " " + std::to_string(at.y) +
                    (wait ? " wait" : ""));
    if (monitor_ != nullptr && menuChoice < menu.size()) {
        const std::size_t chosen = menuChoice;
        // Cleared before the monitor acts on it, so each choice serves one menu and a menu opened
        // from MenuChosen picks nothing by itself.
        menuChoice = static_cast<std::size_t>(-1);
        monitor_->MenuChosen(chosen);
    }
}

IOptionsWindow* RecordingWindow::Options(bool make) {
    if (make && !optionsMade) {
        optionsMade = true;
        calls.emplace_back("MakeOptions");
    }
    if (!optionsMade) {
        return nullptr;
    }
    return presenter != nullptr ? presenter : static_cast<IOptionsWindow*>(&options);
}

void RecordingWindow::ShowOptions() {
    Options(true);
    options.shown = true;
    calls.emplace_back("ShowOptions");
}

TFontFace RecordingWindow::BlockGlyphs::Rasterise(const TFontKey& /*font*/, int pixelSize) {
    TFontFace face;
    face.Height = std::max(pixelSize, 1);
    // A pixel size of 16 gives blocks 8 wide with an advance of 9; a size of 0 still gives one
    // pixel.
    const int width = std::max(face.Height / 2, 1);
    for (auto& glyph : face.Glyphs) {
        glyph.Advance = width + 1;
        for (int y = 0; y < face.Height; ++y) {
            for (int x = 0; x < width; ++x) {
                glyph.Pixels.push_back(
                    {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
            }
        }
    }
    return face;
}

} // namespace brennix
