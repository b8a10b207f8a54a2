/*
 * Works out where the settings file lives. WindowsSettingsPath gathers the facts from the system
 * (executable path, APPDATA, installed marker, a write probe of the folder) and
 * ChooseWindowsSettingsPath decides from those alone, without touching the disk.
 */
#include "platform/win/SettingsLocation.h"

#include "platform/FileStore.h"
#include "platform/win/WideText.h"

#include <windows.h>

namespace brennix {
namespace {

std::size_t NameStart(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// Only the last extension goes: "net.mon.exe" gives "net.mon.ini". A dot in first place is part of
// the name, so ".tool" gives ".tool.ini".
std::string IniName(const std::string& executablePath) {
    std::string name = executablePath.substr(NameStart(executablePath));
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        name.resize(dot);
    }
    return name + ".ini";
}

// "C:\x" and "\\server\x" pass; "C:x", which depends on the drive's current folder, does not, nor
// does an empty text.
bool IsAbsolute(const std::string& path) {
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    const bool unc = path.size() >= 2 && (path[0] == '\\' || path[0] == '/') &&
                     (path[1] == '\\' || path[1] == '/');
    return drive || unc;
}

} // namespace

std::string ChooseWindowsSettingsPath(const std::string& executablePath,
                                      bool executableFolderWritable, bool installed,
                                      const std::string& appData) {
    const std::string beside =
        executablePath.substr(0, NameStart(executablePath)) + IniName(executablePath);
    // Without a usable appData the file stays beside the executable, even for an installed copy or
    // a read-only folder.
    if ((executableFolderWritable && !installed) || !IsAbsolute(appData)) {
        return beside;
    }
    std::string base = appData;
    if (base.back() != '\\' && base.back() != '/') {
        base.push_back('\\');
    }
    return base + "Brennix\\" + IniName(executablePath);
}

std::string WindowsSettingsPath() {
    const std::string executable = ExecutablePath();
    const std::string folder = executable.substr(0, executable.find_last_of("\\/"));
    std::wstring appData(MAX_PATH, L'\0');
    DWORD length =
        ::GetEnvironmentVariableW(L"APPDATA", appData.data(), static_cast<DWORD>(appData.size()));
    // A buffer that is too small yields the size needed, terminator included; one that fits yields
    // the length without it.
    if (length >= appData.size()) {
        appData.resize(length);
        length = ::GetEnvironmentVariableW(L"APPDATA", appData.data(),
                                           static_cast<DWORD>(appData.size()));
    }
    // An unset variable gives 0 and so an empty text, as does a value that grew again between the
    // two calls.
    appData.resize(length < appData.size() ? length : 0);
    const DWORD marker = ::GetFileAttributesW(NativePath(folder + "\\" + kInstalledMarker).c_str());
    // A folder with the marker's name does not count.
    const bool installed =
        marker != INVALID_FILE_ATTRIBUTES && (marker & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return ChooseWindowsSettingsPath(executable, IsFolderWritable(folder), installed,
                                     WideToUtf8(appData));
}

} // namespace brennix
