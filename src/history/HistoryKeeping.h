#pragma once

#include "history/HistoryTypes.h"
#include "history/TimeZone.h"
#include "platform/InterfaceTable.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brennix::history {

// The traffic history as the monitor keeps it at each tick; the platform decides where it is
// stored and how a passed data limit is announced.
class IHistoryKeeper {
public:
    virtual ~IHistoryKeeper() = default;
    // The interface rows of one sampling tick, read just now, and the description of the
    // adapter shown (empty when all are). True when the tick wrote a commit.
    virtual bool Tick(const std::vector<InterfaceRow>& rows,
                      std::string_view selectedDescription) = 0;
    // Writes what is counted without waiting for another program's lock on the database.
    virtual void Commit() = 0;
    // The write at exit: waits for such a lock briefly (kExitCommitWaitMs).
    virtual void CommitAtExit() = 0;
    // The data-limit line(s) for the tray tip; empty when no limit is set.
    virtual const std::string& QuotaTip() const = 0;
    // Called whenever QuotaTip() changes (a limit set in the history window, another adapter
    // shown, the traffic counted), so the tip can be shown again at once.
    virtual void OnQuotaTipChanged(std::function<void()> changed) = 0;
    // The stored history as the history window reads it: a limit set through it renews the
    // tray tip at once.
    virtual IHistorySource& Store() = 0;
    // The zone the history's hours, days and months are counted in.
    virtual const ITimeZone& Zone() const = 0;
};

} // namespace brennix::history
