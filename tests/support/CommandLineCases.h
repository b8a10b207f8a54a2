/*
 * Holds one table of command lines, each with the choice it must lead to, and a loop that runs a
 * parser over the table. A test hands its parser to the loop as a callable; the loop passes it the
 * arguments of one row at a time and compares the CommandChoice that comes back field by field.
 * Since the table is shared, a row added here binds every parser checked through the loop, which
 * keeps their answers alike.
 */
#pragma once

#include "command/CommandChoice.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace brennix::test {

// One command line (after the program's name) and what it asks for; read alike by every
// parser of the program's options.
struct CommandLineCase {
    std::vector<const char*> arguments; // after the program's name
    CommandAction action;
    // The defaults from here on are expectations too: a row that stops early still demands an
    // empty path, autostart off, Days and no JSON. Rows fill the members by position, so a new
    // member belongs at the end.
    std::string settings = {};
    bool autostartOn = false;
    // Only a part of the message, so parsers may word the rest differently.
    std::string problemContains = {};
    HistoryRows rows = HistoryRows::Days;
    std::string adapter = {};
    bool json = false;
};

// Each option, unknown options and conflicts.
inline std::vector<CommandLineCase> CommandLineCases() {
    // A refused line must leave nothing behind from its valid options: --totals --autostart on
    // expects Usage with autostartOn false, and --settings a --settings b expects an empty path.
    // An unknown option also outweighs a request for help, so --help --bogus is Usage, while
    // --help --version is Help.
    return {
        {{}, CommandAction::Run},
        {{"--help"}, CommandAction::Help},
        {{"-h"}, CommandAction::Help},
        {{"--version"}, CommandAction::Version},
        {{"-v"}, CommandAction::Version},
        {{"--help", "--version"}, CommandAction::Help},
        {{"--version", "--totals"}, CommandAction::Version},
        {{"--settings", "/tmp/a.ini"}, CommandAction::Run, "/tmp/a.ini"},
        {{"--settings=rel/a.ini"}, CommandAction::Run, "rel/a.ini"},
        {{"-settings", "/tmp/a.ini"}, CommandAction::Run, "/tmp/a.ini"},
        {{"--totals"}, CommandAction::Totals},
        {{"--totals", "--settings", "/tmp/a.ini"}, CommandAction::Totals, "/tmp/a.ini"},
        {{"--autostart", "on"}, CommandAction::Autostart, "", true},
        {{"--autostart=off"}, CommandAction::Autostart, "", false},
        {{"--autostart", "on", "--settings", "/tmp/b.ini"},
         CommandAction::Autostart,
         "/tmp/b.ini",
         true},
        // Unknown and malformed: usage, exit status 2, nothing started.
        {{"--bogus"}, CommandAction::Usage, "", false, "bogus"},
        {{"-x"}, CommandAction::Usage, "", false, "x"},
        {{"--help", "--bogus"}, CommandAction::Usage, "", false, "bogus"},
        {{"--settings"}, CommandAction::Usage, "", false, "settings"},
        {{"--settings="}, CommandAction::Usage, "", false, "file name"},
        {{"--autostart"}, CommandAction::Usage, "", false, "autostart"},
        {{"--autostart", "yes"}, CommandAction::Usage, "", false, "'yes'"},
        {{"--autostart", "ON"}, CommandAction::Usage, "", false, "'ON'"},
        {{"extra"}, CommandAction::Usage, "", false, "'extra'"},
        {{"--totals", "extra"}, CommandAction::Usage, "", false, "'extra'"},
        // Conflicting options.
        {{"--totals", "--autostart", "on"}, CommandAction::Usage, "", false, "combined"},
        {{"--settings", "a", "--settings", "b"}, CommandAction::Usage, "", false, "once"},
        {{"--autostart", "on", "--autostart", "off"}, CommandAction::Usage, "", false, "once"},
        // The traffic history.
        {{"--history"}, CommandAction::History},
        {{"--history", "--hours"}, CommandAction::History, "", false, "", HistoryRows::Hours},
        {{"--days", "--history"}, CommandAction::History, "", false, "", HistoryRows::Days},
        {{"--history", "--months", "--json"},
         CommandAction::History,
         "",
         false,
         "",
         HistoryRows::Months,
         "",
         true},
        {{"--history", "--adapter", "wlan0", "--settings", "/tmp/c.ini"},
         CommandAction::History,
         "/tmp/c.ini",
         false,
         "",
         HistoryRows::Days,
         "wlan0"},
        {{"--history", "--hours", "--days"}, CommandAction::Usage, "", false, "one of"},
        {{"--history", "--adapter", "a", "--adapter", "b"},
         CommandAction::Usage,
         "",
         false,
         "once"},
        {{"--history", "--adapter="}, CommandAction::Usage, "", false, "adapter's name"},
        {{"--history", "--totals"}, CommandAction::Usage, "", false, "combined"},
        {{"--history", "--autostart", "on"}, CommandAction::Usage, "", false, "combined"},
        {{"--json"}, CommandAction::Usage, "", false, "go with --history"},
        {{"--totals", "--months"}, CommandAction::Usage, "", false, "go with --history"},
        {{"--adapter", "eth0"}, CommandAction::Usage, "", false, "go with --history"},
        {{"--history", "extra"}, CommandAction::Usage, "", false, "'extra'"},
    };
}

// Reads every case with `read` and checks the choice.
template <typename Read> void CheckCommandLineCases(Read read) {
    // The expectations below do not stop the run, so one wrong field hides neither the other
    // fields nor the later rows.
    for (const CommandLineCase& c : CommandLineCases()) {
        std::string line;
        for (const char* a : c.arguments) {
            line += std::string(a) + " ";
        }
        // The callable gets the arguments without the program's name; one that wraps a parser
        // expecting argv[0] has to put it in front itself.
        const CommandChoice choice = read(c.arguments);
        // The problem text is printed along, so an unexpected Usage tells why the line was
        // refused.
        EXPECT_EQ(choice.action, c.action) << line << choice.problem;
        EXPECT_EQ(choice.settingsPath, c.settings) << line;
        EXPECT_EQ(choice.autostartOn, c.autostartOn) << line;
        EXPECT_EQ(choice.historyRows, c.rows) << line;
        EXPECT_EQ(choice.historyAdapter, c.adapter) << line;
        EXPECT_EQ(choice.historyJson, c.json) << line;
        // An empty problemContains leaves the message unchecked; the Usage rows all set it.
        if (!c.problemContains.empty()) {
            EXPECT_NE(choice.problem.find(c.problemContains), std::string::npos)
                << line << "-> " << choice.problem;
        }
    }
}

} // namespace brennix::test
