/*
 * Turns the program's command line into text and carries out the commands that end without a
 * monitor window. WindowsArguments gives the words as UTF-8. CarryOutWindowsCommand takes a choice
 * already made from such words, lets the matching command build its output and status, and hands
 * both to Printed. Printed finds the two output handles first and then writes each text to its own
 * handle, so nothing touches a console until there is something to say.
 */
#include "app/win/WinCommandLine.h"

#include "command/ProgramOptions.h"
#include "command/ReportCommands.h"
#include "platform/FileStore.h"
#include "platform/win/IpHelperInterfaceTable.h"
#include "platform/win/SettingsLocation.h"
#include "platform/win/StartWithWindows.h"
#include "platform/win/WideText.h"
#include "platform/win/WinTimeZone.h"
#include "settings/Version.h"

#include <windows.h>

#include <shellapi.h>

namespace brennix {

namespace {

// A GUI program has no console of its own. Output redirected by the caller is kept as it is;
// otherwise the console of the program that started this one is borrowed, if there is one.
struct Output {
    // Not owned by this struct: they stay open after printing, as the process's standard handles.
    HANDLE out = nullptr;
    HANDLE err = nullptr;
};

bool Usable(HANDLE handle) {
    // GetStdHandle can give null or INVALID_HANDLE_VALUE, and a handle can also be set but refer
    // to nothing open, which GetFileType tells.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

Output OpenOutput() {
    Output output{GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)};
    // With both streams redirected no console is attached at all.
    if (Usable(output.out) && Usable(output.err)) {
        return output;
    }
    // This fails when the parent has no console. The unusable handles then stay as they are, and
    // Write drops the text for them.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        // Each stream is replaced on its own: with only standard output sent to a file, that file
        // keeps it and the errors go to the console.
        if (!Usable(output.out)) {
            output.out = console;
            SetStdHandle(STD_OUTPUT_HANDLE, console);
        }
        if (!Usable(output.err)) {
            output.err = console;
            SetStdHandle(STD_ERROR_HANDLE, console);
        }
    }
    return output;
}

// A console takes UTF-16; a file or pipe gets the UTF-8 bytes as they are, so redirected
// output is the same on every system.
void Write(HANDLE handle, const std::string& text) {
    if (!Usable(handle) || text.empty()) {
        return;
    }
    DWORD mode = 0;
    DWORD written = 0;
    // GetConsoleMode succeeds only for a console handle, which is how a console is told from a
    // file or pipe.
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = brennix::Utf8ToWide(text);
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

int Printed(const CommandOutput& output) {
    const Output to = OpenOutput();
    Write(to.out, output.out);
    Write(to.err, output.err);
    return output.status;
}

// The Run value of the current user names this copy, quoted, or is removed.
CommandOutput SetAutostart(bool on) {
    const std::string where = "HKCU\\" + brennix::WideToUtf8(brennix::kRunKey) + "\\" +
                              brennix::WideToUtf8(brennix::kRunValueName);
    const std::string executable = brennix::ExecutablePath();
    // The path matters only when turning autostart on; removing the value works without it.
    const long error = on && executable.empty() ? static_cast<long>(GetLastError())
                                                : brennix::SetStartWithWindows(on, executable);
    if (error != 0) {
        return {{},
                "brennix: cannot " + std::string(on ? "write " : "remove ") + where + ": " +
                    brennix::FileErrorText(static_cast<int>(error)) + "\n",
                1};
    }
    if (!on) {
        return {"Removed " + where + "\n", {}, 0};
    }
    return {"Wrote " + where + " = " + brennix::RunCommandFor(executable) + "\n", {}, 0};
}

} // namespace

std::vector<std::string> WindowsArguments() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // Word 0 is the program's name. If the split failed, words is null and the list stays empty.
    for (int i = 1; words != nullptr && i < count; ++i) {
        arguments.push_back(brennix::WideToUtf8(words[i]));
    }
    // CommandLineToArgvW returns one block for the array and its words, freed once here after
    // every word has been copied.
    LocalFree(words);
    return arguments;
}

int CarryOutWindowsCommand(const CommandChoice& choice) {
    switch (choice.action) {
    case CommandAction::Help:
        return Printed({WindowsHelpText(), {}, 0});
    case CommandAction::Version:
        return Printed({"brennix " BRENNIX_VERSION_TEXT "\n", {}, 0});
    case CommandAction::Totals: {
        brennix::IpHelperInterfaceTable interfaces;
        return Printed(TotalsCommand(brennix::WindowsSettingsPath(), interfaces));
    }
    case CommandAction::History: {
        const brennix::history::WindowsTimeZone zone;
        return Printed(HistoryCommand(choice, brennix::WindowsSettingsPath(), zone));
    }
    case CommandAction::Usage:
        return Printed(
            {{}, "brennix: " + choice.problem + "\n\n" + WindowsHelpText(), kUsageExitStatus});
    case CommandAction::Autostart:
        return Printed(SetAutostart(choice.autostartOn));
    // Run prints nothing here and falls through to status 0.
    case CommandAction::Run:
        break;
    }
    return 0;
}

} // namespace brennix
