/*
 * Feeds each sampling tick to the recorder and, when its commit count has moved, rebuilds the tray
 * tip and checks the limits of all adapters the source lists. The announced thresholds live as
 * long as this object. The writer, source, clocks, zone, log and notifier are held by reference
 * and must outlive it.
 */
#include "history/RunningHistory.h"

#include "history/LocalTime.h"

namespace brennix::history {

RunningHistory::RunningHistory(IHistoryWriter& writer, IHistorySource& source,
                               const IRecorderClocks& clocks, ITimeZone& zone, ILogSink& log,
                               IDesktopNotifier& notifier, std::string bootId)
    : writer_(writer), source_(source), clocks_(clocks), zone_(zone), log_(log),
      notifier_(notifier), bootId_(std::move(bootId)), recorder_(writer, zone, log) {}

bool RunningHistory::Tick(const std::vector<InterfaceRow>& rows,
                          std::string_view selectedDescription) {
    const RecorderClocks now = clocks_.Now();
    const std::size_t before = recorder_.Commits();
    recorder_.Tick(rows, bootId_, now, selectedDescription);
    const bool committed = recorder_.Commits() != before;
    // Compared with the count last checked, not with `before`, so a commit counted between ticks
    // is also followed up. checkedCommits_ starts at the largest size_t, which makes the first
    // tick check even without a commit.
    if (recorder_.Commits() == checkedCommits_) {
        return committed;
    }
    checkedCommits_ = recorder_.Commits();
    const LocalDate today = zone_.Local(now.utc).date;
    // Cleared first, so a selected adapter missing from the rows leaves no stale tip.
    quotaTip_.clear();
    if (selectedDescription.empty()) {
        quotaTip_ = QuotaTipLines(source_, today);
    } else {
        for (const InterfaceRow& row : rows) {
            if (row.description == selectedDescription) {
                quotaTip_ = QuotaTipLine(source_, AdapterKey(row), today);
                break;
            }
        }
    }
    CheckQuotas(source_, notifier_, today, announced_);
    if (announced_.unrecorded > 0 && !unrecordedSaid_) {
        unrecordedSaid_ = true;
        log_.Log("brennix: the traffic history cannot record a data-limit notification (" +
                 writer_.Problem() + "); it is not shown again until the monitor restarts.");
    }
    return committed;
}

} // namespace brennix::history
