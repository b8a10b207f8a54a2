#pragma once

#include "history/HistoryTypes.h"
#include "history/LocalTime.h"

struct HWND__;

namespace brennix {

// The history window's Win32 view in brennix.exe: a modeless dialog that makes the controls
// (the adapter choice, the tabs, the rows in a report list, their total, the data-limit line
// and the limit's editor), forwards their events to the history presenter and shows what it
// says. One such window at a time: showing it again brings the one there is forward, read
// anew.
class TWinHistoryDialog {
public:
    // `source` and `zone` outlive the window (the monitor's history does).
    static HWND__* Show(HWND__* owner, brennix::history::IHistorySource& source,
                        const brennix::history::ITimeZone& zone);
    // The window shown now, or null.
    static HWND__* Current();
    // Its parts, for tests.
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
        AdapterLabel = 114,
        LimitBox = 115,
        LimitUnit = 116,
        LimitPeriod = 117,
    };
};

} // namespace brennix
