#pragma once

#include "app/ToolkitOnDemand.h"

#include <functional>
#include <memory>
#include <vector>

namespace brennix {

// The menu, options and history windows of a monitor window that is not the toolkit's own:
// the toolkit is loaded when one of them is first needed. Until then the menu's entries are
// kept, and nothing asks the toolkit anything.
class TDialogsOnDemand {
public:
    explicit TDialogsOnDemand(TToolkitOnDemand& toolkit) : toolkit_(toolkit) {}

    void Attach(TForm1* monitor) { monitor_ = monitor; }
    // Called whenever the toolkit made a top-level window.
    void SetToolkitWindowMade(std::function<void()> made) { windowMade_ = std::move(made); }
    TToolkitOnDemand& Toolkit() const { return toolkit_; }

    void MenuChanged(const std::vector<TrayMenuEntry>& entries);
    void PopupMenu(ScreenPoint at, bool wait);
    ScreenSize MenuSize();
    bool MenuOpen() const { return dialogs_ != nullptr && dialogs_->MenuOpen(); }
    IOptionsWindow* Options(bool make);
    void ShowOptions();
    void ShowHistory(bool aboveOptions);
    ScreenPoint CursorPosition();
    void ProcessPendingEvents();
    void Quit() { toolkit_.Quit(); }
    // The windows made go before the monitor they refer to.
    void Destroy() { dialogs_.reset(); }

private:
    IDialogs* Dialogs();

    TToolkitOnDemand& toolkit_;
    TForm1* monitor_ = nullptr;
    std::function<void()> windowMade_;
    std::vector<TrayMenuEntry> entries_;
    std::unique_ptr<IDialogs> dialogs_;
};

} // namespace brennix
