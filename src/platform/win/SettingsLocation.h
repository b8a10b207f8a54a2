#pragma once

#include <string>

namespace brennix {

// The file that the setup program leaves beside the executable it installs. Its folder is
// writable by the user (a per-user install), so only this marker tells an installed copy,
// whose settings belong in the user's profile, from a portable one.
inline constexpr const char* kInstalledMarker = "installed.txt";

// The settings file named after the executable and kept beside it, the program's home on
// Windows ("C:\Tools\netmon.exe" uses "C:\Tools\netmon.ini"); when that folder is not
// writable, or the copy was installed by the setup program, "<appData>\Brennix\netmon.ini",
// so settings are never silently lost and survive an uninstall. Paths are UTF-8 and only the
// file name is touched: drive, UNC and long-path prefixes are kept.
std::string ChooseWindowsSettingsPath(const std::string& executablePath,
                                      bool executableFolderWritable, bool installed,
                                      const std::string& appData);

// The same for the running program, with the per-user application data folder.
std::string WindowsSettingsPath();

} // namespace brennix
