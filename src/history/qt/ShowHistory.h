#pragma once

#include "history/qt/HistoryWindow.h"

class QWidget;

namespace brennix::history {

// Shows the traffic history window in the system's time zone, raised and active, above
// `opener`, the window it is opened from (a dialog of that window). There is one window per
// history: a later call shows it again, made a dialog of the new opener. Without an opener
// a new window is made each time, which goes when it is closed. `source` must outlive the
// opener.
THistoryWindow* ShowHistoryWindow(IHistorySource& source, HistoryColours colours, QWidget* opener);

} // namespace brennix::history
