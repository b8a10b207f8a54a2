#pragma once

#include "history/HistoryRecorder.h"
#include "history/HistoryTypes.h"
#include "history/Quota.h"
#include "history/QuotaWatchingSource.h"
#include "platform/DesktopNotifier.h"
#include "platform/InterfaceTable.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brennix::history {

// The traffic history of a running monitor, whatever the system: the recorder fed at each
// tick, and the data limits looked at again after each commit, when another adapter is
// shown and when a limit is stored from the history window (the tray tip's line renewed, a
// threshold newly passed announced once per billing period). The store, clocks, zone, log
// and notifier are the platform's.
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
    // Called whenever QuotaTip() changes, so the tip can be shown again at once.
    void OnQuotaTipChanged(std::function<void()> changed) { tipChanged_ = std::move(changed); }
    // The history for the history window to read and set limits through.
    IHistorySource& WindowSource() { return windowSource_; }

private:
    // Reads the limits again for the adapter shown: the tip's line and the thresholds.
    void CheckLimits();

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
    // The adapter the tip is about, as the last tick named it: all of them, or the key of
    // the one shown (empty when that one is not among the rows).
    bool showsAll_ = true;
    std::string shownKey_;
    std::string quotaTip_;
    std::function<void()> tipChanged_;
    QuotaWatchingSource windowSource_{source_, [this] { CheckLimits(); }};
};

} // namespace brennix::history
