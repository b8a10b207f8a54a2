#pragma once

#include "options/MemoryControls.h"
#include "options/MonitorLink.h"
#include "options/OptionsPresenter.h"

namespace brennix {

// The controls of a shell without an options window, made before the presenter over them.
struct TOptionsWithoutWindowControls {
    TMemoryControls controls;
};

// The options window's presenter for a shell that has no options window: the monitor's menu
// toggles and the border key still change a setting the way the window's check box does,
// through the same presenter, over controls kept in memory. Never shown.
class TOptionsWithoutWindow final : private TOptionsWithoutWindowControls,
                                    public TOptionsPresenter {
public:
    explicit TOptionsWithoutWindow(IMonitorLink& monitor);

    TMemoryControls& Controls() { return controls; }
};

} // namespace brennix
