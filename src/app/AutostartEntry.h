#pragma once

#include <string>

// The XDG autostart entry that starts the monitor when the user logs in.

namespace brennix {

// $XDG_CONFIG_HOME/autostart (or ~/.config/autostart) joined with the entry's name:
// "brennix.desktop" for the usual settings file, "brennix-<hash>.desktop" for one named
// with --settings, so monitors with different settings files each get their own entry.
// Empty when neither folder is known.
std::string AutostartEntryPath(const std::string& settingsPath, const std::string& xdgConfigHome,
                               const std::string& home);

// One argument of an Exec line: quoted when it holds anything but plain characters, with
// the characters the desktop entry format reserves escaped, and "%" doubled.
std::string QuoteExecArgument(const std::string& argument);

// The entry's text: starts `executable`, with --settings when a settings path is given.
std::string AutostartEntryText(const std::string& executable, const std::string& settingsPath);

} // namespace brennix
