#pragma once

#include "history/HistoryRecorder.h"
#include "history/HistoryTypes.h"
#include "history/Quota.h"
#include "platform/DesktopNotifier.h"
#include "platform/InterfaceTable.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brennix::history {

// The traffic history of a running monitor, whatever the system: the recorder fed at each
// tick, and after each commit the data limits looked at again (the tray tip's line renewed,
// a threshold newly passed announced once per billing period). The store, clocks, zone,
// log and notifier are the platform's.
class RunningHistory {
public:
    RunningHistory(IHistoryWriter& writer, IHistorySource& source, const IRecorderClocks& clocks,
                   ITimeZone& zone, ILogSink& log, IDesktopNotifier& notifier, std::string bootId);

    // The interface rows of one sampling tick, read just now, and the description of the
    // adapter shown (empty when all are). True when the tick wrote a commit.
    bool Tick(const std::vector<InterfaceRow>& rows, std::string_view selectedDescription);
    // A commit between ticks: it does not wait for another program's lock on the database.
    void Commit() { recorder_.Commit(); }
    // The last commit, which waits for another program's lock at most kExitCommitWaitMs.
    void CommitAtExit() { recorder_.Commit(kExitCommitWaitMs); }

    // The data-limit line(s) for the tray tip: the chosen adapter's, or every limited
    // adapter's when all are shown; empty when no limit is set.
    const std::string& QuotaTip() const { return quotaTip_; }

private:
    IHistoryWriter& writer_;
    IHistorySource& source_;
    const IRecorderClocks& clocks_;
    ITimeZone& zone_;
    ILogSink& log_;
    IDesktopNotifier& notifier_;
    std::string bootId_;
    THistoryRecorder recorder_;
    AnnouncedThresholds announced_;
    bool unrecordedSaid_ = false;
    std::size_t checkedCommits_ = static_cast<std::size_t>(-1);
    std::string quotaTip_;
};

} // namespace brennix::history
