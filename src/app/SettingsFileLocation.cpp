/*
 * Works out the settings file's path: it finds the executable, gathers facts about its folder and
 * lets ChooseSettingsPath decide between that folder and the user's. If the executable cannot be
 * found or its path made absolute, the folder facts keep their defaults.
 */
#include "app/SettingsFileLocation.h"

#include "app/UserFolders.h"
#include "platform/FileStore.h"
#include "platform/SettingsLocation.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace brennix {

std::string InstallBinFolder() {
#ifdef BRENNIX_INSTALL_BINDIR
    return BRENNIX_INSTALL_BINDIR;
#else
    return {};
#endif
}

std::string LocateSettingsFile(const std::string& executablePath) {
    std::string exe = executablePath;
    if (exe.empty()) {
        std::error_code error;
        // With an error code, a failed read gives an empty path instead of throwing, and the
        // fallback name below takes over.
        exe = std::filesystem::read_symlink("/proc/self/exe", error).string();
    }
    brennix::ExecutableFolder folder;
    if (exe.empty()) {
        exe = "brennix"; // names the file; no folder of our own to keep it in
    } else {
        std::error_code error;
        const auto absolute = std::filesystem::absolute(exe, error);
        if (!error) {
            exe = absolute.string();
            const std::string parent = absolute.parent_path().string();
            folder.writable = brennix::IsFolderWritable(parent);
            folder.installFolder = brennix::IsInstallFolder(parent, InstallBinFolder());
            // A missing or unreadable file counts as not held.
            folder.holdsSettingsFile =
                std::filesystem::is_regular_file(brennix::IniPathBesideExecutable(exe), error);
        }
    }
    return brennix::ChooseSettingsPath(exe, folder, EnvOrEmpty("XDG_CONFIG_HOME"), HomeFolder());
}

} // namespace brennix
