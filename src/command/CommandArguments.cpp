/*
 * Turns argument strings into GivenOptions and lays out the help text, both driven by a table of
 * CommandOption. Parsing looks each name up in the table: an entry without a value name sets a
 * flag, one with a value name appends to a list. Nothing is judged here beyond the form of each
 * argument; repeated or clashing options are kept for ChooseCommand. Parsing stops at the first
 * error and leaves its wording in parseError.
 */
#include "command/CommandArguments.h"

#include <algorithm>

namespace brennix {

namespace {

// The empty-letter test matters for an argument such as "--=x", whose name is empty: without it
// that name would match the first option that has no letter. The result points into `known`, so it
// lasts only as long as that vector is unchanged.
const CommandOption* Find(const std::vector<CommandOption>& known, std::string_view name) {
    for (const CommandOption& option : known) {
        if (option.name == name || (!option.letter.empty() && option.letter == name)) {
            return &option;
        }
    }
    return nullptr;
}

// A name outside this table is ignored without an error, so a new option that takes no value needs
// a line here as well as in its option table.
void SetFlag(GivenOptions& given, std::string_view name) {
    struct Flag {
        std::string_view name;
        bool GivenOptions::*field;
    };
    static constexpr Flag kFlags[] = {
        {"help", &GivenOptions::help},     {"version", &GivenOptions::version},
        {"totals", &GivenOptions::totals}, {"history", &GivenOptions::history},
        {"hours", &GivenOptions::hours},   {"days", &GivenOptions::days},
        {"months", &GivenOptions::months}, {"json", &GivenOptions::json},
    };
    for (const Flag& flag : kFlags) {
        if (flag.name == name) {
            given.*flag.field = true;
        }
    }
}

void AddValue(GivenOptions& given, std::string_view name, std::string value) {
    if (name == "adapter") {
        given.adapter.push_back(std::move(value));
    } else if (name == "settings") {
        given.settings.push_back(std::move(value));
    } else if (name == "autostart") {
        given.autostart.push_back(std::move(value));
    }
}

// Breaks `text` into lines at spaces: the first of at most `width` characters, each later one
// of at most one more, which is how the usage texts people and scripts know are wrapped.
std::vector<std::string> Wrapped(std::string_view text, std::size_t width) {
    // Starting with one empty line keeps back() valid, and gives an empty text one line, on which
    // HelpText can still print the option's name.
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view word = text.substr(start, end - start);
        const std::size_t lineWidth = lines.size() == 1 ? width : width + 1;
        // With width 59, a first line of 50 characters takes a word of 8 (50 + 1 + 8 = 59) but not
        // one of 9, which a later line would still take. A word longer than the whole line is not
        // split: it stands on a line of its own and overruns.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > lineWidth) {
            lines.emplace_back();
        }
        lines.back() += (lines.back().empty() ? "" : " ") + std::string(word);
        start = end + 1;
    }
    return lines;
}

} // namespace

const std::vector<CommandOption>& ReportOptions() {
    static const std::vector<CommandOption> options = {
        {"", "totals", "",
         "Print the all-time totals of the settings file and what the adapters' counters hold "
         "now, then exit. Needs no display."},
        {"", "history", "",
         "Print the traffic history of every adapter (by day unless told otherwise), then "
         "exit. Reads while a monitor is running; needs no display."},
        {"", "hours", "", "With --history: by local hour (the last two weeks)."},
        {"", "days", "", "With --history: by day."},
        {"", "months", "", "With --history: by calendar month."},
        {"", "adapter", "NAME", "With --history: only the adapter NAME."},
        {"", "json", "", "With --history: print JSON (bytes as integers, ISO 8601 dates)."},
    };
    return options;
}

// The view stays valid for the whole run, since the table's texts are string literals.
std::string_view ReportOptionDescription(std::string_view name) {
    const CommandOption* option = Find(ReportOptions(), name);
    return option != nullptr ? option->description : std::string_view();
}

GivenOptions ParseArguments(const std::vector<std::string>& arguments,
                            const std::vector<CommandOption>& known) {
    GivenOptions given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            given.positional.insert(given.positional.end(), arguments.begin() + i + 1,
                                    arguments.end());
            break;
        }
        // A lone "-" and an empty argument count as positional, while "-5" goes on as an option
        // named "5".
        if (argument.size() < 2 || argument[0] != '-') {
            given.positional.push_back(argument);
            continue;
        }
        // For "-adapter=NAME", dashes is 1, body is "adapter=NAME", equals is 7 and name is
        // "adapter". Without '=', equals is npos and substr takes the whole body.
        const std::size_t dashes = argument[1] == '-' ? 2 : 1;
        const std::string body = argument.substr(dashes);
        const std::size_t equals = body.find('=');
        const std::string name = body.substr(0, equals);
        const CommandOption* option = Find(known, name);
        if (option == nullptr) {
            given.parseError = "Unknown option '" + name + "'.";
            return given;
        }
        if (option->valueName.empty()) {
            if (equals != std::string::npos) {
                given.parseError =
                    "Unexpected value after '" + argument.substr(0, dashes + equals) + "'.";
                return given;
            }
            // Passes on the table's long name, not the typed one, so a one-letter form sets the
            // same flag.
            SetFlag(given, option->name);
            continue;
        }
        if (equals != std::string::npos) {
            AddValue(given, option->name, body.substr(equals + 1));
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value whatever it looks like, so "--adapter
            // --json" names an adapter "--json". The increment keeps the loop from reading it
            // again.
            AddValue(given, option->name, arguments[++i]);
        } else {
            given.parseError = "Missing value after '" + argument + "'.";
            return given;
        }
    }
    return given;
}

std::string HelpText(std::string_view usage, std::string_view description,
                     const std::vector<CommandOption>& options) {
    std::vector<std::string> names;
    std::size_t width = 0;
    for (const CommandOption& option : options) {
        std::string name = option.letter.empty() ? "" : "-" + std::string(option.letter) + ", ";
        name += "--" + std::string(option.name);
        if (!option.valueName.empty()) {
            name += " <" + std::string(option.valueName) + ">";
        }
        width = std::max(width, name.size());
        names.push_back(std::move(name));
    }
    std::string text =
        "Usage: " + std::string(usage) + "\n" + std::string(description) + "\n\nOptions:\n";
    // Two spaces of indent, the longest name, and a gap of two. If "--adapter <NAME>" (16
    // characters) is the longest, column is 20 and descriptions wrap at 79 - 20 = 59. From column
    // 60 on, a fixed 40 keeps the text readable and the unsigned subtraction from wrapping round.
    const std::size_t column = 2 + width + 2;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::vector<std::string> lines =
            Wrapped(options[i].description, column < 60 ? 79 - column : 40);
        for (std::size_t line = 0; line < lines.size(); ++line) {
            std::string lead = line == 0 ? "  " + names[i] : "";
            // Only pads, never cuts: column exceeds the indent and the longest name by two.
            lead.resize(column, ' ');
            text += lead + lines[line] + "\n";
        }
    }
    return text;
}

} // namespace brennix
