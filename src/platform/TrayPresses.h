#pragma once

#include "platform/Tray.h"

#include <cstdint>
#include <vector>

namespace brennix {

// Turns the mouse buttons on a tray icon drawn by the program into the tray's events, in
// the order the Windows shell reports them: a release of the left button is a
// LeftRelease, a second left press soon after the first and near it is a DoubleClick (its
// release follows as a LeftRelease), a release of the right button a RightRelease. A third
// press starts over: it is never the second click of another double click.
class TTrayPresses {
public:
    // The desktop's usual figures where no toolkit setting says otherwise.
    static constexpr std::uint32_t kDoubleClickMs = 400;
    static constexpr int kDoubleClickDistance = 5;

    // `button` is X's number (1 left, 3 right); `time` the server's milliseconds.
    std::vector<TrayEvent> Press(int button, std::uint32_t time, int x, int y);
    std::vector<TrayEvent> Release(int button, std::uint32_t time, int x, int y);

private:
    bool pending_ = false; // a first left press that a second could pair with
    std::uint32_t time_ = 0;
    int x_ = 0;
    int y_ = 0;
};

} // namespace brennix
