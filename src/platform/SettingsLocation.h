#pragma once

#include <string>

namespace brennix {

// The settings file named after the executable and kept beside it ("netmon.exe" in
// "/opt/tools" uses "/opt/tools/netmon.ini"; a name without extension gets ".ini").
std::string IniPathBesideExecutable(const std::string& executablePath);

// The user's configuration folder: $XDG_CONFIG_HOME, else $HOME/.config; only absolute
// paths count. Empty when neither gives one.
std::string UserConfigFolder(const std::string& xdgConfigHome, const std::string& home);

// What decides where a program keeps its settings file.
struct ExecutableFolder {
    // A settings file named after the executable is already there.
    bool holdsSettingsFile = false;
    // Programs are installed there (see IsInstallFolder).
    bool installFolder = false;
    bool writable = false;
};

// A folder named "bin" (/usr/bin, /usr/local/bin, ~/.local/bin, /opt/x/bin) or the one the
// build installs into: the program there was installed, not unpacked as a portable copy.
bool IsInstallFolder(const std::string& folder, const std::string& installBinFolder);

// Beside the executable when its writable folder already holds the settings file, or when
// it is a writable folder that programs are not installed into (a portable copy, the build
// tree). Otherwise in the per-user configuration folder: an installed program never writes
// into its own folder, even where it could (as root), and a read-only folder would silently
// lose the settings.
std::string ChooseSettingsPath(const std::string& executablePath, const ExecutableFolder& folder,
                               const std::string& xdgConfigHome, const std::string& home);

} // namespace brennix
