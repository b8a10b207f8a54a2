/*
 * Forwards requests for windows to a set of dialogs that is made on first need and then kept.
 * Requests that need a window go through one method that loads the toolkit and makes the set, and
 * without a toolkit they do nothing or give an empty value. Attach must come first, since the
 * dialogs are made for that monitor.
 */
#include "app/DialogsOnDemand.h"

namespace brennix {

IDialogs* TDialogsOnDemand::Dialogs() {
    if (dialogs_ != nullptr || monitor_ == nullptr) {
        return dialogs_.get();
    }
    IToolkit* toolkit = toolkit_.Get();
    if (toolkit == nullptr) {
        return nullptr;
    }
    // The callback is looked up at each call, so one set after the dialogs were made still counts.
    dialogs_ = toolkit->MakeDialogs(*monitor_, [this] {
        if (windowMade_) {
            windowMade_();
        }
    });
    if (!entries_.empty()) {
        dialogs_->MenuChanged(entries_);
    }
    return dialogs_.get();
}

void TDialogsOnDemand::MenuChanged(const std::vector<TrayMenuEntry>& entries) {
    entries_ = entries;
    if (dialogs_ != nullptr) {
        dialogs_->MenuChanged(entries);
    }
}

void TDialogsOnDemand::PopupMenu(ScreenPoint at, bool wait) {
    if (IDialogs* dialogs = Dialogs()) {
        dialogs->PopupMenu(at, wait);
    }
}

ScreenSize TDialogsOnDemand::MenuSize() {
    IDialogs* dialogs = Dialogs();
    return dialogs != nullptr ? dialogs->MenuSize() : ScreenSize{};
}

IOptionsWindow* TDialogsOnDemand::Options(bool make) {
    // With make false this only looks, and never loads the toolkit.
    IDialogs* dialogs = make ? Dialogs() : dialogs_.get();
    return dialogs != nullptr ? dialogs->Options(make) : nullptr;
}

void TDialogsOnDemand::ShowOptions() {
    if (IDialogs* dialogs = Dialogs()) {
        dialogs->ShowOptions();
    }
}

void TDialogsOnDemand::ShowHistory(bool aboveOptions) {
    if (IDialogs* dialogs = Dialogs()) {
        dialogs->ShowHistory(aboveOptions);
    }
}

ScreenPoint TDialogsOnDemand::CursorPosition() {
    IDialogs* dialogs = Dialogs();
    return dialogs != nullptr ? dialogs->CursorPosition() : ScreenPoint{};
}

void TDialogsOnDemand::ProcessPendingEvents() {
    if (IToolkit* toolkit = toolkit_.Loaded()) {
        toolkit->ProcessEvents();
    }
}

} // namespace brennix
