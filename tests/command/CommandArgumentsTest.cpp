/*
 * Checks how argument lists become options, errors and positional words, and whether usage text
 * and parser agree on the options. LinuxOptions() and WindowsOptions() supply the option tables;
 * the tests hand a table to the parser and look for its entries in the usage text, so that the two
 * cannot drift apart unnoticed. The shared cases go all the way from arguments to a CommandChoice,
 * while the other tests look at the parser's own result or at the text. The tests share no state
 * and can run in any order.
 */
#include "command/CommandArguments.h"
#include "command/ProgramOptions.h"
#include "support/CommandLineCases.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brennix;

namespace {

// Adapts ReadCommandLine to the shared cases, whose arguments are C strings: each is copied into a
// std::string and read with the Linux table. None may be null, since a std::string cannot be built
// from a null pointer.
CommandChoice Read(const std::vector<const char*>& arguments) {
    return ReadCommandLine(std::vector<std::string>(arguments.begin(), arguments.end()),
                           LinuxOptions());
}

TEST(CommandArguments, ReadsEachOptionUnknownOptionsAndConflicts) {
    brennix::test::CheckCommandLineCases(Read);
}

TEST(CommandArguments, ParseErrorsAndTheEndOfOptions) {
    struct Case {
        std::vector<std::string> arguments;
        // Empty when the arguments must be accepted.
        std::string parseError;
        std::vector<std::string> positional;
    };
    // After "--" everything is positional, even what looks like an option, and the "--" itself is
    // dropped: {"--", "--totals", "x"} leaves {"--totals", "x"}. A lone "-" is a positional word
    // too, not an option without a letter.
    const std::vector<Case> cases = {
        {{"--bogus"}, "Unknown option 'bogus'.", {}},
        {{"-x"}, "Unknown option 'x'.", {}},
        {{"--settings"}, "Missing value after '--settings'.", {}},
        {{"--totals=yes"}, "Unexpected value after '--totals'.", {}},
        {{"--", "--totals", "x"}, "", {"--totals", "x"}},
        {{"-"}, "", {"-"}},
    };
    for (const Case& c : cases) {
        const GivenOptions given = ParseArguments(c.arguments, LinuxOptions());
        // The first argument labels a failure, so each case needs at least one; front() of an
        // empty vector is undefined.
        EXPECT_EQ(given.parseError, c.parseError) << c.arguments.front();
        EXPECT_EQ(given.positional, c.positional) << c.arguments.front();
    }
    // The positional list alone would not show whether "--totals" was also taken as an option, so
    // the flag is checked as well.
    EXPECT_FALSE(ParseArguments({"--", "--totals"}, LinuxOptions()).totals);
}

TEST(CommandArguments, HelpListsEveryOptionWithItsWrappedDescription) {
    // The longest entry sets the description column: "  --adapter <NAME>" is 18 characters, two
    // blanks follow, and both descriptions start after 20. The first wrapped line is 79 characters
    // long; the next word, "of", would make it 82.
    const std::string help =
        HelpText("brennix.exe [options]", "Shows rates.",
                 {{"h", "help", "", "Show this text and exit."},
                  {"", "adapter", "NAME",
                   "A description long enough to need a second line in a column of its own, "
                   "which it gets."}});
    EXPECT_EQ(help,
              "Usage: brennix.exe [options]\n"
              "Shows rates.\n"
              "\n"
              "Options:\n"
              "  -h, --help        Show this text and exit.\n"
              "  --adapter <NAME>  A description long enough to need a second line in a column\n"
              "                    of its own, which it gets.\n");
}

// Each program's usage text lists every option its parser takes, with its value's name and
// its description, and no option it does not take.
TEST(CommandArguments, EachProgramsUsageTextListsTheOptionsItsParserTakes) {
    struct Program {
        const std::vector<CommandOption>& options;
        std::string help;
        // Options that must be missing from the help and be rejected by the parser.
        std::vector<std::string> refused;
    };
    const Program programs[] = {
        {LinuxOptions(), LinuxHelpText(), {}},
        {WindowsOptions(), WindowsHelpText(), {"--settings"}},
    };
    for (const Program& program : programs) {
        for (const CommandOption& option : program.options) {
            // Rebuilds the entry as the help prints it: letter "h" and name "help" give "-h,
            // --help", while an option without a letter but with the value NAME gives "--adapter
            // <NAME>".
            std::string entry =
                option.letter.empty() ? "" : "-" + std::string(option.letter) + ", ";
            entry += "--" + std::string(option.name);
            if (!option.valueName.empty()) {
                entry += " <" + std::string(option.valueName) + ">";
            }
            // The blanks around the entry make the match exact: without the last one a shortened
            // name would be found inside a longer one, and without the first two an entry printed
            // with an unexpected letter would still match.
            EXPECT_NE(program.help.find("  " + entry + " "), std::string::npos) << entry << "\n"
                                                                                << program.help;
            // Only the start is searched for, because wrapping puts a line break and indentation
            // into longer descriptions. A description under 20 characters is taken whole.
            const std::string_view firstWords = option.description.substr(0, 20);
            EXPECT_NE(program.help.find(firstWords), std::string::npos) << entry;
            // An option with a value gets "=x", since it fails without one, and a flag gets
            // nothing, since it fails with one. Even "--autostart=x" must parse: the parser does
            // not judge the value itself.
            const std::string line =
                "--" + std::string(option.name) + (option.valueName.empty() ? "" : "=x");
            EXPECT_EQ(ParseArguments({line}, program.options).parseError, "") << line;
        }
        for (const std::string& name : program.refused) {
            EXPECT_EQ(program.help.find(name), std::string::npos) << name;
            // The value is given so that the error can only come from refusing the option; a bare
            // "--settings" would fail for its missing value even where the option is taken.
            EXPECT_NE(ParseArguments({name + "=x"}, program.options).parseError, "") << name;
        }
    }
    // The loop above follows the tables and would not notice an option removed from one, so the
    // Linux options are also named here by hand.
    for (const char* option :
         {"--help", "--version", "--settings <FILE>", "--totals", "--history", "--hours", "--days",
          "--months", "--adapter <NAME>", "--json", "--autostart <on|off>"}) {
        EXPECT_NE(LinuxHelpText().find(option), std::string::npos) << option;
    }
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(WindowsHelpText().rfind("Usage: brennix.exe [options]\n", 0), 0U);
}

// The Linux program's usage text, word for word and wrapped as users and scripts know it.
TEST(CommandArguments, LinuxUsageTextAsItIs) {
    // The introducing sentence stays on one line however long it is; only the descriptions are
    // wrapped, here in a column 24 characters in, set by "--autostart <on|off>".
    EXPECT_EQ(LinuxHelpText(),
              "Usage: brennix [options]\n"
              "Brennix shows the download and upload rate of a network adapter as a small "
              "scrolling graph.\n"
              "\n"
              "Options:\n"
              "  -h, --help            Show this text and exit.\n"
              "  -v, --version         Show the program's and Qt's version and exit.\n"
              "  --settings <FILE>     Use FILE as the settings file. Monitors with different\n"
              "                        settings files run side by side; a second start with the\n"
              "                        same file shows the running monitor's options window\n"
              "                        instead.\n"
              "  --totals              Print the all-time totals of the settings file and what\n"
              "                        the adapters' counters hold now, then exit. Needs no\n"
              "                        display.\n"
              "  --history             Print the traffic history of every adapter (by day\n"
              "                        unless told otherwise), then exit. Reads while a monitor\n"
              "                        is running; needs no display.\n"
              "  --hours               With --history: by local hour (the last two weeks).\n"
              "  --days                With --history: by day.\n"
              "  --months              With --history: by calendar month.\n"
              "  --adapter <NAME>      With --history: only the adapter NAME.\n"
              "  --json                With --history: print JSON (bytes as integers, ISO 8601\n"
              "                        dates).\n"
              "  --autostart <on|off>  Start the monitor when you log in (on), or no longer\n"
              "                        (off).\n");
}

} // namespace
