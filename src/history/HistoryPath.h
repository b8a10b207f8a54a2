#pragma once

#include <string>

namespace brennix::history {

// The history database that belongs to a settings file: in the same folder, named after it
// ("brennix.ini" → "brennix-history.sqlite"), so monitors with their own settings files keep
// their own histories.
std::string HistoryPathFor(const std::string& settingsPath);

} // namespace brennix::history
