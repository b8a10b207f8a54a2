/*
 * Shows one adapter's history and lets the user edit its data limit. Refresh is the centre: it
 * sends the wanted adapter and tab to BuildHistoryView, keeps the answer in view_, and the Fill
 * methods copy that into the widgets. Choosing an adapter or a tab, applying a limit, showing the
 * window and the minute timer all lead back to it. The limit editor stands apart: LoadQuotaEditor
 * fills it when the window is made or an adapter is selected, so a timed refresh does not
 * overwrite what the user is typing.
 */
#include "history/qt/HistoryWindow.h"

#include "history/LimitText.h"

#include "graph/ColorConvert.h"
#include "history/qt/HistoryBars.h"
#include "platform/qt/QtText.h"
#include "traffic/FormatBytes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace brennix::history {

namespace {

// The settings keep red in the lowest byte, while QColor::fromRgb expects blue there. Without
// ToPixel, 0x000000FF would be painted blue instead of red.
QColor BarColour(TColor colour) {
    return QColor::fromRgb(ToPixel(colour));
}

// The order must match the header labels in BuildControls; kColumns is the number of columns.
enum Column { kWhen, kDown, kUp, kTotal, kBar, kColumns };

constexpr int kQuotaBarSteps = 1000;
// The editor shows gigabytes as a fraction.
constexpr auto kGigabyte = static_cast<double>(kBytesPerGB);

} // namespace

