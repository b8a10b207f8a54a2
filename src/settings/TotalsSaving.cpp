/*
 * Decides when changed byte totals are due for writing and which failure is reported. The caller
 * asks Due, does the write itself and hands the outcome to Written, which updates the state that
 * Due tests next.
 */
#include "settings/TotalsSaving.h"

#include <algorithm>

namespace brennix {

TTotalsSaving::TTotalsSaving(const IClock& clock, ByteTotals inFile)
    : clock_(clock), written_(inFile), lastTryMs_(clock.NowMs()) {}

bool TTotalsSaving::Due(ByteTotals counted, bool historyCommitted) const {
    if (!Changed(counted)) {
        return false;
    }
    const std::uint64_t now = clock_.NowMs();
    // Should the clock step back, min makes the elapsed time 0; the unsigned difference would
    // otherwise wrap to a huge number.
    return historyCommitted || now - std::min(lastTryMs_, now) >= kIntervalMs;
}

bool TTotalsSaving::Written(ByteTotals totals, bool ok) {
    // A failed write is tried again a minute later, not at every tick until then.
    lastTryMs_ = clock_.NowMs();
    if (ok) {
        written_ = totals;
        failureSaid_ = false;
        return false;
    }
    const bool say = !failureSaid_;
    failureSaid_ = true;
    return say;
}

std::string SaveFailureText(std::string_view path, std::string_view reason) {
    std::string text = "could not save the settings and byte totals to ";
    text.append(path).append(": ").append(reason).append("; tried again at the next save");
    return text;
}

} // namespace brennix
