#pragma once

#include "platform/Screen.h"

namespace brennix {

// The primary screen as Qt reports it, in the same pixels that window geometry uses.
class QtScreen final : public IScreen {
public:
    ScreenSize PrimarySize() const override;
    ScreenSize PrimaryPixelSize() const override;
    std::vector<MonitorArea> Monitors() const override;
};

} // namespace brennix
