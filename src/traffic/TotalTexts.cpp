/*
 * Builds the three total lines from the sampling state and moves a cleared session into the stored
 * totals.
 */
#include "traffic/TotalTexts.h"

#include "traffic/FormatBytes.h"

namespace brennix {

namespace {

std::string Line(const char* title, std::uint64_t down, std::uint64_t up) {
    return std::string(title) + FormatBytes(static_cast<double>(down)) + " down - " +
           FormatBytes(static_cast<double>(up)) + " up ";
}

} // namespace

TotalTexts MakeTotalTexts(const TSamplingState& s) {
    return {Line("Windows Session:  ", s.WSessDL, s.WSessUL),
            Line("Total Monitored:  ", s.TotDL + s.WSessDLCurr, s.TotUL + s.WSessULCurr),
            Line("Monitored Session:  ", s.WSessDLCurr, s.WSessULCurr)};
}

// The total line adds the running session to the stored total, so clearing leaves it unchanged:
// 100 stored plus 40 in the session shows 140 before and after.
void ClearMonitoredSession(TSamplingState& s) {
    s.TotDL += s.WSessDLCurr;
    s.TotUL += s.WSessULCurr;
    s.WSessDLCurr = 0;
    s.WSessULCurr = 0;
}

} // namespace brennix
