#include "history/HistoryPath.h"

#include <filesystem>

namespace brennix::history {

std::string HistoryPathFor(const std::string& settingsPath) {
    const std::filesystem::path settings(settingsPath);
    std::string stem = settings.stem().string();
    if (stem.empty()) {
        stem = "brennix";
    }
    return (settings.parent_path() / (stem + "-history.sqlite")).string();
}

} // namespace brennix::history
