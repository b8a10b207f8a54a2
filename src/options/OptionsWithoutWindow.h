#pragma once

#include "options/MemoryControls.h"
#include "options/MonitorLink.h"
#include "options/OptionsLogic.h"
#include "options/OptionsWindow.h"

namespace brennix {

// The options logic for a shell that has no options window: the monitor's menu toggles and
// the border key still change a setting the way the window's check box does, through the
// same logic, over controls kept in memory. Never shown.
class TOptionsWithoutWindow final : public IOptionsWindow {
public:
    explicit TOptionsWithoutWindow(IMonitorLink& monitor);

    bool IsShown() const override { return false; }
    void ShowTotals(const TotalTexts& /*texts*/) override {}
    void GetAdapters() override { monitor_.ReadAdapters(); }
    void ListAdapters() override {}
    void SetHideCaption(std::string_view caption) override;
    void ClickCheckBox(std::string_view name) override;

private:
    IMonitorLink& monitor_;
    TMemoryControls controls_;
    TOptionsLogic logic_;
};

} // namespace brennix
