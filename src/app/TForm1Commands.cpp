// The monitor window's keyboard, mouse and context-menu commands. What a key or a menu item
// does is decided by the toolkit-free window commands; this only applies the result.
#include "app/TForm1.h"

#include "app/HistoryKeeper.h"
#include "history/qt/ShowHistory.h"

#include "options/qt/TFormOptions.h"
#include "platform/qt/QtText.h"
#include "settings/ApplicationTitle.h"
#include "window/KeyDownCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

using namespace brennix;

// Builds the popup from MenuItems() and keeps the pointers other methods use. The menu owns its
// actions, so those pointers live as long as displaypopup.
void TForm1::MakeContextMenu() {
    displaypopup = new QMenu(this);
    for (const MenuItem& item : MenuItems()) {
        QAction* action = item.caption.empty() ? displaypopup->addSeparator()
                                               : displaypopup->addAction(QText(item.caption));
        action->setObjectName(QText(item.name));
        action->setCheckable(item.checkable);
        if (item.command != MenuCommand::None) {
            const MenuCommand command = item.command;
            connect(action, &QAction::triggered, this,
                    [this, command] { MenuCommandChosen(command); });
        }
        // A caption, check mark or greying changes the tray's copy too.
        connect(action, &QAction::changed, this, &TForm1::UpdateTrayMenu);
        // Separators are pushed too, so an index here is the same index in MenuItems(). A choice
        // in the tray's menu comes back as that index and finds its command by it.
        MenuActions.push_back(action);
    }
    const auto named = [this](std::string_view name) {
        return displaypopup->findChild<QAction*>(QText(name));
    };
    mTitle = named("mTitle");
    mHide = named("mHide");
    mAlwaysonTop = named("mAlwaysonTop");
    mHideonMouseOver = named("mHideonMouseOver");
    mIgnoreMouse = named("mIgnoreMouse");
    named("mHistory")->setEnabled(history_ != nullptr);
}

// Needs MakeContextMenu() to have run, since it looks up the menu item.
void TForm1::OpenHistory() {
    if (historyOpened_ || !platform_.keepHistory) {
        return;
    }
    // Set before the attempt, so a history that could not be opened is not tried again; its menu
    // item then stays grey.
    historyOpened_ = true;
    history_ = THistoryKeeper::Open(platform_.settingsPath, platform_.historyClocks);
    displaypopup->findChild<QAction*>(QStringLiteral("mHistory"))->setEnabled(history_ != nullptr);
}

void TForm1::ShowHistory(QWidget* opener) {
    if (history_) {
        history::ShowHistoryWindow(history_->Store(), {ColDL, ColUL},
                                   opener != nullptr ? opener : this);
    }
}

// Menu items and keys go through the check box in the options window: click() toggles it and emits
// its signals, as a user's click would. Without that window, or with no check box of that name,
// nothing happens.
void TForm1::ClickOptionsBox(const char* name) {
    if (FormOptions == nullptr) {
        return;
    }
    if (auto* box = qobject_cast<QCheckBox*>(FormOptions->Control(name))) {
        box->click();
    }
}

void TForm1::MenuCommandChosen(MenuCommand command) {
    switch (command) {
    case MenuCommand::ShowOptions:
        ShowOptions();
        break;
    case MenuCommand::ShowHistory:
        ShowHistory();
        break;
    case MenuCommand::ResetGraph:
        mResetGraphClick();
        break;
    case MenuCommand::SmoothPeaks:
        mPeakClick();
        break;
    case MenuCommand::ToggleHide:
        ToggleHide();
        break;
    case MenuCommand::ToggleBorder:
        ClickOptionsBox("HideBorder");
        break;
    case MenuCommand::ToggleOnTop:
        ClickOptionsBox("AlwaysOnTop");
        break;
    case MenuCommand::ToggleHideOnMouseOver:
        ClickOptionsBox("HideOnMouseOver");
        break;
    case MenuCommand::ToggleIgnoreMouse:
        ClickOptionsBox("cbClickThrough");
        break;
    case MenuCommand::Close:
        close();
        break;
    case MenuCommand::None:
        break;
    }
}

// Stored samples are not erased here: the position, the wrap flag and the maxima go back to the
// start. Restarting the timer gives the next sample a full interval.
void TForm1::mResetGraphClick() {
    Timer1.stop();
    HistoryWrapped = false;
    SpeedCounter = 0;
    MaxDL = 0;
    MaxUL = 0;
    DrawGraph();
    Timer1.start();
}

void TForm1::FormKeyDown(int key, unsigned modifiers) {
    const auto result = MapKeyDown(key, modifiers, OuterBounds(), platform_.screen.PrimarySize());
    switch (result.command) {
    case KeyDownCommand::ToggleBorder:
        ClickOptionsBox("HideBorder");
        break;
    case KeyDownCommand::SetBounds:
        // Bounds that come back unchanged are not applied again.
        if (result.bounds != OuterBounds()) {
            SetOuterBounds(result.bounds);
        }
        break;
    case KeyDownCommand::None:
        break;
    }
}

void TForm1::FormMouseDown(Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) {
        DragStartX = x;
        DragStartY = y;
    }
}

void TForm1::FormMouseMove(Qt::MouseButtons buttons, int x, int y) {
    // The start point is not updated during a drag, because the move itself cancels the offset.
    // Pressed at (10, 5) with the cursor now at (14, 5), the window moves 4 to the right and the
    // cursor is over (10, 5) again. A start of -1 means that no drag is on.
    if (buttons.testFlag(Qt::LeftButton) && DragStartX != -1 && DragStartY != -1) {
        // The point under the cursor stays the same point of the window.
        move(pos() + QPoint(x - DragStartX, y - DragStartY));
    }
}

void TForm1::FormMouseUp() {
    DragStartX = -1;
    DragStartY = -1;
}

void TForm1::ScrDblClick() {
    ShowOptions();
}

void TForm1::BlinkDisplay(int period) {
    Trace("BlinkDisplay");
    // A filled blinkSteps_ is the mark of a running blink; BlinkStep() clears it after the last
    // step.
    if (!blinkSteps_.empty()) {
        return; // one blink at a time; a key pressed during it starts no second one
    }
    blinkSteps_ = BlinkSteps(period);
    BlinkStep(0);
}

// Shows one step and lets the timer call the next. With two steps the calls are 0, 1 and 2, and
// call 2 ends the blink and restores the normal picture.
void TForm1::BlinkStep(std::size_t step) {
    if (step >= blinkSteps_.size()) {
        blinkSteps_.clear();
        blinkInverted_ = false;
        update();
        return;
    }
    blinkInverted_ = blinkSteps_[step].inverted;
    // Painted at once, so the step's time starts with its picture already drawn.
    repaint();
    // Drops the previous step's connection; otherwise each timeout would run the earlier steps
    // again as well.
    blinkTimer_.disconnect();
    connect(&blinkTimer_, &QTimer::timeout, this, [this, step] { BlinkStep(step + 1); });
    blinkTimer_.start(blinkSteps_[step].ms);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    FormMouseDown(event->button(), at.x(), at.y());
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    FormMouseMove(event->buttons(), at.x(), at.y());
}

void TForm1::mouseReleaseEvent(QMouseEvent* /*event*/) {
    FormMouseUp();
}

// Qt sends the second press here instead of to mousePressEvent(). As the base class is not called,
// that press starts no drag.
void TForm1::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        ScrDblClick();
    }
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    displaypopup->popup(event->globalPos());
}
