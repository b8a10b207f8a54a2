#pragma once

#include "command/CommandChoice.h"
#include "history/TimeZone.h"
#include "platform/InterfaceTable.h"

#include <string>

namespace brennix {

// What a command prints on stdout and stderr, and its exit status.
struct CommandOutput {
    std::string out;
    std::string err;
    int status = 0;
};

// --totals: the settings file's all-time totals and what the adapters of `interfaces` have
// counted so far.
CommandOutput TotalsCommand(const std::string& settingsPath, brennix::IInterfaceTable& interfaces);

// --history: the history database beside the settings file, read without writing (waiting a
// moment for a monitor that is writing), printed in `zone`.
CommandOutput HistoryCommand(const CommandChoice& choice, const std::string& settingsPath,
                             const brennix::history::ITimeZone& zone);

} // namespace brennix
