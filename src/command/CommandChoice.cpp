/*
 * Reduces the options to one action through a chain of checks in which the first that applies
 * decides, so their order is part of the behaviour. By the time an action other than help or
 * version is picked, at most one of --totals, --history and --autostart is left, and the value
 * lists read with front() hold at most one entry.
 */
#include "command/CommandChoice.h"

namespace brennix {

CommandChoice ChooseCommand(const GivenOptions& given) {
    CommandChoice choice;
    auto usage = [&choice](std::string problem) {
        choice.action = CommandAction::Usage;
        choice.problem = std::move(problem);
        return choice;
    };
    // Comes before help: an unknown option ahead of "--help" stops the parser, and the user sees
    // the problem instead of the help text.
    if (!given.parseError.empty()) {
        return usage(given.parseError);
    }
    if (!given.positional.empty()) {
        return usage("Unexpected argument '" + given.positional.front() + "'.");
    }
    if (given.help) {
        choice.action = CommandAction::Help;
        return choice;
    }
    if (given.version) {
        choice.action = CommandAction::Version;
        return choice;
    }
    if (given.settings.size() > 1) {
        return usage("--settings may be given once.");
    }
    if (given.autostart.size() > 1) {
        return usage("--autostart may be given once.");
    }
    if (given.totals && !given.autostart.empty()) {
        return usage("--totals and --autostart cannot be combined.");
    }
    if (given.history && (given.totals || !given.autostart.empty())) {
        return usage(std::string("--history and ") + (given.totals ? "--totals" : "--autostart") +
                     " cannot be combined.");
    }
    // Counts the views given. "--hours --days" without --history has views = 2 but is told about
    // --history first; only with it does the check for more than one apply.
    const int views = int{given.hours} + int{given.days} + int{given.months};
    if (!given.history && (views > 0 || given.json || !given.adapter.empty())) {
        return usage("--hours, --days, --months, --adapter and --json go with --history.");
    }
    if (views > 1) {
        return usage("Only one of --hours, --days and --months may be given.");
    }
    if (given.adapter.size() > 1) {
        return usage("--adapter may be given once.");
    }
    if (!given.adapter.empty() && given.adapter.front().empty()) {
        return usage("--adapter needs an adapter's name.");
    }
    // Set before the actions below, so that autostart, history, totals and a plain run all carry
    // the path.
    if (!given.settings.empty()) {
        if (given.settings.front().empty()) {
            return usage("--settings needs a file name.");
        }
        choice.settingsPath = given.settings.front();
    }
    if (!given.autostart.empty()) {
        const std::string& value = given.autostart.front();
        if (value != "on" && value != "off") {
            return usage("--autostart takes 'on' or 'off', not '" + value + "'.");
        }
        choice.action = CommandAction::Autostart;
        choice.autostartOn = value == "on";
        return choice;
    }
    if (given.history) {
        choice.action = CommandAction::History;
        // At most one view is set here, so the order of the tests does not matter; with none, the
        // rows are by day.
        choice.historyRows = given.hours    ? HistoryRows::Hours
                             : given.months ? HistoryRows::Months
                                            : HistoryRows::Days;
        choice.historyAdapter = given.adapter.empty() ? std::string() : given.adapter.front();
        choice.historyJson = given.json;
        return choice;
    }
    choice.action = given.totals ? CommandAction::Totals : CommandAction::Run;
    return choice;
}

} // namespace brennix
