#pragma once

#include <string>

namespace brennix {

// Where this process keeps its settings file: beside the executable for a portable copy (a
// writable folder that already holds the file, or one programs are not installed into),
// else in the user's configuration folder ($XDG_CONFIG_HOME, or ~/.config). An empty
// `executablePath` (the running executable could not be found) falls back to the path the
// application object reports; never throws.
std::string LocateSettingsFile(const std::string& executablePath);

// The folder the build installs the program into, or empty when the build does not say.
std::string InstallBinFolder();

} // namespace brennix
