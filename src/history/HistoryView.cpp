/*
 * Builds the contents of the history window as plain values: tabs, labelled rows, bar lengths,
 * totals and the quota line. BuildHistoryView settles the adapter and the tab first, since both
 * decide what is read from the source, then fills the rows oldest first, reverses them and has
 * CompleteRows add texts and fractions. Repeated hours have to be marked before the reversal,
 * while rows and start times still run side by side. The quota is worked out separately from the
 * rows, so it is the same on whichever tab is open.
 */
#include "history/HistoryView.h"

#include "history/Periods.h"
#include "history/Quota.h"
#include "traffic/FormatBytes.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace brennix::history {

namespace {

// Indexed directly with the result of Weekday, so the order here must agree with its numbering.
constexpr std::array<std::string_view, 7> kWeekdays = {"Mon", "Tue", "Wed", "Thu",
                                                       "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Takes 0 to 99, so 7 becomes "07"; a larger value would give a first character that is no digit.
std::string TwoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10)) +
           static_cast<char>('0' + value % 10);
}

// The month must be 1 to 12, as it indexes the table without a check.
std::string DayAndMonth(LocalDate date) {
    return std::to_string(date.day) + " " + std::string(kMonths[date.month - 1]);
}

HistoryRow Row(std::string label, ByteCounts bytes) {
    HistoryRow row;
    row.label = std::move(label);
    row.bytes = bytes;
    return row;
}

std::vector<HistoryRow> RangeRows(const std::vector<RangeTotal>& totals, bool months) {
    std::vector<HistoryRow> rows;
    for (const RangeTotal& total : totals) {
        rows.push_back(Row(months ? MonthLabel(total.range.first)
                                  : RangeLabel(total.range.first, total.range.last),
                           total.bytes));
    }
    return rows;
}

// The UTC offset of the zone at an instant, as "UTC+2" or "UTC-3:30".
std::string OffsetText(const ITimeZone& zone, std::int64_t utc) {
    const LocalTime local = zone.Local(utc);
    // The local clock reading is counted as if it were UTC, so its distance from the real instant
    // is the offset. At utc 1000 in a zone two hours ahead the clock shows 02:16, which counts as
    // 8160.
    const std::int64_t localSeconds =
        DaysFromCivil(local.date) * 86400 + local.hour * 3600 + local.minute * 60;
    // The instant is rounded down to its minute, because the local reading above has no seconds:
    // 1000 becomes 960, and 8160 - 960 = 7200, "UTC+2". Unrounded, 7160 would come out as
    // "UTC+1:59". The double remainder makes instants before 1970 round down too.
    const std::int64_t offset = localSeconds - (utc - ((utc % 60) + 60) % 60);
    const std::int64_t minutes = (offset < 0 ? -offset : offset) / 60;
    std::string text = std::string("UTC") + (offset < 0 ? "-" : "+") + std::to_string(minutes / 60);
    if (minutes % 60 != 0) {
        text += ":" + TwoDigits(static_cast<int>(minutes % 60));
    }
    return text;
}

// When the clocks go back, one local hour comes twice; both rows then name their offset.
void MarkRepeatedHours(std::vector<HistoryRow>& rows, const std::vector<std::int64_t>& starts,
                       const ITimeZone& zone) {
    // Marking and renaming are separate passes: a label extended during the comparison would no
    // longer equal its neighbour's. `starts` must hold the start of the row at the same index, and
    // equal hours must be adjacent, as they are in time order.
    std::vector<bool> repeated(rows.size(), false);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].label == rows[i - 1].label) {
            repeated[i] = repeated[i - 1] = true;
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (repeated[i]) {
            rows[i].label += " " + OffsetText(zone, starts[i]);
        }
    }
}

} // namespace

// Gives "Sun 27 Oct 02:00", without the year and without the offset; MarkRepeatedHours adds the
// offset where two neighbours read alike.
std::string HourLabel(const LocalTime& start) {
    return std::string(kWeekdays[Weekday(start.date)]) + " " + DayAndMonth(start.date) + " " +
           TwoDigits(start.hour) + ":" + TwoDigits(start.minute);
}

std::string DayLabel(LocalDate date) {
    return std::string(kWeekdays[Weekday(date)]) + " " + DayAndMonth(date) + " " +
           std::to_string(date.year);
}

// The day is ignored, so any date of the month will do.
std::string MonthLabel(LocalDate date) {
    return std::string(kMonthNames[date.month - 1]) + " " + std::to_string(date.year);
}

std::string RangeLabel(LocalDate first, LocalDate last) {
    std::string label = DayAndMonth(first);
    // The first year is named just when the range crosses into another: "15 Mar – 14 Apr 2025",
    // but "28 Dec 2024 – 27 Jan 2025".
    if (first.year != last.year) {
        label += " " + std::to_string(first.year);
    }
    return label + " \u2013 " + DayAndMonth(last) + " " + std::to_string(last.year);
}

std::string_view TabCaption(HistoryTab tab) {
    switch (tab) {
    case HistoryTab::Hours:
        return "Hours";
    case HistoryTab::Days:
        return "Days";
    case HistoryTab::Months:
        return "Months";
    case HistoryTab::BillingPeriods:
        return "Billing periods";
    }
    return "";
}

