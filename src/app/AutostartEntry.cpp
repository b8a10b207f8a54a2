/*
 * Builds the path and the text of a desktop entry as strings; nothing is written to disk here. The
 * entry's name depends on the exact spelling of the settings path, so writing and removing an
 * entry need the same spelling. The executable and the settings path go through the same quoting
 * before they join the Exec line.
 */
#include "app/AutostartEntry.h"

#include "platform/SettingsLocation.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace brennix {

std::string AutostartEntryPath(const std::string& settingsPath, const std::string& xdgConfigHome,
                               const std::string& home) {
    const std::filesystem::path base = brennix::UserConfigFolder(xdgConfigHome, home);
    if (base.empty()) {
        return {};
    }
    std::string name = "brennix.desktop";
    if (!settingsPath.empty()) {
        // FNV-1a: stable across runs and builds, unlike std::hash.
        std::uint64_t hash = 14695981039346656037ULL;
        // Bytes are taken unsigned: a negative char would be sign-extended and change the hash of
        // a non-ASCII path.
        for (const unsigned char c : settingsPath) {
            hash = (hash ^ c) * 1099511628211ULL;
        }
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        // The first 8 of the 16 digits are kept: 0123456789abcdef gives brennix-01234567.desktop.
        name = "brennix-" + std::string(hex, 8) + ".desktop";
    }
    return (base / "autostart" / name).string();
}

std::string QuoteExecArgument(const std::string& argument) {
    // An empty argument is not plain, so it comes out as a pair of quotes instead of vanishing
    // from the line.
    bool plain = !argument.empty();
    for (const char c : argument) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '-' || c == '_' ||
                          c == '+' || c == ',' || c == ':' || c == '@';
        plain = plain && safe;
    }
    std::string out;
    if (!plain) {
        out += '"';
    }
    for (const char c : argument) {
        // Inside quotes, these four take a backslash; the entry's string escaping then
        // doubles every backslash.
        if (!plain && c == '\\') {
            out += "\\\\\\\\";
            continue;
        }
        // The literal is two backslashes once compiled: a$b becomes "a\\$b".
        if (!plain && (c == '"' || c == '`' || c == '$')) {
            out += "\\\\";
        }
        // A lone percent sign would start a field code in Exec, so 50% becomes "50%%".
        if (c == '%') {
            out += '%';
        }
        out += c;
    }
    if (!plain) {
        out += '"';
    }
    return out;
}

std::string AutostartEntryText(const std::string& executable, const std::string& settingsPath) {
    std::string exec = QuoteExecArgument(executable);
    if (!settingsPath.empty()) {
        exec += " --settings " + QuoteExecArgument(settingsPath);
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Brennix\n"
           "Comment=Network throughput monitor\n"
           "Exec=" +
           exec +
           "\n"
           "Icon=brennix\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

} // namespace brennix
