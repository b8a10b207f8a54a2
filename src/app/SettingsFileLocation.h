#pragma once

#include <string>

// Where this process keeps its settings file: beside the executable when that folder can be
// written, else in the user's configuration folder ($XDG_CONFIG_HOME, or ~/.config). An
// empty `executablePath` (the running executable could not be found) falls back to the
// path the application object reports; never throws.
std::string LocateSettingsFile(const std::string& executablePath);
