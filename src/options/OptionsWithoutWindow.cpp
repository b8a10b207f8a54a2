#include "options/OptionsWithoutWindow.h"

namespace brennix {

TOptionsWithoutWindow::TOptionsWithoutWindow(IMonitorLink& monitor)
    : monitor_(monitor), logic_(controls_, monitor) {
    controls_.changed = [this](std::string_view name) {
        if (!logic_.Filling()) {
            logic_.ControlChanged(name);
        }
    };
    logic_.FormCreate();
}

void TOptionsWithoutWindow::SetHideCaption(std::string_view caption) {
    controls_.SetCaption("Button4", caption);
}

void TOptionsWithoutWindow::ClickCheckBox(std::string_view name) {
    // The settings may have changed since (keys, another toggle): the box starts from them.
    logic_.GetSettings();
    logic_.MonitorCommand(name);
}

} // namespace brennix
