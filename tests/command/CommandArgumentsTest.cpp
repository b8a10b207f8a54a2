/*
 * Runs argument lists through ParseArguments and ChooseCommand, once with the cases shared with
 * the Qt parser and once with lists whose parse errors and positional arguments are compared
 * directly. Both use one option table made from four general options and the report options. The
 * help text is checked separately with a small table of its own.
 */
#include "command/CommandArguments.h"
#include "support/CommandLineCases.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Every option the Linux program has, so that the cases its Qt parser reads apply here too.
std::vector<CommandOption> AllOptions() {
    std::vector<CommandOption> all = {
        {"h", "help", "", "Show this text and exit."},
        {"v", "version", "", "Show the version and exit."},
        {"", "settings", "FILE", "Use FILE as the settings file."},
        {"", "autostart", "on|off", "Start when you log in."},
    };
    // Both calls have to give the same container, since the range runs from the begin of one to
    // the end of the other.
    all.insert(all.end(), ReportOptions().begin(), ReportOptions().end());
    return all;
}

CommandChoice Read(const std::vector<const char*>& arguments) {
    return ChooseCommand(
        ParseArguments(std::vector<std::string>(arguments.begin(), arguments.end()), AllOptions()));
}

TEST(CommandArguments, ReadsEveryCaseAsQtsParserDoes) {
    brennix::test::CheckCommandLineCases(Read);
}

TEST(CommandArguments, ParseErrorsAndTheEndOfOptions) {
    // An empty parseError means that the list is accepted. The list starts after the program's
    // name and needs at least one entry, as front() labels the failures.
    struct Case {
        std::vector<std::string> arguments;
        std::string parseError;
        std::vector<std::string> positional;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "Unknown option 'bogus'.", {}},
        {{"-x"}, "Unknown option 'x'.", {}},
        {{"--settings"}, "Missing value after '--settings'.", {}},
        {{"--totals=yes"}, "Unexpected value after '--totals'.", {}},
        {{"--", "--totals", "x"}, "", {"--totals", "x"}},
        {{"-"}, "", {"-"}},
    };
    for (const Case& c : cases) {
        const GivenOptions given = ParseArguments(c.arguments, AllOptions());
        EXPECT_EQ(given.parseError, c.parseError) << c.arguments.front();
        EXPECT_EQ(given.positional, c.positional) << c.arguments.front();
    }
    // After "--" an option's name must not switch the option on either, besides being kept as
    // positional.
    EXPECT_FALSE(ParseArguments({"--", "--totals"}, AllOptions()).totals);
}

TEST(CommandArguments, HelpListsEveryOptionWithItsWrappedDescription) {
    const std::string help =
        HelpText("brennix.exe [options]", "Shows rates.",
                 {{"h", "help", "", "Show this text and exit."},
                  {"", "adapter", "NAME",
                   "A description long enough to need a second line in a column of its own, "
                   "which it gets."}});
    // The longest option, "--adapter <NAME>", sets the column: 2 of indent, 16 characters and a
    // gap of 2 start the descriptions at 20. The first line of the long one then has 79
    // characters; " of" would make it 82, so it moves down.
    EXPECT_EQ(help,
              "Usage: brennix.exe [options]\n"
              "Shows rates.\n"
              "\n"
              "Options:\n"
              "  -h, --help        Show this text and exit.\n"
              "  --adapter <NAME>  A description long enough to need a second line in a column\n"
              "                    of its own, which it gets.\n");
}

} // namespace
