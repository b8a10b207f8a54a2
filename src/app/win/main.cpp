/*
 * Reads the command line into one choice, then either carries out that command or runs the
 * monitor; the result is the exit status.
 */
#include "app/win/WinCommandLine.h"
#include "app/win/WinProgram.h"
#include "command/ProgramOptions.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
    using namespace brennix;
    const CommandChoice choice = ReadCommandLine(WindowsArguments(), WindowsOptions());
    if (choice.action != CommandAction::Run) {
        return CarryOutWindowsCommand(choice);
    }
    return RunWindowsProgram();
}
