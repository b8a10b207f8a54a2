#pragma once

#include "command/CommandChoice.h"

#include <string>
#include <vector>

namespace brennix {

// brennix.exe's command line: the arguments after the program's name, as UTF-8.
std::vector<std::string> WindowsArguments();

// Carries out every command but Run, printing to the console brennix.exe was started from
// (or to the files its output was redirected to). Returns the exit status.
int CarryOutWindowsCommand(const CommandChoice& choice);

} // namespace brennix
