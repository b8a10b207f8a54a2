#pragma once

#include <string>
#include <vector>

namespace brennix {

// What the command line asks for, once its options have been read.
enum class CommandAction { Run, Help, Version, Totals, History, Autostart, Usage };

// Which rows --history prints.
enum class HistoryRows { Hours, Days, Months };

// The options as given, before they are judged.
struct GivenOptions {
    bool help = false;
    bool version = false;
    bool totals = false;
    bool history = false;
    bool hours = false;
    bool days = false;
    bool months = false;
    bool json = false;
    std::vector<std::string> adapter;   // each --adapter value
    std::vector<std::string> settings;  // each --settings value
    std::vector<std::string> autostart; // each --autostart value
    std::vector<std::string> positional;
    std::string parseError; // unknown option or missing value, as the parser words it
};

struct CommandChoice {
    CommandAction action = CommandAction::Run;
    std::string settingsPath; // empty: the settings file is located as usual
    bool autostartOn = false;
    HistoryRows historyRows = HistoryRows::Days;
    std::string historyAdapter; // empty: every adapter
    bool historyJson = false;
    std::string problem; // what is wrong with the command line (action Usage)
};

// Judges the options: a parse error, an argument, a repeated option, two of --totals,
// --history and --autostart, more than one of --hours, --days and --months, or those and
// --adapter or --json without --history is a usage error; --help wins over --version, and
// both over the rest.
CommandChoice ChooseCommand(const GivenOptions& given);

// Exit status of a command line that cannot be carried out as given.
inline constexpr int kUsageExitStatus = 2;

} // namespace brennix
