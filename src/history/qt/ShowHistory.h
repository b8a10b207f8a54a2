#pragma once

#include "history/qt/HistoryWindow.h"

class QWidget;

namespace brennix::history {

// Shows the traffic history window in the system's time zone, raised and active. The
// window is made once, as a child of `parent`, and shown again on later calls; `source`
// must outlive `parent`.
THistoryWindow* ShowHistoryWindow(IHistorySource& source, HistoryColours colours, QWidget* parent);

} // namespace brennix::history
