#pragma once

#include <string>

namespace brennix {

// The settings file named after the executable and kept beside it, the program's home on
// Windows ("C:\Tools\netmon.exe" uses "C:\Tools\netmon.ini"); when that folder is not
// writable, "<appData>\brennix\netmon.ini", so settings are never silently lost. Paths are
// UTF-8 and only the file name is touched: drive, UNC and long-path prefixes are kept.
std::string ChooseWindowsSettingsPath(const std::string& executablePath,
                                      bool executableFolderWritable, const std::string& appData);

// The same for the running program, with the per-user application data folder.
std::string WindowsSettingsPath();

} // namespace brennix
