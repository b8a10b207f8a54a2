#pragma once

#include "platform/Screen.h"

namespace brennix {

// The primary monitor: its size in the coordinates windows are placed in, and in device
// pixels, which differ when the program is not aware of a scaled screen.
class WinScreen final : public IScreen {
public:
    ScreenSize PrimarySize() const override;
    ScreenSize PrimaryPixelSize() const override;
    std::vector<MonitorArea> Monitors() const override;
};

} // namespace brennix
