#include "platform/SettingsLocation.h"

#include <filesystem>

namespace brennix {

std::string IniPathBesideExecutable(const std::string& executablePath) {
    std::filesystem::path path = std::filesystem::path(executablePath).lexically_normal();
    path.replace_extension(".ini");
    return path.string();
}

std::string ChooseSettingsPath(const std::string& executablePath, bool executableFolderWritable,
                               const std::string& xdgConfigHome, const std::string& home) {
    const std::string beside = IniPathBesideExecutable(executablePath);
    if (executableFolderWritable) {
        return beside;
    }
    const auto fileName = std::filesystem::path(beside).filename();
    std::filesystem::path base;
    if (!xdgConfigHome.empty() && std::filesystem::path(xdgConfigHome).is_absolute()) {
        base = xdgConfigHome;
    } else if (!home.empty() && std::filesystem::path(home).is_absolute()) {
        base = std::filesystem::path(home) / ".config";
    } else {
        return beside;
    }
    return (base / "brennix" / fileName).string();
}

} // namespace brennix
