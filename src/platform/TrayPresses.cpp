#include "platform/TrayPresses.h"

#include <cstdlib>

namespace brennix {

std::vector<TrayEvent> TTrayPresses::Press(int button, std::uint32_t time, int x, int y) {
    if (button != 1) {
        pending_ = false; // another button between two left presses parts them
        return {};
    }
    // Unsigned difference: the server's clock wraps after 49 days.
    const bool paired = pending_ && time - time_ <= kDoubleClickMs &&
                        std::abs(x - x_) <= kDoubleClickDistance &&
                        std::abs(y - y_) <= kDoubleClickDistance;
    if (paired) {
        pending_ = false;
        return {TrayEvent::DoubleClick};
    }
    pending_ = true;
    time_ = time;
    x_ = x;
    y_ = y;
    return {};
}

std::vector<TrayEvent> TTrayPresses::Release(int button, std::uint32_t, int, int) {
    switch (button) {
    case 1:
        return {TrayEvent::LeftRelease};
    case 3:
        return {TrayEvent::RightRelease};
    default:
        return {};
    }
}

} // namespace brennix
