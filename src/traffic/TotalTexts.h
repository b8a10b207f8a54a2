#pragma once

#include "traffic/SamplingState.h"

#include <string>

namespace brennix {

// The options window's three total lines.
struct TotalTexts {
    std::string windowsSession; // what the interfaces had counted before monitoring began
    std::string total;          // all-time total including this session
    std::string session;        // counted since monitoring began
};

TotalTexts MakeTotalTexts(const TSamplingState& state);

// Starts the monitored session afresh; what it had counted moves to the all-time total
// first, so the stored totals lose nothing.
void ClearMonitoredSession(TSamplingState& state);

} // namespace brennix
