#include "command/TotalsReport.h"

#include "settings/ProfileFile.h"
#include "settings/SettingsFile.h"
#include "traffic/AdapterSum.h"
#include "traffic/FormatBytes.h"

namespace brennix {

namespace {

std::string Line(std::string_view title, std::uint64_t down, std::uint64_t up) {
    return std::string(title) + brennix::FormatBytes(static_cast<double>(down), ".") + " down - " +
           brennix::FormatBytes(static_cast<double>(up), ".") + " up\n";
}

} // namespace

CountedBytes SumConnectedAdapters(const std::vector<brennix::InterfaceRow>& rows) {
    CountedBytes sum{true, 0, 0};
    const std::vector<bool> inSum = brennix::AdaptersInSum(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (row.connected && inSum[i]) {
            sum.received += row.received;
            sum.sent += row.sent;
        }
    }
    return sum;
}

std::string TotalsReport(std::string_view settingsText, const CountedBytes& counted) {
    TSettingsFields fields;
    brennix::StoredValues stored;
    // The screen size only places the window, which is not reported.
    brennix::ReadSettings(brennix::ProfileFile(settingsText), {1920, 1080}, fields, stored);
    std::string report = Line("All-time total:      ", stored.totalDL, stored.totalUL);
    // What the counters hold now, named so: with a monitor running they include what it has
    // counted, which the all-time total holds as well.
    report += counted.known ? Line("Adapters' counters:  ", counted.received, counted.sent)
                            : "Adapters' counters:  unknown (the adapters could not be read)\n";
    return report;
}

} // namespace brennix
