/*
 * Runs the options presenter over controls in memory, without a lookup, and passes on their
 * changes except while the logic fills them.
 */
#include "options/OptionsWithoutWindow.h"

namespace brennix {

TOptionsWithoutWindow::TOptionsWithoutWindow(IMonitorLink& monitor)
    : TOptionsPresenter(controls, monitor, nullptr, {}) {
    controls.changed = [this](std::string_view name) {
        if (!Logic().Filling()) {
            ControlChanged(name);
        }
    };
    controls.hidden = [this] { Hidden(); };
    FormCreate();
}

} // namespace brennix
