/*
 * Turns the stored history into the texts and rows of a window and takes the window's events back.
 * Refresh reads the source through BuildHistoryView into view_ and pushes adapters, tabs, rows,
 * total and limit line to the controls. The adapter and tab handlers look their index up in that
 * same view_, change what is wanted and refresh. The limit editor is filled separately by
 * LoadLimitEditor, so a plain Refresh leaves what is being typed alone.
 */
#include "history/HistoryPresenter.h"

#include "history/LimitText.h"
#include "traffic/FormatBytes.h"

#include <algorithm>
#include <optional>

namespace brennix::history {

namespace {

// What the editor offers for an adapter without a limit.
constexpr QuotaSetting kSuggestedLimit{100 * kBytesPerGB, QuotaDirection::Total, 1};

} // namespace

HistoryCaptions MakeHistoryCaptions() {
    return HistoryCaptions{
        "Traffic History",
        "&Adapter:",
        {"Period", "Download", "Upload", "Total"},
        "Data limit",
        "&Limit",
        "GB",
        {"download", "upload", "download + upload"},
        "period starts on &day",
        "A&pply",
    };
}

std::string AdapterCaption(const AdapterInfo& adapter) {
    std::string caption = adapter.name.empty() ? adapter.key : adapter.name;
    if (!adapter.mac.empty()) {
        caption += "  (" + adapter.mac + ")";
    }
    return caption;
}

std::string RowsTotalText(const HistoryView& view) {
    return view.rows.empty() ? "no traffic recorded" : "Total: " + view.totalText;
}

LimitLine MakeLimitLine(const HistoryView& view) {
    if (!view.quota.shown) {
        return LimitLine{};
    }
    return LimitLine{true, view.quota.usedFraction, view.quota.overLimit, view.quota.text,
                     "Billing period " + view.quota.period};
}

std::string NotALimitText(std::string_view decimalPoint) {
    return "The limit is a number of gigabytes, such as 100 or 2" + std::string(decimalPoint) +
           "5.";
}

THistoryPresenter::THistoryPresenter(IHistorySource& source, const ITimeZone& zone,
                                     std::function<std::int64_t()> nowUtc,
                                     IHistoryControls& controls)
    : source_(source), zone_(zone), nowUtc_(std::move(nowUtc)), controls_(controls) {}

void THistoryPresenter::Start() {
    controls_.ShowCaptions(MakeHistoryCaptions());
    // The view comes first: LoadLimitEditor asks ShownAdapterKey, which reads view_.
    Refresh();
    LoadLimitEditor();
}

std::string THistoryPresenter::ShownAdapterKey() const {
    // A negative index means no adapter; the empty key then tells callers that there is no limit
    // to load or store.
    return view_.adapter < 0 ? std::string()
                             : view_.adapters[static_cast<std::size_t>(view_.adapter)].key;
}

void THistoryPresenter::Refresh() {
    view_ = BuildHistoryView(
        source_, zone_,
        HistoryRequest{adapterKey_, tab_, nowUtc_(), std::string(DisplayDecimalPoint())});
    // The view may settle on another adapter than the one asked for, such as the first one when
    // the key is empty. Keeping its key makes the next refresh ask for the same adapter.
    adapterKey_ = ShownAdapterKey();

    std::vector<std::string> names;
    for (const AdapterInfo& adapter : view_.adapters) {
        names.push_back(AdapterCaption(adapter));
    }
    controls_.ShowAdapters(names, view_.adapter);

    std::vector<std::string> tabs;
    int chosen = -1;
    for (std::size_t i = 0; i < view_.tabs.size(); ++i) {
        tabs.emplace_back(TabCaption(view_.tabs[i]));
        if (view_.tabs[i] == view_.tab) {
            chosen = static_cast<int>(i);
        }
    }
    controls_.ShowTabs(tabs, chosen);

    std::vector<HistoryTableRow> rows;
    for (const HistoryRow& row : view_.rows) {
        rows.push_back(HistoryTableRow{{row.label, row.downText, row.upText, row.totalText},
                                       row.downFraction,
                                       row.upFraction});
    }
    controls_.ShowRows(rows);
    controls_.ShowTotal(RowsTotalText(view_));
    controls_.ShowLimitLine(MakeLimitLine(view_));
}

void THistoryPresenter::AdapterChosen(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < view_.adapters.size()) {
        SelectAdapter(view_.adapters[static_cast<std::size_t>(index)].key);
    }
}

void THistoryPresenter::TabChosen(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < view_.tabs.size()) {
        SelectTab(view_.tabs[static_cast<std::size_t>(index)]);
    }
}

void THistoryPresenter::SelectAdapter(const std::string& adapterKey) {
    // The key is copied before Refresh: AdapterChosen passes a reference into view_.adapters,
    // which Refresh replaces, so the parameter must not be used after that call.
    adapterKey_ = adapterKey;
    Refresh();
    LoadLimitEditor();
}

void THistoryPresenter::SelectTab(HistoryTab tab) {
    // tab_ is the tab asked for and view_.tab the one shown. Only when both match is there nothing
    // to do; if the view shows another tab, choosing the wanted one again reads the history anew.
    if (tab == tab_ && tab == view_.tab) {
        return;
    }
    tab_ = tab;
    Refresh();
}

void THistoryPresenter::LoadLimitEditor() {
    const std::string key = ShownAdapterKey();
    const std::optional<QuotaSetting> quota = key.empty() ? std::nullopt : source_.Quota(key);
    // A stored limit of 0 bytes counts as no limit. The editor then gets an unticked box with the
    // suggested 100 GB in total from day 1.
    const bool on = quota && quota->limitBytes > 0;
    const QuotaSetting shown = on ? *quota : kSuggestedLimit;
    controls_.SetLimitEditor(LimitEditorValues{on,
                                               LimitText(shown.limitBytes, DisplayDecimalPoint()),
                                               shown.direction, shown.periodStartDay});
    controls_.ShowLimitMessage("");
    controls_.EnableLimitEditor(!key.empty(), on);
}

void THistoryPresenter::LimitEditorChanged() {
    controls_.EnableLimitEditor(!ShownAdapterKey().empty(), controls_.LimitEditor().on);
}

void THistoryPresenter::ApplyClicked() {
    const std::string key = ShownAdapterKey();
    if (key.empty()) {
        return;
    }
    const LimitEditorValues values = controls_.LimitEditor();
    std::optional<QuotaSetting> quota;
    if (values.on) {
        const std::optional<std::uint64_t> bytes =
            LimitBytesFromText(values.limit, DisplayDecimalPoint());
        if (!bytes) {
            controls_.ShowLimitMessage(NotALimitText(DisplayDecimalPoint()));
            return;
        }
        // A day of 0 becomes 1 and 40 becomes 31.
        quota = QuotaSetting{*bytes, values.direction, std::clamp(values.startDay, 1, 31)};
    }
    const bool stored = source_.SetQuota(key, quota);
    controls_.ShowLimitMessage(stored ? std::string() : std::string(kLimitNotStored));
    // Refresh brings the limit line up to date but leaves the message just shown. LoadLimitEditor
    // would clear it and overwrite a limit the store refused.
    Refresh();
}

} // namespace brennix::history
