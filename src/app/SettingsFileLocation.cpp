#include "app/SettingsFileLocation.h"

#include "platform/FileStore.h"
#include "platform/SettingsLocation.h"

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

} // namespace

std::string LocateSettingsFile(const std::string& executablePath) {
    std::string exe = executablePath;
    if (exe.empty() && QCoreApplication::instance() != nullptr) {
        exe = QCoreApplication::applicationFilePath().toStdString();
    }
    bool writable = false;
    if (exe.empty()) {
        exe = "brennix"; // names the file; no folder of our own to keep it in
    } else {
        std::error_code error;
        const auto absolute = std::filesystem::absolute(exe, error);
        if (!error) {
            exe = absolute.string();
            writable = brennix::IsFolderWritable(absolute.parent_path().string());
        }
    }
    return brennix::ChooseSettingsPath(exe, writable, EnvOrEmpty("XDG_CONFIG_HOME"),
                                       EnvOrEmpty("HOME"));
}
