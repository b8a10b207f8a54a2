#pragma once

#include "history/HistoryTypes.h"

#include <string>
#include <vector>

namespace brennix::history {

// The captions of the history window, the same in every toolkit.
struct HistoryCaptions {
    std::string title;
    std::string adapter;
    std::vector<std::string> columns; // of the table's cells
    std::string limitBox;
    std::string limitOn;
    std::string limitUnit;
    std::vector<std::string> directions; // in the order of QuotaDirection
    std::string startDay;
    std::string apply;
};

// One line of the table: a cell per column, and the shares of the busiest row for a bar.
struct HistoryTableRow {
    std::vector<std::string> cells;
    double downFraction = 0;
    double upFraction = 0;
};

// The shown adapter's data limit: how much of it the current billing period has used.
struct LimitLine {
    bool shown = false;
    double usedFraction = 0; // 0 … 1
    bool overLimit = false;
    std::string usage;
    std::string period;
};

// What the limit editor holds: on or off, the limit as typed, what counts, the period's
// first day.
struct LimitEditorValues {
    bool on = false;
    std::string limit;
    QuotaDirection direction = QuotaDirection::Total;
    int startDay = 1;
};

// The history window's controls as its presenter sees them, whatever toolkit makes them.
class IHistoryControls {
public:
    virtual ~IHistoryControls() = default;
    virtual void ShowCaptions(const HistoryCaptions& captions) = 0;
    // Names of the adapters and the chosen one (-1: none).
    virtual void ShowAdapters(const std::vector<std::string>& names, int chosen) = 0;
    virtual void ShowTabs(const std::vector<std::string>& captions, int chosen) = 0;
    virtual void ShowRows(const std::vector<HistoryTableRow>& rows) = 0;
    virtual void ShowTotal(const std::string& text) = 0;
    virtual void ShowLimitLine(const LimitLine& line) = 0;
    virtual void SetLimitEditor(const LimitEditorValues& values) = 0;
    virtual LimitEditorValues LimitEditor() = 0;
    // `editable`: the box and apply; `fields`: the limit, what counts and the first day.
    virtual void EnableLimitEditor(bool editable, bool fields) = 0;
    // Empty: nothing to say, the message is hidden.
    virtual void ShowLimitMessage(const std::string& text) = 0;
};

} // namespace brennix::history
