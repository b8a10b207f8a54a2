#pragma once

#include <string>
#include <string_view>

namespace brennix {

// Where Windows keeps, per user, the programs it starts when the user signs in, and the
// value there that starts Brennix.
inline constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const wchar_t* kRunValueName = L"Brennix";

// The command line the value holds for `executable`: its full path in double quotes, which
// Windows needs for a path with spaces (a path never holds a double quote itself).
std::string RunCommandFor(std::string_view executable);

// Writes (on) or removes (off) the value; the system's error code of the step that failed,
// 0 when done (removing a value that is not there is done too).
long SetStartWithWindows(bool on, std::string_view executable);

// The command the value holds; empty when there is none.
std::string StartWithWindowsCommand();

} // namespace brennix
