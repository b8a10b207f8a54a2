#pragma once

#include "history/HistoryPresenter.h"
#include "settings/SettingsFields.h"

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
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

// The history window's Qt view: an adapter picker, tabs, a table with stacked download/upload
// bars, the quota bar and the quota editor, shown as its presenter says and forwarding their
// events to it. With a parent it is a dialog of the parent's window, which window managers
// keep above that window, always-on-top or not.
// No Q_OBJECT: it declares no signals or slots, and moc cannot read the C++20 headers
// the history's types need.
class THistoryWindow : public QWidget, private IHistoryControls {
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
    bool Shows(const IHistorySource& source) const { return presenter_.Shows(source); }

    const HistoryView& View() const { return presenter_.View(); }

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
    QLabel* quotaStartLabel = nullptr;
    QPushButton* quotaApply = nullptr;
    // Says why the last quota applied was not stored.
    QLabel* quotaProblem = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void ShowCaptions(const HistoryCaptions& captions) override;
    void ShowAdapters(const std::vector<std::string>& names, int chosen) override;
    void ShowTabs(const std::vector<std::string>& captions, int chosen) override;
    void ShowRows(const std::vector<HistoryTableRow>& rows) override;
    void ShowTotal(const std::string& text) override;
    void ShowLimitLine(const LimitLine& line) override;
    void SetLimitEditor(const LimitEditorValues& values) override;
    LimitEditorValues LimitEditor() override;
    void EnableLimitEditor(bool editable, bool fields) override;
    void ShowLimitMessage(const std::string& text) override;
    void PaintQuotaBar();

    HistoryColours colours_;
    THistoryBarDelegate* bars_ = nullptr;
    QLabel* adapterLabel_ = nullptr;
    QGroupBox* quotaBox_ = nullptr;
    bool overLimit_ = false;
    QTimer refreshTimer_;
    THistoryPresenter presenter_;
};

} // namespace brennix::history
