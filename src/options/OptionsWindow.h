#pragma once

#include "traffic/TotalTexts.h"

#include <string_view>

namespace brennix {

// What the monitor asks of its options window once that window exists.
class IOptionsWindow {
public:
    virtual ~IOptionsWindow() = default;
    virtual bool IsShown() const = 0;
    virtual void ShowTotals(const brennix::TotalTexts& texts) = 0;
    // Reads the adapters again and lists those found since.
    virtual void GetAdapters() = 0;
    // Lists the adapters the monitor's catalogue gained since the list was last filled.
    virtual void ListAdapters() = 0;
    // The caption of the monitor's hide command, which the window's hide button repeats.
    virtual void SetHideCaption(std::string_view caption) = 0;
    // Clicks one of the window's check boxes for a key, menu or tray command of the monitor:
    // the change is applied as the box's own, and the keyboard stays where it is.
    virtual void ClickCheckBox(std::string_view name) = 0;
};

} // namespace brennix
