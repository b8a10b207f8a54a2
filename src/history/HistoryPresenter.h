#pragma once

#include "history/HistoryControls.h"
#include "history/HistoryView.h"
#include "history/LocalTime.h"

#include <cstdint>
#include <functional>
#include <string>

namespace brennix::history {

// The traffic history window without a toolkit: which adapter and tab are shown, the rows,
// their total and the data-limit line from BuildHistoryView, and the limit editor, which is
// the only thing that writes to the history. Every caption and text is made here; a view
// makes the controls and forwards their events.
class THistoryPresenter {
public:
    THistoryPresenter(IHistorySource& source, const ITimeZone& zone,
                      std::function<std::int64_t()> nowUtc, IHistoryControls& controls);

    // Once the controls exist: the captions, the first adapter's rows and its limit.
    void Start();
    // Reads the history again (the window was shown again, a minute passed, a limit stored).
    void Refresh();

    void AdapterChosen(int index);
    void TabChosen(int index);
    void SelectAdapter(const std::string& adapterKey);
    void SelectTab(HistoryTab tab);
    // The editor's box was ticked or unticked.
    void LimitEditorChanged();
    // Stores the editor's limit (or none, when its box is unticked) for the shown adapter; a
    // number that is no limit, or a store that refuses, leaves it in the editor and says so.
    void ApplyClicked();

    const HistoryView& View() const { return view_; }
    bool Shows(const IHistorySource& source) const { return &source_ == &source; }

private:
    std::string ShownAdapterKey() const;
    void LoadLimitEditor();

    IHistorySource& source_;
    const ITimeZone& zone_;
    std::function<std::int64_t()> nowUtc_;
    IHistoryControls& controls_;
    HistoryView view_;
    std::string adapterKey_;
    HistoryTab tab_ = HistoryTab::Days;
};

// The texts the presenter shows.
HistoryCaptions MakeHistoryCaptions();
std::string AdapterCaption(const AdapterInfo& adapter);
std::string RowsTotalText(const HistoryView& view);
LimitLine MakeLimitLine(const HistoryView& view);
std::string NotALimitText(std::string_view decimalPoint);
inline constexpr std::string_view kLimitNotStored = "The data limit could not be saved.";

} // namespace brennix::history
