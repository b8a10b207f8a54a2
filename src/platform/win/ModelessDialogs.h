#pragma once

#include <windows.h>

namespace brennix {

// The program's modeless dialogs (options, history) take their keyboard messages (Tab,
// accelerators, Enter, Escape) from the message loops through here.
void AddModelessDialog(HWND dialog);
void RemoveModelessDialog(HWND dialog);
// True when a dialog handled the message; it is then not to be dispatched again.
bool RouteDialogMessage(MSG& message);

} // namespace brennix
