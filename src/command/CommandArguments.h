#pragma once

#include "command/CommandChoice.h"

#include <string>
#include <string_view>
#include <vector>

namespace brennix {

// One option of the command line as its help shows it: a one-letter name (or none), the
// long name, the value's name where it takes one, and what it does.
struct CommandOption {
    std::string_view letter;
    std::string_view name;
    std::string_view valueName;
    std::string_view description;
};

// The options that print what the monitor has counted, the same on every system.
const std::vector<CommandOption>& ReportOptions();

// The description of a report option by its name; empty for another.
std::string_view ReportOptionDescription(std::string_view name);

// Reads arguments (without the program's name) as long options, each with one or two dashes
// ("--adapter NAME", "-adapter=NAME"), or a one-letter option; "--" ends the options. Only
// `known` options are accepted: any other, a missing value or a value given to an option
// that takes none is a parse error, worded as Qt's parser words it.
GivenOptions ParseArguments(const std::vector<std::string>& arguments,
                            const std::vector<CommandOption>& known);

// "Usage: <usage>\n<description>\n\nOptions:\n" and one entry per option, descriptions
// wrapped in a column of their own.
std::string HelpText(std::string_view usage, std::string_view description,
                     const std::vector<CommandOption>& options);

} // namespace brennix
