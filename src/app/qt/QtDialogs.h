#pragma once

#include "app/Toolkit.h"
#include "app/qt/MonitorWindowParts.h"

#include <functional>

namespace brennix {

// The menu, options and history windows of a monitor window that is not a Qt widget.
class TQtDialogs final : public IDialogs {
public:
    TQtDialogs(TForm1& monitor, std::function<void()> toolkitWindowMade);
    ~TQtDialogs() override;

    void MenuChanged(const std::vector<TrayMenuEntry>& entries) override;
    void PopupMenu(ScreenPoint at, bool wait) override;
    ScreenSize MenuSize() override;
    bool MenuOpen() const override { return TMonitorWindowParts::MenuOpen(); }
    IOptionsWindow* Options(bool make) override;
    void ShowOptions() override;
    void ShowHistory(bool aboveOptions) override;
    ScreenPoint CursorPosition() const override;

private:
    TMonitorWindowParts parts_{nullptr};
    std::function<void()> windowMade_;
};

} // namespace brennix
