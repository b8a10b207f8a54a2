/*
 * Reduces the options found on the command line to a single action, or to Usage with a message.
 * The checks run in order and the first match decides, so moving one changes which message or
 * action wins.
 */
#include "app/CommandChoice.h"

CommandChoice ChooseCommand(const GivenOptions& given) {
    CommandChoice choice;
    auto usage = [&choice](std::string problem) {
        choice.action = CommandAction::Usage;
        choice.problem = std::move(problem);
        return choice;
    };
    if (!given.parseError.empty()) {
        return usage(given.parseError);
    }
    if (!given.positional.empty()) {
        return usage("Unexpected argument '" + given.positional.front() + "'.");
    }
    // Help and version come before the checks on the other options: --help with two --settings
    // still prints the help, while --help with a stray argument is a usage error.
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
    if (!given.settings.empty()) {
        // An empty path in the result stands for the usual settings file, so an empty name given
        // explicitly must be refused here.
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
    choice.action = given.totals ? CommandAction::Totals : CommandAction::Run;
    return choice;
}
