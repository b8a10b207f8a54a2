#include "command/ProgramOptions.h"

namespace brennix {

namespace {

constexpr std::string_view kDescription = "Brennix shows the download and upload rate of a network "
                                          "adapter as a small scrolling graph.";

std::vector<CommandOption> WithReports(std::vector<CommandOption> options) {
    options.insert(options.end(), ReportOptions().begin(), ReportOptions().end());
    return options;
}

} // namespace

const std::vector<CommandOption>& LinuxOptions() {
    static const std::vector<CommandOption> options = [] {
        std::vector<CommandOption> all = WithReports({
            {"h", "help", "", "Show this text and exit."},
            {"v", "version", "", "Show the program's and Qt's version and exit."},
            {"", "settings", "FILE",
             "Use FILE as the settings file. Monitors with different settings files run side "
             "by side; a second start with the same file shows the running monitor's options "
             "window instead."},
        });
        all.push_back({"", "autostart", "on|off",
                       "Start the monitor when you log in (on), or no longer (off)."});
        return all;
    }();
    return options;
}

const std::vector<CommandOption>& WindowsOptions() {
    static const std::vector<CommandOption> options = [] {
        std::vector<CommandOption> all = WithReports({
            {"h", "help", "", "Show this text and exit."},
            {"v", "version", "", "Show the program's version and exit."},
        });
        all.push_back({"", "autostart", "on|off",
                       "Start this copy of Brennix when you sign in to Windows (on), or no "
                       "longer (off)."});
        return all;
    }();
    return options;
}

std::string LinuxHelpText() {
    return HelpText("brennix [options]", kDescription, LinuxOptions());
}

std::string WindowsHelpText() {
    return HelpText("brennix.exe [options]", kDescription, WindowsOptions());
}

CommandChoice ReadCommandLine(const std::vector<std::string>& arguments,
                              const std::vector<CommandOption>& options) {
    return ChooseCommand(ParseArguments(arguments, options));
}

} // namespace brennix
