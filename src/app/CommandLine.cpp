/*
 * Turns the program's arguments into either a settings path to run the monitor with or a finished
 * command and its exit status. The arguments are parsed into a choice first, and a choice other
 * than Run is carried out at once. Totals, history and Run get their settings file through the
 * same check, whose exit status must be looked at before the path is used. Autostart does without
 * that check and works on the desktop entry alone.
 */
#include "app/CommandLine.h"

#include "app/AutostartEntry.h"
#include "app/SettingsFileLocation.h"
#include "app/UserFolders.h"
#include "command/ProgramOptions.h"
#include "command/ReportCommands.h"
#include "command/SettingsFileCheck.h"
#include "history/LocalTime.h"
#include "platform/FileStore.h"
#include "platform/linux/NetlinkInterfaceTable.h"
#include "settings/Version.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace brennix {

namespace {

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

int Printed(const CommandOutput& output) {
    std::fputs(output.out.c_str(), stdout);
    std::fputs(output.err.c_str(), stderr);
    return output.status;
}

int PrintTotals(const std::string& settingsPath) {
    brennix::NetlinkInterfaceTable interfaces;
    return Printed(TotalsCommand(settingsPath, interfaces));
}

int PrintHistory(const CommandChoice& choice, const std::string& settingsPath) {
    const brennix::history::SystemTimeZone zone;
    return Printed(HistoryCommand(choice, settingsPath, zone));
}

int SetAutostart(const CommandChoice& choice) {
    // The path is made absolute before it is hashed into the entry's name, so turning autostart
    // off finds the entry that turning it on wrote, even when the path is given relative to
    // another folder.
    const std::string path =
        AutostartEntryPath(choice.settingsPath.empty() ? "" : AbsolutePath(choice.settingsPath),
                           EnvOrEmpty("XDG_CONFIG_HOME"), HomeFolder());
    if (path.empty()) {
        std::fprintf(stderr, "brennix: neither XDG_CONFIG_HOME nor HOME names a folder.\n");
        return 1;
    }
    std::error_code error;
    if (!choice.autostartOn) {
        // Removing a file that is not there sets no error, so turning autostart off twice succeeds
        // both times.
        std::filesystem::remove(path, error);
        if (error) {
            std::fprintf(stderr, "brennix: cannot remove %s: %s\n", path.c_str(),
                         error.message().c_str());
            return 1;
        }
        std::printf("Removed %s\n", path.c_str());
        return 0;
    }
    const std::string executable = brennix::ExecutablePath();
    // The entry needs an absolute path, since a login session starts it from a working folder of
    // its own.
    const std::string settings =
        choice.settingsPath.empty() ? "" : AbsolutePath(choice.settingsPath);
    std::string problem;
    if (!brennix::MakeOwnFolder(std::filesystem::path(path).parent_path().string(), problem)) {
        std::fprintf(stderr, "brennix: %s\n", problem.c_str());
        return 1;
    }
    const brennix::FileWriteResult written =
        brennix::WriteFileAtomically(path, AutostartEntryText(executable, settings));
    if (!written) {
        std::fprintf(stderr, "brennix: cannot write %s: %s\n", path.c_str(),
                     brennix::FileWriteFailureText(written).c_str());
        return 1;
    }
    std::printf("Wrote %s\n", path.c_str());
    return 0;
}

} // namespace

std::string VersionText() {
    // The toolkit is loaded only with a window of it: what it was built with is told.
    return "brennix " + std::string(brennix::kVersion) +
           "\nQt " BRENNIX_QT_VERSION " (the options, history and menu windows, loaded when "
           "first opened)\n";
}

int CarryOutCommand(const CommandChoice& choice) {
    switch (choice.action) {
    case CommandAction::Help:
        std::fputs(LinuxHelpText().c_str(), stdout);
        return 0;
    case CommandAction::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case CommandAction::Totals: {
        int status = 0;
        // On failure the reason is already on stderr, so only the status is handed on.
        const std::string path = SettingsFileToUse(choice, status);
        return status != 0 ? status : PrintTotals(path);
    }
    case CommandAction::History: {
        int status = 0;
        const std::string path = SettingsFileToUse(choice, status);
        return status != 0 ? status : PrintHistory(choice, path);
    }
    case CommandAction::Autostart:
        return SetAutostart(choice);
    case CommandAction::Usage:
        std::fprintf(stderr, "brennix: %s\n\n%s", choice.problem.c_str(), LinuxHelpText().c_str());
        return kUsageExitStatus;
    // Run is left to the caller; passing it here does nothing and gives 0.
    case CommandAction::Run:
        break;
    }
    return 0;
}

std::string SettingsFileToUse(const CommandChoice& choice, int& exitStatus) {
    exitStatus = 0;
    if (choice.settingsPath.empty()) {
        const std::string path = LocateSettingsFile(brennix::ExecutablePath());
        // The program's own folder is the one folder it makes: the history, opened before
        // any settings are written, is kept there too.
        std::string problem;
        // A folder that cannot be made is reported but leaves exitStatus at 0, so the monitor is
        // still started.
        if (choice.action == CommandAction::Run &&
            !brennix::MakeOwnFolder(std::filesystem::path(path).parent_path().string(), problem)) {
            std::fprintf(stderr, "brennix: %s\n", problem.c_str());
        }
        return path;
    }
    const std::string path = AbsolutePath(choice.settingsPath);
    const SettingsFileFacts facts = GatherSettingsFileFacts(path);
    const auto problem = JudgeSettingsFile(facts);
    // --totals and --history only read: a folder that cannot be written, or is not there,
    // does not stand in their way.
    const bool readOnly =
        choice.action == CommandAction::Totals || choice.action == CommandAction::History;
    // With --totals a missing folder passes and the status stays 0; the same path given to Run
    // ends with 1.
    if (problem != SettingsFileProblem::None &&
        !(readOnly && (problem == SettingsFileProblem::FolderNotWritable ||
                       problem == SettingsFileProblem::FolderMissing))) {
        std::fprintf(stderr, "%s\n", DescribeSettingsFileProblem(problem, path, facts).c_str());
        exitStatus = 1;
    }
    return path;
}

bool ReadStartCommand(int argc, char** argv, std::string& settingsPath, int& exitStatus) {
    // Skips the program's name. With argc 0 the minimum is 0, so the range is empty instead of
    // starting past its end.
    const CommandChoice choice = ReadCommandLine(
        std::vector<std::string>(argv + std::min(argc, 1), argv + argc), LinuxOptions());
    // A false result is not a failure in itself: --version gives false with status 0.
    if (choice.action != CommandAction::Run) {
        exitStatus = CarryOutCommand(choice);
        return false;
    }
    settingsPath = SettingsFileToUse(choice, exitStatus);
    return exitStatus == 0;
}

} // namespace brennix
