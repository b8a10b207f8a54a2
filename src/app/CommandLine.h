#pragma once

#include "command/CommandChoice.h"

#include <string>

namespace brennix {

// The program's version and Qt's, as --version prints them.
std::string VersionText();

// Carries out every command but Run: prints help, version or totals, writes or removes the
// autostart entry, or prints the usage on stderr. Returns the exit status. Needs no display.
int CarryOutCommand(const CommandChoice& choice);

// Reads the command line of the program: true when it asks to run the monitor, with the
// settings file to use; otherwise carries out the command (or reports the problem) and
// gives the exit status.
bool ReadStartCommand(int argc, char** argv, std::string& settingsPath, int& exitStatus);

// The settings file a monitor uses: the one --settings names (made absolute), else the
// usual one. A named file that cannot serve is reported on stderr and gives a non-zero
// `exitStatus`; nothing is started then.
std::string SettingsFileToUse(const CommandChoice& choice, int& exitStatus);

} // namespace brennix
