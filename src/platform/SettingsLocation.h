#pragma once

#include <string>

namespace brennix {

// The settings file named after the executable and kept beside it ("netmon.exe" in
// "/opt/tools" uses "/opt/tools/netmon.ini"; a name without extension gets ".ini").
std::string IniPathBesideExecutable(const std::string& executablePath);

// Beside the executable when its folder is writable (portable use); otherwise in the
// per-user configuration folder, because on Linux the program usually lives in a read-only
// folder and the settings would silently be lost there.
std::string ChooseSettingsPath(const std::string& executablePath, bool executableFolderWritable,
                               const std::string& xdgConfigHome, const std::string& home);

} // namespace brennix
