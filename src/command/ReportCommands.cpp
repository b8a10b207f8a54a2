#include "command/ReportCommands.h"

#include "command/SettingsFileCheck.h"
#include "command/TotalsReport.h"
#include "history/HistoryPath.h"
#include "history/HistoryReport.h"
#include "history/sqlite/SqliteHistoryStore.h"
#include "platform/FileStore.h"

#include <filesystem>
#include <system_error>

namespace brennix {

namespace {

// Paths are UTF-8 on every system.
bool Exists(const std::string& path) {
    // With the error_code overload a failed query yields false instead of throwing, so callers
    // treat such a path as absent.
    std::error_code error;
    const std::u8string units(path.begin(), path.end());
    return std::filesystem::exists(std::filesystem::path(units), error);
}

} // namespace

CommandOutput TotalsCommand(const std::string& settingsPath, brennix::IInterfaceTable& interfaces) {
    const brennix::OwnFileRead read = brennix::ReadOwnFile(settingsPath);
    if (read.state == brennix::OwnFileRead::State::Refused) {
        SettingsFileFacts facts;
        facts.unreadable = read.problem;
        return {{},
                DescribeSettingsFileProblem(SettingsFileProblem::Unreadable, settingsPath, facts) +
                    "\n",
                1};
    }
    const std::string& text = read.text;
    std::vector<brennix::InterfaceRow> rows;
    const CountedBytes counted =
        interfaces.ReadInterfaces(rows) ? SumConnectedAdapters(rows) : CountedBytes{};
    return {"Settings file:       " + settingsPath + "\n" + TotalsReport(text, counted), {}, 0};
}

CommandOutput HistoryCommand(const CommandChoice& choice, const std::string& settingsPath,
                             const brennix::history::ITimeZone& zone) {
    const std::string path = brennix::history::HistoryPathFor(settingsPath);
    if (!Exists(path)) {
        return {{}, "brennix: no traffic history has been recorded yet (" + path + ").\n", 1};
    }
    // Read-only, and waits for a monitor that is writing at this moment.
    brennix::history::SqliteHistoryStore store(
        path, {brennix::history::SqliteHistoryStore::Mode::ReadOnly, 5000, {}});
    if (!store.Open()) {
        return {{}, "brennix: cannot read the traffic history: " + store.Problem() + "\n", 1};
    }
    const brennix::history::ReportRows view =
        choice.historyRows == HistoryRows::Hours    ? brennix::history::ReportRows::Hours
        : choice.historyRows == HistoryRows::Months ? brennix::history::ReportRows::Months
                                                    : brennix::history::ReportRows::Days;
    std::string problem;
    std::string report = brennix::history::HistoryReport(
        store, zone, {view, choice.historyAdapter, choice.historyJson}, problem);
    if (!problem.empty()) {
        return {{}, "brennix: " + problem + "\n", 1};
    }
    return {std::move(report), {}, 0};
}

} // namespace brennix
