// The monitor's sampling tick, adapter choice and peak smoothing; the work is done by the
// traffic library, this only hands it the monitor's state.
#include "monitor/TForm1.h"

#include "traffic/PeakSmoothing.h"
#include "traffic/TotalTexts.h"

#include <algorithm>

namespace brennix {

void TForm1::ReadAdapters() {
    Trace("GetAdapters");
    brennix::GetAdapters(catalogue_, *interfaces_, ScreenPixelWidth());
}

// The position kept is the one AdapterChoiceAt returns, which need not be the one asked for.
// Starting the timer here is also what begins the sampling at start-up.
void TForm1::SelectAdapter(int position) {
    Timer1.Stop();
    brennix::TAdapterChoice picked = brennix::AdapterChoiceAt(catalogue_, position);
    AdapterItemIndex = picked.Position;
    AdapterName = std::move(picked.Name);
    Timer1.Start();
    Trace("AdapterChange");
    if (SpeedCounter > 0) {
        DrawGraph();
    }
}

void TForm1::UpdateInterfaces() {
    Trace("UpdateInterfaces");
    if (!samplingStarted_) {
        return;
    }
    const std::uint64_t now = platform_.clock.NowMs();
    const int width = platform_.screen.PrimaryPixelSize().width;
    const auto outcome =
        sampler_->Tick(*this, catalogue_.Entries, now,
                       static_cast<std::uint32_t>(std::max(Timer1.Interval(), 0)), width);
    const bool read =
        outcome == brennix::TickOutcome::Sampled || outcome == brennix::TickOutcome::Baseline;
    // An adapter that came up since is listed from the read that showed it, and counted from
    // the next tick on, whether or not anyone opens the list.
    if (read &&
        brennix::GrowCatalogue(catalogue_, sampler_->Rows(), *interfaces_, width, now) > 0) {
        Trace("GrowCatalogue");
        if (IOptionsWindow* options = window_.Options(false)) {
            options->ListAdapters();
        }
    }
    bool historyCommitted = false;
    if (history_ && read) {
        const auto& entries = catalogue_.Entries;
        const auto chosen = static_cast<std::size_t>(std::max(AdapterItemIndex, 0));
        // Position 0 is all adapters: no single one is chosen then.
        historyCommitted = history_->Tick(
            sampler_->Rows(), chosen > 0 && chosen < entries.size() ? entries[chosen]->Descr : "");
    }
    SaveTotalsWhenDue(historyCommitted);
    if (outcome == brennix::TickOutcome::Sampled && OptionsShown()) {
        window_.Options(false)->ShowTotals(brennix::MakeTotalTexts(*this));
    }
}

void TForm1::DeletePeaks() {
    Trace("DeletePeaks");
    if (!samplingStarted_ || CurrentIfObj == nullptr) {
        return;
    }
    auto& entries = catalogue_.Entries;
    int first = AdapterItemIndex;
    int last = AdapterItemIndex;
    // Position 0 covers the whole catalogue: with five entries the range is 0 to 4, while position
    // 3 gives 3 to 3.
    if (AdapterItemIndex == 0) {
        last = static_cast<int>(entries.size()) - 1;
    }
    const brennix::PeakScope scope{SpeedCounter, HistoryWrapped, Display.Width(), HistoryWidth,
                                   MaxAll};
    // Redraws only when the smoothing reports true.
    if (brennix::DeletePeaks(entries, first, last, CurrentIfObj->SArr, scope)) {
        DrawGraph();
    }
}

void TForm1::mPeakClick() {
    DeletePeaks();
}

} // namespace brennix
