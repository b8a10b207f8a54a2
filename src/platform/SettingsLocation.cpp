/*
 * Chooses the settings file's path from facts the caller has gathered, by path arithmetic alone:
 * nothing here opens, creates or checks a file. ChooseSettingsPath takes the path beside the
 * executable where the folder allows it, and otherwise puts the same file name under the user's
 * configuration folder.
 */
#include "platform/SettingsLocation.h"

#include <filesystem>

namespace brennix {

std::string IniPathBesideExecutable(const std::string& executablePath) {
    std::filesystem::path path = std::filesystem::path(executablePath).lexically_normal();
    path.replace_extension(".ini");
    return path.string();
}

bool IsInstallFolder(const std::string& folder, const std::string& installBinFolder) {
    const auto normal = std::filesystem::path(folder).lexically_normal();
    // With a trailing slash, as in "/usr/bin/", the file name is empty, so the parent "/usr/bin"
    // is compared instead.
    const auto withoutSlash = normal.has_filename() ? normal : normal.parent_path();
    if (withoutSlash.filename() == "bin") {
        return true;
    }
    if (installBinFolder.empty()) {
        return false;
    }
    auto install = std::filesystem::path(installBinFolder).lexically_normal();
    if (!install.has_filename()) {
        install = install.parent_path();
    }
    return withoutSlash == install;
}

std::string ChooseSettingsPath(const std::string& executablePath, const ExecutableFolder& folder,
                               const std::string& xdgConfigHome, const std::string& home) {
    const std::string beside = IniPathBesideExecutable(executablePath);
    if (folder.writable && (folder.holdsSettingsFile || !folder.installFolder)) {
        return beside;
    }
    const std::string base = UserConfigFolder(xdgConfigHome, home);
    if (base.empty()) {
        // With no per-user folder to go to, the path beside the executable is used even if that
        // folder is not writable.
        return beside;
    }
    // "/usr/bin/netmon" with home "/root" and no XDG folder gives
    // "/root/.config/brennix/netmon.ini".
    return (std::filesystem::path(base) / "brennix" / std::filesystem::path(beside).filename())
        .string();
}

std::string UserConfigFolder(const std::string& xdgConfigHome, const std::string& home) {
    if (!xdgConfigHome.empty() && std::filesystem::path(xdgConfigHome).is_absolute()) {
        return xdgConfigHome;
    }
    if (!home.empty() && std::filesystem::path(home).is_absolute()) {
        return (std::filesystem::path(home) / ".config").string();
    }
    return {};
}

} // namespace brennix
