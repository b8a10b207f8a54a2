#pragma once

#include "history/HistoryKeeping.h"
#include "history/HistoryRecorder.h"

#include <memory>
#include <string>

namespace brennix {

// Opens the running monitor's traffic history beside `settingsPath` with what Linux gives it:
// the system's clocks (or `clocks`), the C library's time zone, the kernel's boot id, messages
// on stderr and passed data limits announced on the session bus. Null when the database
// cannot be opened for writing, which is said once on stderr.
std::unique_ptr<brennix::history::IHistoryKeeper>
OpenLinuxHistory(const std::string& settingsPath,
                 const brennix::history::IRecorderClocks* clocks = nullptr);

} // namespace brennix