void CompleteRows(std::vector<HistoryRow>& rows, std::string_view decimalPoint) {
    // The largest total of the rows is the common scale of the bars. If it is 80, a row with 30
    // down and 10 up gets 0.375 and 0.125, so its two parts together fill half the width.
    std::uint64_t widest = 0;
    for (const HistoryRow& row : rows) {
        widest = std::max(widest, row.bytes.down + row.bytes.up);
    }
    for (HistoryRow& row : rows) {
        row.downText = FormatBytes(static_cast<double>(row.bytes.down), decimalPoint);
        row.upText = FormatBytes(static_cast<double>(row.bytes.up), decimalPoint);
        row.totalText =
            FormatBytes(static_cast<double>(row.bytes.down + row.bytes.up), decimalPoint);
        // With no bytes in any row there is nothing to divide by, and the fractions keep their
        // initial values.
        if (widest > 0) {
            row.downFraction = static_cast<double>(row.bytes.down) / static_cast<double>(widest);
            row.upFraction = static_cast<double>(row.bytes.up) / static_cast<double>(widest);
        }
    }
}

HistoryView BuildHistoryView(IHistorySource& source, const ITimeZone& zone,
                             const HistoryRequest& request) {
    HistoryView view;
    view.adapters = source.Adapters();
    // Without an adapter there is no key to read rows or a quota for, so the view ends here;
    // billing periods need a quota, hence the change to months.
    if (view.adapters.empty()) {
        view.tabs = {HistoryTab::Hours, HistoryTab::Days, HistoryTab::Months};
        view.tab = request.tab == HistoryTab::BillingPeriods ? HistoryTab::Months : request.tab;
        return view;
    }
    // The first adapter stands in when the requested key is empty or no longer known.
    view.adapter = 0;
    for (std::size_t i = 0; i < view.adapters.size(); ++i) {
        if (view.adapters[i].key == request.adapterKey) {
            view.adapter = static_cast<int>(i);
        }
    }
    // A reference into the view's own list, so that list must not change while the key is in use
    // below.
    const std::string& key = view.adapters[static_cast<std::size_t>(view.adapter)].key;
    const LocalDate today = zone.Local(request.nowUtc).date;
    const std::optional<QuotaSetting> quota = source.Quota(key);
    // A stored limit of zero counts as no quota.
    const bool hasQuota = quota && quota->limitBytes > 0;

    view.tabs = {HistoryTab::Hours, HistoryTab::Days, HistoryTab::Months};
    if (hasQuota) {
        view.tabs.push_back(HistoryTab::BillingPeriods);
    }
    view.tab = request.tab;
    // The request may still name this tab after the quota was removed. The billing case below
    // relies on this step when it reads `quota` without testing it.
    if (view.tab == HistoryTab::BillingPeriods && !hasQuota) {
        view.tab = HistoryTab::Months;
    }

    // Rows the store filed after today (the clock was once ahead) are shown too: they hold
    // real traffic.
    constexpr LocalDate kEnd{9999, 12, 31};
    constexpr std::int64_t kEndUtc = std::numeric_limits<std::int64_t>::max();
    switch (view.tab) {
    case HistoryTab::Hours: {
        // The hour now running and the 47 before it.
        const std::int64_t from = request.nowUtc - std::int64_t{kHoursShown} * 3600;
        std::vector<std::int64_t> starts;
        // The + 1 matters on the full hour: at exactly 10:00 the row that began 48 hours earlier
        // would otherwise be a 49th. At 10:20 it changes nothing, as that row began before the
        // limit anyway.
        for (const HourRow& hour : source.Hours(key, from + 1, kEndUtc)) {
            view.rows.push_back(Row(HourLabel(zone.Local(hour.utcStart)), hour.bytes));
            starts.push_back(hour.utcStart);
        }
        MarkRepeatedHours(view.rows, starts, zone);
        break;
    }
    case HistoryTab::Days:
        // Today is one of the days shown, hence 1 - kDaysShown and not -kDaysShown.
        for (const DayRow& day : source.Days(key, AddDays(today, 1 - kDaysShown), kEnd)) {
            view.rows.push_back(Row(DayLabel(day.date), day.bytes));
        }
        break;
    case HistoryTab::Months:
        view.rows = RangeRows(MonthTotals(source.Days(key, LocalDate{1, 1, 1}, kEnd)), true);
        break;
    case HistoryTab::BillingPeriods:
        view.rows = RangeRows(
            BillingPeriodTotals(source.Days(key, LocalDate{1, 1, 1}, kEnd), quota->periodStartDay),
            false);
        break;
    }
    // Puts the newest row on top.
    std::reverse(view.rows.begin(), view.rows.end());
    CompleteRows(view.rows, request.decimalPoint);

    // Covers just the rows on display, so the figure changes with the tab.
    std::uint64_t total = 0;
    for (const HistoryRow& row : view.rows) {
        total += row.bytes.down + row.bytes.up;
    }
    view.totalText = FormatBytes(static_cast<double>(total), request.decimalPoint);

    // Reads the days of the billing period that contains today, whatever range the rows above
    // cover.
    if (hasQuota) {
        const DayRange period = BillingPeriodContaining(today, quota->periodStartDay);
        const QuotaStatus status =
            ComputeQuotaStatus(*quota, source.Days(key, period.first, period.last), today);
        view.quota.shown = true;
        // Judged on the real byte counts, because the fraction below stops at 1. With a limit of
        // 100, a use of 150 gives a full bar and over limit; a use of exactly 100 gives a full bar
        // and not over.
        view.quota.overLimit = status.used > status.limit;
        view.quota.usedFraction =
            std::min(1.0, static_cast<double>(status.used) / static_cast<double>(status.limit));
        view.quota.text = QuotaText(status, request.decimalPoint);
        view.quota.period = RangeLabel(period.first, period.last);
    }
    return view;
}

} // namespace brennix::history
