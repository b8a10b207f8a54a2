#include "app/CommandLine.h"

#include "app/AutostartEntry.h"
#include "app/SettingsFileLocation.h"
#include "app/UserFolders.h"
#include "command/CommandArguments.h"
#include "command/ReportCommands.h"
#include "command/SettingsFileCheck.h"
#include "history/LocalTime.h"
#include "platform/FileStore.h"
#include "platform/linux/NetlinkInterfaceTable.h"

#include <QCommandLineParser>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef BRENNIX_VERSION
#define BRENNIX_VERSION "unknown"
#endif

namespace {

// The description of an option that every system's command line has.
QString Described(std::string_view name) {
    const std::string_view text = ReportOptionDescription(name);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The parser with every option; help and version are ours, so that they need no
// application object and print what this program wants.
struct Options {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this text and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the program's and Qt's version and exit.")};
    QCommandLineOption settings{
        QStringLiteral("settings"),
        QStringLiteral("Use FILE as the settings file. Monitors with different settings files "
                       "run side by side; a second start with the same file shows the running "
                       "monitor's options window instead."),
        QStringLiteral("FILE")};
    QCommandLineOption totals{QStringLiteral("totals"), Described("totals")};
    QCommandLineOption history{QStringLiteral("history"), Described("history")};
    QCommandLineOption hours{QStringLiteral("hours"), Described("hours")};
    QCommandLineOption days{QStringLiteral("days"), Described("days")};
    QCommandLineOption months{QStringLiteral("months"), Described("months")};
    QCommandLineOption adapter{QStringLiteral("adapter"), Described("adapter"),
                               QStringLiteral("NAME")};
    QCommandLineOption json{QStringLiteral("json"), Described("json")};
    QCommandLineOption autostart{
        QStringLiteral("autostart"),
        QStringLiteral("Start the monitor when you log in (on), or no longer (off)."),
        QStringLiteral("on|off")};

    Options() {
        parser.setApplicationDescription(
            QStringLiteral("Brennix shows the download and upload rate of a network adapter "
                           "as a small scrolling graph."));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({help, version, settings, totals, history, hours, days, months, adapter,
                           json, autostart});
    }
};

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
    const std::string path =
        AutostartEntryPath(choice.settingsPath.empty() ? "" : AbsolutePath(choice.settingsPath),
                           EnvOrEmpty("XDG_CONFIG_HOME"), HomeFolder());
    if (path.empty()) {
        std::fprintf(stderr, "brennix: neither XDG_CONFIG_HOME nor HOME names a folder.\n");
        return 1;
    }
    std::error_code error;
    if (!choice.autostartOn) {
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

CommandChoice ReadCommandLine(const QStringList& arguments) {
    Options o;
    GivenOptions given;
    if (!o.parser.parse(arguments)) {
        given.parseError = o.parser.errorText().toStdString();
        return ChooseCommand(given);
    }
    given.help = o.parser.isSet(o.help);
    given.version = o.parser.isSet(o.version);
    given.totals = o.parser.isSet(o.totals);
    given.history = o.parser.isSet(o.history);
    given.hours = o.parser.isSet(o.hours);
    given.days = o.parser.isSet(o.days);
    given.months = o.parser.isSet(o.months);
    given.json = o.parser.isSet(o.json);
    for (const QString& value : o.parser.values(o.adapter)) {
        given.adapter.push_back(value.toStdString());
    }
    for (const QString& value : o.parser.values(o.settings)) {
        given.settings.push_back(value.toStdString());
    }
    for (const QString& value : o.parser.values(o.autostart)) {
        given.autostart.push_back(value.toStdString());
    }
    for (const QString& value : o.parser.positionalArguments()) {
        given.positional.push_back(value.toStdString());
    }
    return ChooseCommand(given);
}

QString CommandLineHelp() {
    Options o;
    // helpText() names the program by the application object, which may not exist yet.
    QString text = o.parser.helpText();
    const auto firstLine = text.indexOf(QLatin1Char('\n'));
    return QStringLiteral("Usage: brennix [options]") + text.mid(firstLine);
}

QString VersionText() {
    return QStringLiteral("brennix %1\nQt %2 (built with Qt %3)\n")
        .arg(QStringLiteral(BRENNIX_VERSION), QString::fromLatin1(qVersion()),
             QStringLiteral(QT_VERSION_STR));
}

int CarryOutCommand(const CommandChoice& choice) {
    switch (choice.action) {
    case CommandAction::Help:
        std::fputs(CommandLineHelp().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandAction::Version:
        std::fputs(VersionText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandAction::Totals: {
        int status = 0;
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
        std::fprintf(stderr, "brennix: %s\n\n%s", choice.problem.c_str(),
                     CommandLineHelp().toLocal8Bit().constData());
        return kUsageExitStatus;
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
    if (problem != SettingsFileProblem::None &&
        !(readOnly && (problem == SettingsFileProblem::FolderNotWritable ||
                       problem == SettingsFileProblem::FolderMissing))) {
        std::fprintf(stderr, "%s\n", DescribeSettingsFileProblem(problem, path, facts).c_str());
        exitStatus = 1;
    }
    return path;
}

bool ReadStartCommand(int argc, char** argv, std::string& settingsPath, int& exitStatus) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CommandChoice choice = ReadCommandLine(arguments);
    if (choice.action != CommandAction::Run) {
        exitStatus = CarryOutCommand(choice);
        return false;
    }
    settingsPath = SettingsFileToUse(choice, exitStatus);
    return exitStatus == 0;
}
