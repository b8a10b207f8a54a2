#pragma once

#include "history/HistoryTypes.h"
#include "history/LocalTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brennix::history {

enum class HistoryTab { Hours, Days, Months, BillingPeriods };

inline constexpr int kHoursShown = 48;
inline constexpr int kDaysShown = 60;

// One line of the table. The bar fractions are of the largest total in the table, so the
// busiest row's stacked bar fills the width and download + upload never exceed 1.
struct HistoryRow {
    std::string label;
    ByteCounts bytes;
    std::string downText;
    std::string upText;
    std::string totalText;
    double downFraction = 0;
    double upFraction = 0;
};

struct QuotaBar {
    bool shown = false;
    double usedFraction = 0; // 0 … 1, full from the limit on
    bool overLimit = false;
    std::string text;   // as the tray tip says it
    std::string period; // "15 Nov – 14 Dec 2024"
};

// Everything the history window shows, worked out without a toolkit.
struct HistoryView {
    std::vector<AdapterInfo> adapters;
    int adapter = -1; // index into adapters, -1 when there is none
    std::vector<HistoryTab> tabs;
    HistoryTab tab = HistoryTab::Days;
    std::vector<HistoryRow> rows; // newest first
    std::string totalText;        // the sum of the rows
    QuotaBar quota;
};

struct HistoryRequest {
    std::string adapterKey; // empty or unknown: the first adapter
    HistoryTab tab = HistoryTab::Days;
    std::int64_t nowUtc = 0;
    std::string decimalPoint = ".";
};

// Reads what the request needs from `source`. A billing-period tab asked for while the
// adapter has no quota falls back to months.
HistoryView BuildHistoryView(IHistorySource& source, const ITimeZone& zone,
                             const HistoryRequest& request);

std::string_view TabCaption(HistoryTab tab);

// Rows with the bar fractions and texts filled in from label and bytes.
void CompleteRows(std::vector<HistoryRow>& rows, std::string_view decimalPoint);

// Labels: "Mon 16 Dec 14:00", "Mon 16 Dec 2024", "December 2024", "15 Nov – 14 Dec 2024"
// (the year on both ends when they differ).
std::string HourLabel(const LocalTime& start);
std::string DayLabel(LocalDate date);
std::string MonthLabel(LocalDate date);
std::string RangeLabel(LocalDate first, LocalDate last);

} // namespace brennix::history
