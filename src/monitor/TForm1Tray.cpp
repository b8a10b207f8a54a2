// The monitor's tray icon, hiding and showing: the icon's picture and tip, its clicks, the
// Hide/Show command with its bounds repair, and hiding while the mouse rests on the window.
#include "monitor/TForm1.h"

#include "settings/ApplicationTitle.h"
#include "window/MouseOverHiding.h"

namespace brennix {

void TForm1::CreateTrayIcon() {
    Trace("CreateTrayIcon");
    if (platform_.tray == nullptr) {
        return;
    }
    platform_.tray->OnEvent([this](TrayEvent event, int x, int y) { WMTrayIcon(event, x, y); });
    platform_.tray->OnMenuChosen([this](std::size_t index) { MenuChosen(index); });
    TrayBitmap.Fill(0xFF000000u); // black
    TrayTip = "--- " + std::string(kApplicationTitle) + " ---";
    UpdateTrayIcon(); // the picture first: a tray icon is shown with one
    platform_.tray->SetMenu(menu_);
    platform_.tray->Add();
}

void TForm1::UpdateTrayIcon() {
    Trace("UpdateTrayIcon");
    if (platform_.tray == nullptr || TrayBitmap.IsNull()) {
        return;
    }
    static const std::string none;
    const std::string& quota = history_ ? history_->QuotaTip() : none;
    if (quota.empty()) {
        platform_.tray->Update(TrayBitmap.Bits(), TrayTip);
        return;
    }
    // One reused string: the tip is sent every second tick.
    trayTipWithQuota_.assign(TrayTip).append("\r\n").append(quota);
    platform_.tray->Update(TrayBitmap.Bits(), trayTipWithQuota_);
}

void TForm1::RemoveTrayIcon() {
    Trace("RemoveTrayIcon");
    if (platform_.tray != nullptr) {
        platform_.tray->Remove();
    }
}

void TForm1::WMTrayIcon(TrayEvent event, int x, int y) {
    switch (event) {
    case TrayEvent::LeftRelease:
        if (!OptionsShown() && window_.IsVisible()) {
            window_.Raise();
            window_.Activate();
        }
        TrayClicks.Release();
        if (!clicktimer.IsActive()) {
            clicktimer.Start(); // a running timer keeps its interval
        }
        break;
    case TrayEvent::DoubleClick:
        TrayClicks.DoubleClick();
        clicktimer.Stop();
        ShowOptions();
        break;
    case TrayEvent::RightRelease:
        window_.Activate();
        window_.PopupMenu({x, y}, true);
        FormMouseUp(); // no drag goes on after the menu
        window_.ProcessPendingEvents();
        // The timers stay as the settings want them: only the pending click is dropped.
        TrayClicks.RightRelease();
        clicktimer.Stop();
        window_.ProcessPendingEvents();
        break;
    }
}

void TForm1::clicktimerTimer() {
    clicktimer.Stop();
    switch (TrayClicks.TimerFired()) {
    case TTrayClicks::Tick::ShowOptions:
        ShowOptions();
        break;
    case TTrayClicks::Tick::ToggleHide:
        ToggleHide();
        break;
    case TTrayClicks::Tick::Nothing:
        break;
    }
}

void TForm1::ToggleHide() {
    TrayMenuEntry hide = MenuEntry("mHide");
    if (hide.caption == kHideCaption) {
        hide.caption = kShowCaption;
        SetMenuEntry("mHide", hide);
        window_.Hide();
    } else {
        hide.caption = kHideCaption;
        SetMenuEntry("mHide", hide);
        window_.Show(false);
        // A window dragged or sized out of reach comes back.
        SetOuterBounds(PlaceOnMonitors(OuterBounds(), platform_.screen.Monitors()));
        DrawGraph();
    }
    if (IOptionsWindow* options = window_.Options(false)) {
        options->SetHideCaption(hide.caption);
    }
    if (bOnTop && window_.IsVisible()) {
        window_.Raise();
    }
}

void TForm1::TimerWindowTimer() {
    // A hidden window keeps its place, so the cursor is tested against where it would be.
    const WindowBounds frame = OuterBounds();
    const ScreenPoint cursor = window_.CursorPosition();
    const bool inside = cursor.x >= frame.left && cursor.x < frame.left + frame.width &&
                        cursor.y >= frame.top && cursor.y < frame.top + frame.height;
    switch (MouseOverTick(inside, window_.IsVisible(), window_.MenuOpen())) {
    case MouseOverStep::Hide:
        window_.Hide();
        break;
    case MouseOverStep::Show:
        window_.Show(false);
        DrawGraph();
        break;
    case MouseOverStep::Redraw:
        DrawGraph();
        break;
    case MouseOverStep::Nothing:
        break;
    }
}

} // namespace brennix
