#include "history/HistoryPath.h"

#include <filesystem>

namespace brennix::history {

std::string HistoryPathFor(const std::string& settingsPath) {
    const std::filesystem::path settings(settingsPath);
    const std::string name = settings.filename().string();
    if (name.empty()) {
        return (settings.parent_path() / "brennix-history.sqlite").string();
    }
    // "-history" after a stem and ".history" after a whole name can never give the same
    // file: the character before "history" differs.
    const std::string file = settings.extension() == ".ini"
                                 ? settings.stem().string() + "-history.sqlite"
                                 : name + ".history.sqlite";
    return (settings.parent_path() / file).string();
}

} // namespace brennix::history
