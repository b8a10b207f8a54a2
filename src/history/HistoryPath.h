#pragma once

#include <string>

namespace brennix::history {

// The history database that belongs to a settings file, in the same folder, named after the
// whole file name so that no two settings files share one: "brennix.ini" →
// "brennix-history.sqlite" (an ".ini" file gives its stem), "work.conf" →
// "work.conf.history.sqlite", "settings" → "settings.history.sqlite".
std::string HistoryPathFor(const std::string& settingsPath);

} // namespace brennix::history
