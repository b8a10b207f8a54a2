// The monitor window's sampling tick and peak smoothing; the work is done by the traffic
// library, this only hands it the window's state.
#include "app/TForm1.h"

#include "app/HistoryKeeper.h"
#include "options/qt/TFormOptions.h"
#include "traffic/PeakSmoothing.h"
#include "traffic/TotalTexts.h"

void TForm1::ReadAdapters() {
    Trace("GetAdapters");
    brennix::GetAdapters(catalogue_, *interfaces_, ScreenPixelWidth());
}

// One timer tick: sample, feed the history, save totals, refresh the options window. The history
// goes before saving because SaveTotalsWhenDue() is told whether it committed.
void TForm1::UpdateInterfaces() {
    Trace("UpdateInterfaces");
    if (FormOptions == nullptr) {
        return;
    }
    // A negative interval is raised to 0 first, as the unsigned cast would make it huge.
    const auto outcome = sampler_->Tick(*this, catalogue_.Entries, platform_.clock.NowMs(),
                                        static_cast<std::uint32_t>(std::max(Timer1.interval(), 0)),
                                        platform_.screen.PrimaryPixelSize().width);
    bool historyCommitted = false;
    if (history_ &&
        (outcome == brennix::TickOutcome::Sampled || outcome == brennix::TickOutcome::Baseline)) {
        const auto& entries = catalogue_.Entries;
        // An index of -1 becomes 0 before the unsigned cast, and one past the list is caught
        // below; both give an empty description.
        const auto chosen = static_cast<std::size_t>(std::max(AdapterItemIndex, 0));
        // Position 0 is all adapters: no single one is chosen then.
        historyCommitted = history_->Tick(
            sampler_->Rows(), chosen > 0 && chosen < entries.size() ? entries[chosen]->Descr : "");
    }
    SaveTotalsWhenDue(historyCommitted);
    if (outcome == brennix::TickOutcome::Sampled && FormOptions->isVisible()) {
        FormOptions->ShowTotals(brennix::MakeTotalTexts(*this));
    }
}

void TForm1::DeletePeaks() {
    Trace("DeletePeaks");
    if (FormOptions == nullptr || CurrentIfObj == nullptr) {
        return;
    }
    auto& entries = catalogue_.Entries;
    // One adapter is a range of one. Position 0 widens it to the whole list: with 4 entries, 0 to
    // 3.
    int first = AdapterItemIndex;
    int last = AdapterItemIndex;
    if (AdapterItemIndex == 0) {
        last = static_cast<int>(entries.size()) - 1;
    }
    const brennix::PeakScope scope{SpeedCounter, HistoryWrapped, Display.Width(), HistoryWidth,
                                   MaxAll};
    // The qualified name is needed, since this method hides the library function of the same name.
    // The graph is redrawn only when that function returns true.
    if (brennix::DeletePeaks(entries, first, last, CurrentIfObj->SArr, scope)) {
        DrawGraph();
    }
}

void TForm1::mPeakClick() {
    DeletePeaks();
}
