// The monitor window's tray icon, hiding and showing: the icon's picture and tip, its
// clicks, the Hide/Show command with its bounds repair, and hiding while the mouse rests on
// the window.
#include "app/TForm1.h"

#include "app/HistoryKeeper.h"

#include "options/qt/TFormOptions.h"
#include "settings/ApplicationTitle.h"
#include "window/MouseOverHiding.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPushButton>

using namespace brennix;

void TForm1::CreateTrayIcon() {
    Trace("CreateTrayIcon");
    if (platform_.tray == nullptr) {
        return;
    }
    platform_.tray->OnEvent([this](TrayEvent event, int x, int y) { WMTrayIcon(event, x, y); });
    platform_.tray->OnMenuChosen([this](std::size_t index) {
        if (index < MenuItems().size()) {
            MenuCommandChosen(MenuItems()[index].command);
        }
    });
    TrayBitmap.Fill(0xFF000000u); // black
    TrayTip = "--- " + std::string(kApplicationTitle) + " ---";
    UpdateTrayIcon(); // the picture first: a tray icon is shown with one
    UpdateTrayMenu();
    platform_.tray->Add();
}

void TForm1::UpdateTrayMenu() {
    if (platform_.tray == nullptr) {
        return;
    }
    std::vector<TrayMenuEntry> entries;
    entries.reserve(MenuActions.size());
    for (const QAction* action : MenuActions) {
        entries.push_back({action->isSeparator() ? std::string() : action->text().toStdString(),
                           action->isCheckable(), action->isChecked(), action->isEnabled()});
    }
    platform_.tray->SetMenu(entries);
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
        if ((FormOptions == nullptr || !FormOptions->isVisible()) && isVisible()) {
            raise();
            activateWindow();
        }
        TrayClicks.Release();
        if (!clicktimer.isActive()) {
            clicktimer.start(); // a running timer keeps its interval
        }
        break;
    case TrayEvent::DoubleClick:
        TrayClicks.DoubleClick();
        clicktimer.stop();
        ShowOptions();
        break;
    case TrayEvent::RightRelease:
        activateWindow();
        displaypopup->exec(QPoint(x, y));
        FormMouseUp(); // no drag goes on after the menu
        QApplication::processEvents();
        // The timers stay as the settings want them: only the pending click is dropped.
        TrayClicks.RightRelease();
        clicktimer.stop();
        QApplication::processEvents();
        break;
    }
}

void TForm1::clicktimerTimer() {
    clicktimer.stop();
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

void TForm1::ShowWithoutActivating() {
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void TForm1::ToggleHide() {
    if (mHide->text() == QString::fromUtf8(kHideCaption.data(), kHideCaption.size())) {
        mHide->setText(QString::fromUtf8(kShowCaption.data(), kShowCaption.size()));
        hide();
    } else {
        mHide->setText(QString::fromUtf8(kHideCaption.data(), kHideCaption.size()));
        ShowWithoutActivating();
        // A window dragged or sized out of reach comes back.
        SetOuterBounds(ApplyPlacementRule(OuterBounds(), platform_.screen.PrimarySize()));
        DrawGraph();
    }
    if (FormOptions != nullptr && FormOptions->Button4 != nullptr) {
        FormOptions->Button4->setText(mHide->text());
    }
    if (bOnTop && isVisible()) {
        raise();
    }
}

void TForm1::TimerWindowTimer() {
    // A hidden window keeps its place, so the cursor is tested against where it would be.
    switch (MouseOverTick(frameGeometry().contains(QCursor::pos()), isVisible(),
                          QApplication::activePopupWidget() != nullptr)) {
    case MouseOverStep::Hide:
        hide();
        break;
    case MouseOverStep::Show:
        ShowWithoutActivating();
        DrawGraph();
        break;
    case MouseOverStep::Redraw:
        DrawGraph();
        break;
    case MouseOverStep::Nothing:
        break;
    }
}
