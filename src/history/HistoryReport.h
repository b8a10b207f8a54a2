#pragma once

#include "history/HistoryTypes.h"
#include "history/TimeZone.h"

#include <string>
#include <vector>

namespace brennix::history {

// Named apart from the history window's view and request: two classes of one name in one
// program share one copy of their inline members, which then work on the other's layout.
enum class ReportRows { Hours, Days, Months };

struct ReportRequest {
    ReportRows view = ReportRows::Days;
    std::string adapter; // key or name; empty: every adapter
    bool json = false;
};

// Traffic of one calendar month.
struct MonthRow {
    int year = 1970;
    int month = 1;
    ByteCounts bytes;
    bool operator==(const MonthRow&) const = default;
};

// Calendar months summed from day rows sorted by date.
std::vector<MonthRow> MonthsFromDays(const std::vector<DayRow>& days);

// The JSON output's format version; raised when a field changes meaning or goes away.
inline constexpr int kHistoryJsonFormat = 1;

// What `brennix --history` prints: per adapter a table of hours (local start with its
// offset), days or months with download, upload and total, or the same as JSON with bytes
// as integers and ISO 8601 dates. Every row the store holds, oldest first. Sets `problem`
// and returns nothing when the asked adapter is unknown or a read failed.
std::string HistoryReport(IHistorySource& source, const ITimeZone& zone,
                          const ReportRequest& request, std::string& problem);

} // namespace brennix::history
