/*
 * Renders the stored traffic as a text table or as JSON and returns it as one string.
 * HistoryReport reads the adapters, narrows them to the one asked for, and has Rows turn hour, day
 * or month data into labelled byte counts, which TextTable or JsonAdapter then lays out. Rows
 * prepares both kinds of label whichever output was requested, so the two layouts share one list.
 * A failed row read does not interrupt the loop: the source is asked for its problem afterwards,
 * and the finished text is dropped if there was one.
 */
#include "history/HistoryReport.h"

#include "traffic/FormatBytes.h"

#include <cstdio>
#include <limits>

namespace brennix::history {

namespace {

// One row of any view: its label as text and as JSON member, and its bytes.
struct ReportRow {
    std::string label;
    // A complete member such as "date": "2024-05-17", already quoted, which JsonAdapter inserts as
    // it stands.
    std::string jsonLabel;
    ByteCounts bytes;
};

// The result is cut at 63 characters, so this suits dates and times but not adapter names. Strings
// must be passed as c_str(), because the values go straight to snprintf.
std::string Printed(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string DateText(LocalDate date) {
    return Printed("%04d-%02d-%02d", date.year, date.month, date.day);
}

// The sign is printed apart from the digits, so that half an hour west, -1800, becomes -00:30 and
// does not lose its minus with the zero hour. -12600 gives 210 minutes and so -03:30. Odd seconds
// are dropped.
std::string OffsetText(int offsetSeconds) {
    const int minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
    return Printed("%c%02d:%02d", offsetSeconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass the test
        // for control characters below. As unsigned values they are 0x80 or more and are copied
        // unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            quoted += Printed("\\u%04x", static_cast<unsigned>(byte));
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::vector<ReportRow> Rows(IHistorySource& source, const ITimeZone& zone, const std::string& key,
                            ReportRows view) {
    std::vector<ReportRow> rows;
    if (view == ReportRows::Hours) {
        for (const HourRow& hour : source.Hours(key, std::numeric_limits<std::int64_t>::min(),
                                                std::numeric_limits<std::int64_t>::max())) {
            // The offset in the label keeps two rows apart when the clocks go back and the same
            // local hour comes twice, for example 2024-10-27 02:00 +02:00 and 2024-10-27 02:00
            // +01:00.
            const LocalTime local = zone.Local(hour.utcStart);
            const std::string date = DateText(local.date);
            const std::string offset = OffsetText(local.offsetSeconds);
            rows.push_back(ReportRow{
                Printed("%s %02d:%02d ", date.c_str(), local.hour, local.minute) + offset,
                "\"start\": " +
                    JsonString(Printed("%sT%02d:%02d:00", date.c_str(), local.hour, local.minute) +
                               offset),
                hour.bytes});
        }
        return rows;
    }
    // Days and months share this read of the whole calendar range; months are not stored but
    // summed from the days.
    const auto days = source.Days(key, LocalDate{1, 1, 1}, LocalDate{9999, 12, 31});
    if (view == ReportRows::Days) {
        for (const DayRow& day : days) {
            rows.push_back(ReportRow{DateText(day.date),
                                     "\"date\": " + JsonString(DateText(day.date)), day.bytes});
        }
        return rows;
    }
    for (const MonthRow& month : MonthsFromDays(days)) {
        const std::string label = Printed("%04d-%02d", month.year, month.month);
        rows.push_back(ReportRow{label, "\"month\": " + JsonString(label), month.bytes});
    }
    return rows;
}

const char* ViewName(ReportRows view) {
    switch (view) {
    case ReportRows::Hours:
        return "hours";
    case ReportRows::Months:
        return "months";
    case ReportRows::Days:
        // Days leaves the switch for the return at the end, so the function has a result for any
        // value.
        break;
    }
    return "days";
}

// Pads on the left to align numbers to the right. Longer text is returned whole: it pushes the
// line out of step but loses no digits.
std::string Column(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string TextTable(const AdapterInfo& adapter, ReportRows view,
                      const std::vector<ReportRow>& rows) {
    std::string text = adapter.name;
    if (!adapter.mac.empty()) {
        text += "  (" + adapter.mac + ")";
    }
    text += "\n";
    if (rows.empty()) {
        return text + "  no traffic recorded\n";
    }
    // An hour label has 23 characters and a date 10, so both widths leave a gap before the
    // numbers. The widths must stay above the label lengths, because the resize calls below would
    // cut a longer label.
    const std::size_t labelWidth = view == ReportRows::Hours ? 24 : 12;
    std::string heading = view == ReportRows::Hours  ? "hour"
                          : view == ReportRows::Days ? "day"
                                                     : "month";
    heading.resize(labelWidth, ' ');
    text +=
        "  " + heading + Column("download", 12) + Column("upload", 12) + Column("total", 12) + "\n";
    ByteCounts sum;
    for (const ReportRow& row : rows) {
        std::string label = row.label;
        label.resize(labelWidth, ' ');
        // Converted before adding, so the total cannot wrap round as a 64-bit integer sum could.
        const auto total = static_cast<double>(row.bytes.down) + static_cast<double>(row.bytes.up);
        text += "  " + label + Column(FormatBytes(static_cast<double>(row.bytes.down), "."), 12) +
                Column(FormatBytes(static_cast<double>(row.bytes.up), "."), 12) +
                Column(FormatBytes(total, "."), 12) + "\n";
        sum.down += row.bytes.down;
        sum.up += row.bytes.up;
    }
    std::string label = "sum";
    label.resize(labelWidth, ' ');
    const auto total = static_cast<double>(sum.down) + static_cast<double>(sum.up);
    text += "  " + label + Column(FormatBytes(static_cast<double>(sum.down), "."), 12) +
            Column(FormatBytes(static_cast<double>(sum.up), "."), 12) +
            Column(FormatBytes(total, "."), 12) + "\n";
    return text;
}

std::string JsonAdapter(const AdapterInfo& adapter, const std::vector<ReportRow>& rows) {
    std::string json = "    {\"key\": " + JsonString(adapter.key) +
                       ", \"name\": " + JsonString(adapter.name) +
                       ", \"mac\": " + JsonString(adapter.mac) + ", \"rows\": [";
    // The separator is written before a row, not after it, so no comma follows the last one.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        json += (i == 0 ? "\n" : ",\n");
        json += "      {" + rows[i].jsonLabel +
                ", \"down\": " + std::to_string(rows[i].bytes.down) +
                ", \"up\": " + std::to_string(rows[i].bytes.up) + "}";
    }
    // Without rows the bracket closes on the same line and gives "rows": []; otherwise it goes on
    // a line of its own.
    return json + (rows.empty() ? "]}" : "\n    ]}");
}

} // namespace

std::vector<MonthRow> MonthsFromDays(const std::vector<DayRow>& days) {
    std::vector<MonthRow> months;
    for (const DayRow& day : days) {
        // A day is compared just with the month added last, which is why the days must be sorted:
        // out of order, one month would appear twice. 30 January, 31 January and 1 February give
        // two rows. The year is compared too, since two Januaries can be neighbours when nothing
        // was recorded between them.
        if (months.empty() || months.back().year != day.date.year ||
            months.back().month != day.date.month) {
            months.push_back(MonthRow{day.date.year, day.date.month, {}});
        }
        months.back().bytes.down += day.bytes.down;
        months.back().bytes.up += day.bytes.up;
    }
    return months;
}

std::string HistoryReport(IHistorySource& source, const ITimeZone& zone,
                          const ReportRequest& request, std::string& problem) {
    // A read that failed is said, not shown as a history without traffic.
    const auto readFailed = [&source, &problem] {
        // Assigned on success as well, so a text the caller left in `problem` is cleared.
        problem = source.ReadProblem();
        if (!problem.empty()) {
            problem = "cannot read the traffic history: " + problem;
        }
        return !problem.empty();
    };
    std::vector<AdapterInfo> adapters = source.Adapters();
    // Checked before the list is used; otherwise a failed read would look like an unknown adapter
    // or an empty history.
    if (readFailed()) {
        return {};
    }
    if (!request.adapter.empty()) {
        std::vector<AdapterInfo> chosen;
        std::string known;
        for (const AdapterInfo& adapter : adapters) {
            // A name may match more than one adapter, and then each match is reported.
            if (adapter.key == request.adapter || adapter.name == request.adapter) {
                chosen.push_back(adapter);
            }
            known += (known.empty() ? "" : ", ") + adapter.name;
        }
        if (chosen.empty()) {
            // With eth0 and wlan0 in the store, asking for ppp0 ends in "it knows eth0, wlan0."
            // With an empty store the sentence stops after the name asked for.
            problem = "The history knows no adapter '" + request.adapter + "'" +
                      (known.empty() ? std::string(".") : "; it knows " + known + ".");
            return {};
        }
        adapters = std::move(chosen);
    }
    std::string out;
    if (request.json) {
        out = "{\n  \"format\": " + std::to_string(kHistoryJsonFormat) + ",\n  \"view\": \"" +
              ViewName(request.view) + "\",\n  \"adapters\": [";
        for (std::size_t i = 0; i < adapters.size(); ++i) {
            out += (i == 0 ? "\n" : ",\n") +
                   JsonAdapter(adapters[i], Rows(source, zone, adapters[i].key, request.view));
        }
        // Asked after the loop because Rows reads the source for each adapter. A report that came
        // out short is discarded as a whole. An empty store still yields a complete JSON document,
        // with an empty adapter list.
        return readFailed() ? std::string() : out + (adapters.empty() ? "]\n}\n" : "\n  ]\n}\n");
    }
    if (adapters.empty()) {
        return "No traffic recorded yet.\n";
    }
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        // A blank line separates one adapter's table from the next.
        out += (i == 0 ? "" : "\n") + TextTable(adapters[i], request.view,
                                                Rows(source, zone, adapters[i].key, request.view));
    }
    return readFailed() ? std::string() : out;
}

} // namespace brennix::history
