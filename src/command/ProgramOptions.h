#pragma once

#include "command/CommandArguments.h"
#include "command/CommandChoice.h"

#include <string>
#include <vector>

namespace brennix {

// Every option of the Linux program, in the order its help lists them.
const std::vector<CommandOption>& LinuxOptions();

// Every option of brennix.exe, in the order its help lists them.
const std::vector<CommandOption>& WindowsOptions();

// The usage texts, "Usage: brennix [options]" and "Usage: brennix.exe [options]" first.
std::string LinuxHelpText();
std::string WindowsHelpText();

// Judges the arguments after the program's name by one program's options.
CommandChoice ReadCommandLine(const std::vector<std::string>& arguments,
                              const std::vector<CommandOption>& options);

} // namespace brennix
