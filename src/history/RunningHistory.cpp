/*
 * Feeds sampling ticks to the recorder and re-examines the data limits when a commit or a change
 * of the adapter shown calls for it. Tick notes which adapter is shown, and CheckLimits works from
 * that note, also when a limit stored through the window's source triggers it between ticks.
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

    const bool all = selectedDescription.empty();
    std::string key;
    if (!all) {
        for (const InterfaceRow& row : rows) {
            if (row.description == selectedDescription) {
                key = AdapterKey(row);
                break;
            }
        }
    }
    // Compared with the count at the last check, not with `before`, so a commit made between ticks
    // is noticed too.
    if (recorder_.Commits() == checkedCommits_ && all == showsAll_ && key == shownKey_) {
        return committed;
    }
    // These must be set before CheckLimits, which reads them to choose the tip.
    checkedCommits_ = recorder_.Commits();
    showsAll_ = all;
    shownKey_ = std::move(key);
    CheckLimits();
    return committed;
}

void RunningHistory::CheckLimits() {
    const LocalDate today = zone_.Local(clocks_.Now().utc).date;
    std::string tip;
    if (showsAll_) {
        tip = QuotaTipLines(source_, today);
    } else if (!shownKey_.empty()) {
        tip = QuotaTipLine(source_, shownKey_, today);
    }
    // Covers every adapter, not just the one shown in the tip.
    CheckQuotas(source_, notifier_, today, announced_);
    if (announced_.unrecorded > 0 && !unrecordedSaid_) {
        unrecordedSaid_ = true;
        log_.Log("brennix: the traffic history cannot record a data-limit notification (" +
                 writer_.Problem() + "); it is not shown again until the monitor restarts.");
    }
    if (tip != quotaTip_) {
        // Stored before the callback runs, so QuotaTip() already returns the new text there.
        quotaTip_ = std::move(tip);
        if (tipChanged_) {
            tipChanged_();
        }
    }
}

} // namespace brennix::history
