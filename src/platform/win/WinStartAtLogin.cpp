/*
 * Switches the start at sign-in through the user's Run value. Enabled() is true only when the
 * stored command equals the one made for this copy's own path, and Set() returns an empty string
 * on success, else a text saying what failed.
 */
#include "platform/win/WinStartAtLogin.h"

#include "platform/FileStore.h"
#include "platform/win/StartWithWindows.h"
#include "platform/win/WideText.h"

#include <windows.h>

namespace brennix {

bool WinStartAtLogin::Enabled() const {
    const std::string command = StartWithWindowsCommand();
    if (command.empty()) {
        return false;
    }
    // Another copy's value starts that copy, not this one; Windows compares paths ignoring case.
    const std::wstring own = Utf8ToWide(RunCommandFor(ExecutablePath()));
    return CompareStringOrdinal(Utf8ToWide(command).c_str(), -1, own.c_str(), -1, TRUE) ==
           CSTR_EQUAL;
}

std::string WinStartAtLogin::Set(bool on) {
    const std::string executable = ExecutablePath();
    // Only switching on needs the path; switching off goes ahead without it.
    if (on && executable.empty()) {
        return "the program's own path is unknown";
    }
    const long error = SetStartWithWindows(on, executable);
    if (error == 0) {
        return {};
    }
    return std::string(on ? "cannot write" : "cannot remove") +
           " HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Brennix: " +
           FileErrorText(static_cast<int>(error));
}

} // namespace brennix
