#pragma once

#include "history/HistoryTypes.h"
#include "history/LocalTime.h"

struct HWND__;

// The traffic history window of brennix.exe: a modeless dialog with tabs for hours, days,
// months (and billing periods where the adapter has a data limit), a choice of adapter, the
// rows in a report list, their total and the data-limit line. Everything it shows comes from
// BuildHistoryView; the window only lays it out. Below, the shown adapter's data limit is
// set: on or off, in gigabytes, what counts, the day its period starts. One such window at a time:
// showing it again brings the one there is forward, filled anew.
class TWinHistoryDialog {
public:
    // `source` and `zone` outlive the window (the monitor's history does).
    static HWND__* Show(HWND__* owner, brennix::history::IHistorySource& source,
                        const brennix::history::ITimeZone& zone);
    // The window shown now, or null.
    static HWND__* Current();
    // Its parts, for tests: the tab strip, the adapter choice, the list, the total, the
    // data-limit line and the limit's editor (on, gigabytes, what counts, the period's first
    // day, apply, and what went wrong).
    enum Part {
        Tabs = 101,
        Adapters = 102,
        List = 103,
        Total = 104,
        Limit = 105,
        LimitOn = 106,
        LimitGB = 107,
        LimitDirection = 108,
        LimitStartLabel = 109,
        LimitStartDay = 110,
        LimitStartArrows = 111,
        LimitApply = 112,
        LimitProblem = 113,
    };
};
