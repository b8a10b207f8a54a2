#pragma once

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

namespace brennix {

// The common controls and the common dialogs, loaded the first time a dialog needs them
// rather than linked: comdlg32 brings the printing system (winspool and, under wine, cups
// and gnutls) into the process and comctl32 its control classes, about 12 MB of a monitor
// that shows neither until the options or history window opens. Each gives what the
// function of the same name gives; FALSE when the library cannot be loaded.
BOOL InitCommonControlsOnDemand(const INITCOMMONCONTROLSEX* classes);
BOOL ChooseColorOnDemand(CHOOSECOLORW* choose);
BOOL ChooseFontOnDemand(CHOOSEFONTW* choose);

} // namespace brennix
