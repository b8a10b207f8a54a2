#pragma once

#include "history/HistoryTypes.h"
#include "history/HistoryView.h"
#include "history/LocalTime.h"
#include "settings/SettingsFields.h"

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabBar;
class QTableWidget;

namespace brennix::history {

class THistoryBarDelegate;

// The colours of the bars, as the settings hold them (0x00BBGGRR): the monitor's download
// and upload colours.
struct HistoryColours {
    TColor download = TSettingsFields().ColDL;
    TColor upload = TSettingsFields().ColUL;
};

// "Traffic History": an adapter picker, tabs of hours, days, months and billing periods, a
// table with stacked download/upload bars, the quota bar and the quota editor. It shows
// what BuildHistoryView works out and writes only the quota. With a parent it is a dialog
// of the parent's window, which window managers keep above that window, always-on-top or not.
// No Q_OBJECT: it declares no signals or slots, and moc cannot read the C++20 headers
// the history's types need.
class THistoryWindow : public QWidget {
public:
    THistoryWindow(IHistorySource& source, const ITimeZone& zone,
                   std::function<std::int64_t()> nowUtc, HistoryColours colours,
                   QWidget* parent = nullptr);

    // Reads the history again; also every minute while the window is shown.
    void Refresh();
    void SelectAdapter(const std::string& adapterKey);
    void SelectTab(HistoryTab tab);
    // Stores the editor's quota (or none, when its box is unticked) for the shown adapter.
    void ApplyQuota();
    void SetColours(HistoryColours colours);
    bool Shows(const IHistorySource& source) const { return &source_ == &source; }

    const HistoryView& View() const { return view_; }

    QComboBox* adapterPicker = nullptr;
    QTabBar* tabs = nullptr;
    QTableWidget* table = nullptr;
    QLabel* total = nullptr;
    QProgressBar* quotaBar = nullptr;
    QLabel* quotaPeriod = nullptr;
    QCheckBox* quotaOn = nullptr;
    QDoubleSpinBox* quotaLimitGB = nullptr;
    QComboBox* quotaDirection = nullptr;
    QSpinBox* quotaStartDay = nullptr;
    QPushButton* quotaApply = nullptr;
    // Shown while the last quota applied could not be stored.
    QLabel* quotaProblem = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void FillAdapters();
    void FillTabs();
    void FillTable();
    void FillQuota();
    void LoadQuotaEditor();
    std::string ShownAdapterKey() const;

    IHistorySource& source_;
    const ITimeZone& zone_;
    std::function<std::int64_t()> nowUtc_;
    HistoryColours colours_;
    THistoryBarDelegate* bars_ = nullptr;
    HistoryView view_;
    std::string adapterKey_;
    HistoryTab tab_ = HistoryTab::Days;
    QTimer refreshTimer_;
};

} // namespace brennix::history
