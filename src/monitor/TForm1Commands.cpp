// The monitor's keyboard, mouse and context-menu commands. What a key or a menu item does is
// decided by the window commands; this applies the result.
#include "monitor/TForm1.h"

#include "settings/ApplicationTitle.h"
#include "window/KeyCommands.h"
#include "window/KeyDownCommands.h"

namespace brennix {

// Entries are built in MenuItems() order, and that order must hold: MenuChosen, MenuEntry and
// SetMenuEntry all match an entry to its item by position alone.
void TForm1::MakeContextMenu() {
    menu_.clear();
    for (const MenuItem& item : MenuItems()) {
        menu_.push_back(
            {std::string(item.caption), item.checkable, MenuChecked(item.command, *this), true});
    }
    for (std::size_t i = 0; i < menu_.size(); ++i) {
        if (MenuItems()[i].command == MenuCommand::ShowHistory) {
            // No history is open when FormCreate builds the menu, so the entry starts disabled and
            // OpenHistory enables it later.
            menu_[i].enabled = history_ != nullptr;
        }
    }
    MenuEntriesChanged();
}

const TrayMenuEntry& TForm1::MenuEntry(std::string_view name) const {
    // An index past the menu yields this shared blank entry, so callers need no check and the
    // returned reference stays valid.
    static const TrayMenuEntry none;
    const std::size_t i = MenuItemIndex(name);
    return i < menu_.size() ? menu_[i] : none;
}

void TForm1::SetMenuEntry(std::string_view name, const TrayMenuEntry& entry) {
    const std::size_t i = MenuItemIndex(name);
    // An entry equal to the present one is dropped here, so the window and the tray are handed a
    // new menu only when something changed.
    if (i < menu_.size() && menu_[i] != entry) {
        menu_[i] = entry;
        MenuEntriesChanged();
    }
}

void TForm1::MenuEntriesChanged() {
    window_.MenuChanged(menu_);
    if (platform_.tray != nullptr) {
        platform_.tray->SetMenu(menu_);
    }
}

void TForm1::SetMenuChecks(bool ignoreMouse, bool alwaysOnTop, bool hideOnMouseOver) {
    const auto check = [this](std::string_view name, bool checked) {
        // A copy is changed, not the entry in menu_; otherwise SetMenuEntry would compare the
        // entry with itself and see no difference.
        TrayMenuEntry entry = MenuEntry(name);
        entry.checked = checked;
        SetMenuEntry(name, entry);
    };
    check("mIgnoreMouse", ignoreMouse);
    check("mAlwaysonTop", alwaysOnTop);
    check("mHideonMouseOver", hideOnMouseOver);
}

std::string TForm1::HideCommandCaption() const {
    return MenuEntry("mHide").caption;
}

void TForm1::OpenHistory() {
    if (historyOpened_ || !platform_.keepHistory || !platform_.openHistory) {
        return;
    }
    // Set before the result is known, so an opening that yields no history is not tried again.
    historyOpened_ = true;
    history_ = platform_.openHistory(platform_.settingsPath, platform_.historyClocks);
    if (history_) {
        history_->OnQuotaTipChanged([this] { UpdateTrayIcon(); });
    }
    TrayMenuEntry entry = MenuEntry("mHistory");
    entry.enabled = history_ != nullptr;
    SetMenuEntry("mHistory", entry);
}

// Does not touch the setting itself: the click is left to the options window, so the menu, the
// keyboard and the user's own click take one path. Nothing happens if no options window is
// returned.
void TForm1::ClickOptionsBox(std::string_view name) {
    if (IOptionsWindow* options = window_.Options(true)) {
        options->ClickCheckBox(name);
    }
}

void TForm1::MenuChosen(std::size_t index) {
    if (index < MenuItems().size()) {
        MenuCommandChosen(MenuItems()[index].command);
    }
}

void TForm1::MenuCommandChosen(MenuCommand command) {
    switch (command) {
    case MenuCommand::ShowOptions:
        ShowOptions();
        break;
    case MenuCommand::ShowHistory:
        // The menu entry is disabled without a history, but a command can also arrive here
        // directly.
        if (history_) {
            window_.ShowHistory();
        }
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
        window_.Close();
        break;
    case MenuCommand::None:
        break;
    }
}

void TForm1::ContextMenu(int x, int y) {
    window_.PopupMenu({x, y}, false);
}

void TForm1::mResetGraphClick() {
    // Stopped and started again around the reset, so the next sample comes a full interval later.
    // The byte totals are not part of the graph and stay as they are.
    Timer1.Stop();
    // The flag and the counter go back together, to the same empty state that FormCreate sets.
    HistoryWrapped = false;
    SpeedCounter = 0;
    MaxDL = 0;
    MaxUL = 0;
    DrawGraph();
    Timer1.Start();
}

void TForm1::KeyPressed(int key, int virtualKey, unsigned modifiers) {
    // Every press counts, repeats too: holding an arrow key keeps moving the window.
    FormKeyDown(virtualKey, keyChord_.KeyDown(key, modifiers));
}

void TForm1::KeyReleased(int key, int virtualKey, unsigned modifiers) {
    // FormKeyUp gets the modifiers as the chord returns them, not as the event had them, so each
    // release has to pass through the chord.
    FormKeyUp(virtualKey, keyChord_.KeyUp(key, modifiers));
}

void TForm1::FormKeyDown(int virtualKey, unsigned modifiers) {
    const auto result = MapKeyDown(virtualKey, modifiers, OuterBounds(),
                                   MonitorHolding(OuterBounds(), platform_.screen.Monitors()));
    switch (result.command) {
    case KeyDownCommand::ToggleBorder:
        ClickOptionsBox("HideBorder");
        break;
    case KeyDownCommand::SetBounds:
        // A key that leaves the bounds as they are causes no call to the window.
        if (result.bounds != OuterBounds()) {
            SetOuterBounds(result.bounds);
        }
        break;
    case KeyDownCommand::None:
        break;
    }
}

// These commands run on release, so the repeats of a held key do not run them again.
void TForm1::FormKeyUp(int virtualKey, unsigned modifiers) {
    switch (MapKeyUp(virtualKey, modifiers)) {
    case KeyUpCommand::ShowOptions:
        ShowOptions();
        break;
    case KeyUpCommand::Close:
        window_.Close();
        break;
    case KeyUpCommand::Blink:
        BlinkDisplay(666);
        break;
    case KeyUpCommand::SmoothPeaks:
        DeletePeaks();
        break;
    case KeyUpCommand::None:
        break;
    }
}

void TForm1::FormMouseDown(bool leftButton, int x, int y) {
    if (leftButton) {
        DragStartX = x;
        DragStartY = y;
    }
}

void TForm1::FormMouseMove(bool leftButtonHeld, int x, int y) {
    // A start of -1 means no drag: a button held since before the last activation, or pressed
    // elsewhere, moves nothing.
    if (leftButtonHeld && DragStartX != -1 && DragStartY != -1) {
        // The point under the cursor stays the same point of the window.
        const WindowBounds bounds = OuterBounds();
        // Grabbed at x 10 with the window's left at 100, a move to x 14 puts the left at 104. The
        // cursor is then over x 10 again, which is why the start point is not updated.
        window_.MoveTo(bounds.left + x - DragStartX, bounds.top + y - DragStartY);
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
    // A non-empty list is the sign that a blink is running; BlinkStep clears it at the end.
    if (!blinkSteps_.empty()) {
        return; // one blink at a time; a key pressed during it starts no second one
    }
    blinkSteps_ = BlinkSteps(period);
    blinkStep_ = 0;
    BlinkStep();
}

// Shows the current step and starts its timer; TimerFired then advances blinkStep_ and calls
// again. With two steps this runs three times: for 0, for 1, and for 2, which finds the list used
// up and restores the normal picture.
void TForm1::BlinkStep() {
    if (blinkStep_ >= blinkSteps_.size()) {
        blinkSteps_.clear();
        blinkInverted_ = false;
        window_.Invalidate();
        return;
    }
    blinkInverted_ = blinkSteps_[blinkStep_].inverted;
    // Painted at once rather than only invalidated, so the step is on screen before its time
    // starts to run.
    window_.PaintNow();
    blinkTimer_.Start(blinkSteps_[blinkStep_].ms);
}

} // namespace brennix