// `source` and `zone` are kept by reference and must outlive the window.
THistoryWindow::THistoryWindow(IHistorySource& source, const ITimeZone& zone,
                               std::function<std::int64_t()> nowUtc, HistoryColours colours,
                               QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      source_(source), zone_(zone), nowUtc_(std::move(nowUtc)), colours_(colours) {
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(QStringLiteral("Traffic History"));
    // The order matters: Refresh fills the widgets made here, and LoadQuotaEditor needs the
    // adapter that Refresh settles on. The timer is only set up; showEvent starts it.
    BuildControls();
    refreshTimer_.setInterval(60 * 1000);
    connect(&refreshTimer_, &QTimer::timeout, this, &THistoryWindow::Refresh);
    Refresh();
    LoadQuotaEditor();
    resize(640, 560);
}

// Widgets and layouts get Qt parents, which delete them. The signals are connected last, when
// every widget their handlers touch exists.
void THistoryWindow::BuildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* adapterLabel = new QLabel(QStringLiteral("&Adapter:"), this);
    adapterPicker = new QComboBox(this);
    adapterPicker->setObjectName(QStringLiteral("adapterPicker"));
    adapterPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    adapterLabel->setBuddy(adapterPicker);
    total = new QLabel(this);
    total->setObjectName(QStringLiteral("total"));
    top->addWidget(adapterLabel);
    top->addWidget(adapterPicker);
    top->addStretch(1);
    top->addWidget(total);
    layout->addLayout(top);

    tabs = new QTabBar(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->setExpanding(false);
    layout->addWidget(tabs);

    table = new QTableWidget(0, kColumns, this);
    table->setObjectName(QStringLiteral("table"));
    table->setHorizontalHeaderLabels({QStringLiteral("When"), QStringLiteral("Download"),
                                      QStringLiteral("Upload"), QStringLiteral("Total"),
                                      QString()});
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(kBar, QHeaderView::Stretch);
    // The table does not take ownership of a column's delegate, so the delegate gets the table as
    // its parent. The pointer is kept for SetColours.
    bars_ =
        new THistoryBarDelegate(BarColour(colours_.download), BarColour(colours_.upload), table);
    table->setItemDelegateForColumn(kBar, bars_);
    layout->addWidget(table, 1);

    auto* quotaBox = new QGroupBox(QStringLiteral("Data limit"), this);
    auto* grid = new QGridLayout(quotaBox);
    quotaBar = new QProgressBar(quotaBox);
    quotaBar->setObjectName(QStringLiteral("quotaBar"));
    quotaBar->setRange(0, kQuotaBarSteps);
    quotaBar->setTextVisible(true);
    quotaPeriod = new QLabel(quotaBox);
    quotaPeriod->setObjectName(QStringLiteral("quotaPeriod"));
    grid->addWidget(quotaBar, 0, 0, 1, 6);
    grid->addWidget(quotaPeriod, 1, 0, 1, 6);

    quotaOn = new QCheckBox(QStringLiteral("&Limit"), quotaBox);
    quotaOn->setObjectName(QStringLiteral("quotaOn"));
    quotaLimitGB = new QDoubleSpinBox(quotaBox);
    quotaLimitGB->setObjectName(QStringLiteral("quotaLimitGB"));
    quotaLimitGB->setDecimals(1);
    // The smallest limit is one tenth of a gigabyte, so a ticked box does not store zero bytes,
    // which LoadQuotaEditor would read as no limit.
    quotaLimitGB->setRange(0.1, 1000000.0);
    quotaLimitGB->setValue(100.0);
    quotaLimitGB->setSuffix(QStringLiteral(" GB"));
    quotaDirection = new QComboBox(quotaBox);
    quotaDirection->setObjectName(QStringLiteral("quotaDirection"));
    // The enum value travels as item data, so saving and loading do not depend on the order of the
    // entries.
    quotaDirection->addItem(QStringLiteral("download + upload"),
                            static_cast<int>(QuotaDirection::Total));
    quotaDirection->addItem(QStringLiteral("download"), static_cast<int>(QuotaDirection::Down));
    quotaDirection->addItem(QStringLiteral("upload"), static_cast<int>(QuotaDirection::Up));
    auto* startLabel = new QLabel(QStringLiteral("period starts on day"), quotaBox);
    quotaStartDay = new QSpinBox(quotaBox);
    quotaStartDay->setObjectName(QStringLiteral("quotaStartDay"));
    quotaStartDay->setRange(1, 31);
    startLabel->setBuddy(quotaStartDay);
    quotaApply = new QPushButton(QStringLiteral("A&pply"), quotaBox);
    quotaApply->setObjectName(QStringLiteral("quotaApply"));
    grid->addWidget(quotaOn, 2, 0);
    grid->addWidget(quotaLimitGB, 2, 1);
    grid->addWidget(quotaDirection, 2, 2);
    grid->addWidget(startLabel, 2, 3);
    grid->addWidget(quotaStartDay, 2, 4);
    grid->addWidget(quotaApply, 2, 5);
    quotaProblem = new QLabel(QStringLiteral("The data limit could not be saved."), quotaBox);
    quotaProblem->setObjectName(QStringLiteral("quotaProblem"));
    quotaProblem->hide();
    grid->addWidget(quotaProblem, 3, 0, 1, 6);
    grid->setColumnStretch(3, 1);
    layout->addWidget(quotaBox);

    const auto editorEnabled = [this](bool on) {
        quotaLimitGB->setEnabled(on);
        quotaDirection->setEnabled(on);
        quotaStartDay->setEnabled(on);
    };
    connect(quotaOn, &QCheckBox::toggled, this, editorEnabled);
    // `toggled` comes only when the box changes, and it starts unticked, so the first state is set
    // by hand.
    editorEnabled(false);
    connect(quotaApply, &QPushButton::clicked, this, &THistoryWindow::ApplyQuota);
    // `activated` reports the user's choices only, not an index set by code, so refilling the
    // picker does not select an adapter again.
    connect(adapterPicker, &QComboBox::activated, this, [this](int index) {
        SelectAdapter(adapterPicker->itemData(index).toString().toStdString());
    });
    connect(tabs, &QTabBar::currentChanged, this, [this](int index) {
        // The index is -1 when the bar has no current tab.
        if (index >= 0) {
            SelectTab(static_cast<HistoryTab>(tabs->tabData(index).toInt()));
        }
    });
}

// A negative index in the view means that no adapter is shown; the empty key then stands for none.
std::string THistoryWindow::ShownAdapterKey() const {
    return view_.adapter < 0 ? std::string()
                             : view_.adapters[static_cast<std::size_t>(view_.adapter)].key;
}

void THistoryWindow::Refresh() {
    view_ = BuildHistoryView(
        source_, zone_,
        HistoryRequest{adapterKey_, tab_, nowUtc_(), std::string(DisplayDecimalPoint())});
    // The view may settle on another adapter than the one asked for, as at the start when the key
    // is empty. Keeping its choice makes later refreshes stay with it. tab_ is not overwritten, so
    // the wanted tab is asked for again each time.
    adapterKey_ = ShownAdapterKey();
    FillAdapters();
    FillTabs();
    FillTable();
    FillQuota();
}

void THistoryWindow::SelectAdapter(const std::string& adapterKey) {
    adapterKey_ = adapterKey;
    Refresh();
    // Must follow Refresh, because the editor loads the quota of the adapter that view_ shows.
    LoadQuotaEditor();
}

void THistoryWindow::SelectTab(HistoryTab tab) {
    // Both are compared because the view may show another tab than the one wanted; picking the
    // wanted one then still reads again.
    if (tab == tab_ && tab == view_.tab) {
        return;
    }
    tab_ = tab;
    Refresh();
}

void THistoryWindow::SetColours(HistoryColours colours) {
    colours_ = colours;
    bars_->SetColours(BarColour(colours_.download), BarColour(colours_.upload));
    // The delegate holds only colours and cannot ask for a repaint. The quota bar keeps its colour
    // in a palette, so it is filled again.
    table->viewport()->update();
    FillQuota();
}

void THistoryWindow::ApplyQuota() {
    const std::string key = ShownAdapterKey();
    if (key.empty()) {
        return;
    }
    // Left empty when the box is unticked, which tells SetQuota to remove the limit.
    std::optional<QuotaSetting> quota;
    if (quotaOn->isChecked()) {
        // The editor shows tenths of a gigabyte; whole tenths keep the limit exact.
        const auto tenths = static_cast<std::uint64_t>(std::llround(quotaLimitGB->value() * 10));
        // 100.5 GB becomes 1005 tenths, each of kBytesPerGB / 10 bytes, in whole numbers.
        quota = QuotaSetting{tenths * (kBytesPerGB / 10),
                             static_cast<QuotaDirection>(quotaDirection->currentData().toInt()),
                             quotaStartDay->value()};
    }
    // A quota that was not stored stays in the editor, to be applied again.
    quotaProblem->setVisible(!source_.SetQuota(key, quota));
    // Updates the quota bar but not the editor: LoadQuotaEditor would hide the problem label and
    // replace the entries that failed to save.
    Refresh();
}

void THistoryWindow::LoadQuotaEditor() {
    const std::string key = ShownAdapterKey();
    const std::optional<QuotaSetting> quota = key.empty() ? std::nullopt : source_.Quota(key);
    // A stored limit of zero bytes counts as no limit.
    const bool on = quota && quota->limitBytes > 0;
    quotaProblem->hide();
    quotaOn->setChecked(on);
    quotaOn->setEnabled(!key.empty());
    quotaApply->setEnabled(!key.empty());
    // Without a limit the fields keep their former values, greyed out, as a starting point for a
    // new one.
    if (on) {
        quotaLimitGB->setValue(static_cast<double>(quota->limitBytes) / kGigabyte);
        quotaDirection->setCurrentIndex(
            quotaDirection->findData(static_cast<int>(quota->direction)));
        quotaStartDay->setValue(quota->periodStartDay);
    }
}

void THistoryWindow::FillAdapters() {
    // Clearing and adding entries changes the current index; the blocker keeps those steps from
    // being signalled.
    const QSignalBlocker block(adapterPicker);
    adapterPicker->clear();
    for (const AdapterInfo& adapter : view_.adapters) {
        QString caption = QText(adapter.name.empty() ? adapter.key : adapter.name);
        if (!adapter.mac.empty()) {
            caption += QStringLiteral("  (") + QText(adapter.mac) + QStringLiteral(")");
        }
        // The key goes along as item data, since the caption may show a name and a MAC address
        // instead. The `activated` handler reads it back.
        adapterPicker->addItem(caption, QText(adapter.key));
    }
    adapterPicker->setCurrentIndex(view_.adapter);
}

void THistoryWindow::FillTabs() {
    // Adding, removing and selecting tabs emits currentChanged, whose handler calls SelectTab and
    // so Refresh. Unblocked, filling the tabs could start another refresh in the middle of this
    // one.
    const QSignalBlocker block(tabs);
    // Tabs are reused: going from four to three removes the last and relabels the rest.
    while (tabs->count() > static_cast<int>(view_.tabs.size())) {
        tabs->removeTab(tabs->count() - 1);
    }
    for (std::size_t i = 0; i < view_.tabs.size(); ++i) {
        const int index = static_cast<int>(i);
        if (index >= tabs->count()) {
            tabs->addTab(QString());
        }
        tabs->setTabText(index, QText(TabCaption(view_.tabs[i])));
        tabs->setTabData(index, static_cast<int>(view_.tabs[i]));
        if (view_.tabs[i] == view_.tab) {
            tabs->setCurrentIndex(index);
        }
    }
}

void THistoryWindow::FillTable() {
    // Surplus rows go together with their items. In the rows that stay, setItem deletes the item
    // it replaces.
    table->setRowCount(static_cast<int>(view_.rows.size()));
    for (std::size_t i = 0; i < view_.rows.size(); ++i) {
        const HistoryRow& row = view_.rows[i];
        const int r = static_cast<int>(i);
        const auto set = [&](int column, const std::string& text, Qt::Alignment align) {
            auto* item = new QTableWidgetItem(QText(text));
            item->setTextAlignment(align | Qt::AlignVCenter);
            table->setItem(r, column, item);
        };
        set(kWhen, row.label, Qt::AlignLeft);
        set(kDown, row.downText, Qt::AlignRight);
        set(kUp, row.upText, Qt::AlignRight);
        set(kTotal, row.totalText, Qt::AlignRight);
        // This item has no text; it only carries the two fractions that THistoryBarDelegate
        // paints.
        auto* bar = new QTableWidgetItem;
        bar->setData(kDownFractionRole, row.downFraction);
        bar->setData(kUpFractionRole, row.upFraction);
        table->setItem(r, kBar, bar);
    }
    total->setText(view_.rows.empty() ? QStringLiteral("no traffic recorded")
                                      : QStringLiteral("in these rows: ") + QText(view_.totalText));
}

void THistoryWindow::FillQuota() {
    quotaBar->setVisible(view_.quota.shown);
    quotaPeriod->setVisible(view_.quota.shown);
    if (!view_.quota.shown) {
        return;
    }
    // A fraction of 0.734 becomes step 734. QProgressBar ignores values outside its range, so the
    // fraction has to lie between 0 and 1.
    quotaBar->setValue(static_cast<int>(std::lround(view_.quota.usedFraction * kQuotaBarSteps)));
    quotaBar->setFormat(QText(view_.quota.text));
    QPalette palette = quotaBar->palette();
    palette.setColor(QPalette::Highlight,
                     view_.quota.overLimit ? QColor(200, 40, 40) : BarColour(colours_.download));
    quotaBar->setPalette(palette);
    quotaPeriod->setText(QStringLiteral("Billing period ") + QText(view_.quota.period));
}

void THistoryWindow::showEvent(QShowEvent* event) {
    // The timer rests while the window is hidden, so what is on show may be old.
    Refresh();
    refreshTimer_.start();
    QWidget::showEvent(event);
}

void THistoryWindow::hideEvent(QHideEvent* event) {
    refreshTimer_.stop();
    QWidget::hideEvent(event);
}

} // namespace brennix::history
