#include "platform/win/ModelessDialogs.h"

#include <algorithm>
#include <vector>

namespace brennix {

namespace {

// Messages are routed on the thread that made the windows only: no lock.
std::vector<HWND>& Dialogs() {
    static std::vector<HWND> dialogs;
    return dialogs;
}

} // namespace

void AddModelessDialog(HWND dialog) {
    Dialogs().push_back(dialog);
}

void RemoveModelessDialog(HWND dialog) {
    auto& dialogs = Dialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), dialog), dialogs.end());
}

bool RouteDialogMessage(MSG& message) {
    for (const HWND dialog : Dialogs()) {
        if (message.hwnd != nullptr && (message.hwnd == dialog || IsChild(dialog, message.hwnd)) &&
            IsDialogMessageW(dialog, &message)) {
            return true;
        }
    }
    return false;
}

} // namespace brennix
