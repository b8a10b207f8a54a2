#include "app/SettingsFileLocation.h"

#include "platform/FileStore.h"
#include "platform/SettingsLocation.h"

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// $HOME, or the account's home folder where the environment has none (services, su -c).
std::string HomeFolder() {
    std::string home = EnvOrEmpty("HOME");
    if (home.empty()) {
        if (const passwd* account = ::getpwuid(::getuid()); account != nullptr) {
            home = account->pw_dir != nullptr ? account->pw_dir : "";
        }
    }
    return home;
}

} // namespace

std::string InstallBinFolder() {
#ifdef BRENNIX_INSTALL_BINDIR
    return BRENNIX_INSTALL_BINDIR;
#else
    return {};
#endif
}

std::string LocateSettingsFile(const std::string& executablePath) {
    std::string exe = executablePath;
    if (exe.empty() && QCoreApplication::instance() != nullptr) {
        exe = QCoreApplication::applicationFilePath().toStdString();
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
            folder.holdsSettingsFile =
                std::filesystem::is_regular_file(brennix::IniPathBesideExecutable(exe), error);
        }
    }
    return brennix::ChooseSettingsPath(exe, folder, EnvOrEmpty("XDG_CONFIG_HOME"), HomeFolder());
}
