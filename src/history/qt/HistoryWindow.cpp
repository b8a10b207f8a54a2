/*
 * Lays out the traffic history window in Qt widgets and leaves the decisions to its presenter.
 * User events go to the presenter, which answers through the private Show, Set and Enable methods
 * that write into the widgets, and reads the quota fields back through LimitEditor. The widgets
 * have to exist before the presenter starts, and refills block the signals that would otherwise
 * pass for user choices. The colours and the over-limit flag are kept so that the quota bar can be
 * painted again when either changes.
 */
#include "history/qt/HistoryWindow.h"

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

// QColor takes red in the high byte while the settings hold it in the low one, so the value is
// converted first. fromRgb ignores alpha, which makes the bars opaque.
QColor BarColour(TColor colour) {
    return QColor::fromRgb(ToPixel(colour));
}

// The table's cells, then the bar.
enum Column { kWhen, kDown, kUp, kTotal, kBar, kColumns };

constexpr int kQuotaBarSteps = 1000;

} // namespace

// The presenter receives *this while the widget pointers are still null, so it must not call back
// before Start.
THistoryWindow::THistoryWindow(IHistorySource& source, const ITimeZone& zone,
                               std::function<std::int64_t()> nowUtc, HistoryColours colours,
                               QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      colours_(colours), presenter_(source, zone, std::move(nowUtc), *this) {
    setObjectName(QStringLiteral("HistoryWindow"));
    BuildControls();
    // Only sets the interval; showEvent starts the timer and hideEvent stops it.
    refreshTimer_.setInterval(60 * 1000);
    connect(&refreshTimer_, &QTimer::timeout, this, &THistoryWindow::Refresh);
    // Must follow BuildControls, because the methods the presenter calls dereference the widgets
    // made there.
    presenter_.Start();
    resize(640, 560);
}

void THistoryWindow::BuildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    adapterLabel_ = new QLabel(this);
    adapterPicker = new QComboBox(this);
    adapterPicker->setObjectName(QStringLiteral("adapterPicker"));
    adapterPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    adapterLabel_->setBuddy(adapterPicker);
    total = new QLabel(this);
    total->setObjectName(QStringLiteral("total"));
    top->addWidget(adapterLabel_);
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
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to come after the call for the whole header, which would set this column back to its
    // contents' width.
    table->horizontalHeader()->setSectionResizeMode(kBar, QHeaderView::Stretch);
    bars_ =
        new THistoryBarDelegate(BarColour(colours_.download), BarColour(colours_.upload), table);
    // The table does not take ownership of a column delegate; being the table's child is what
    // frees it.
    table->setItemDelegateForColumn(kBar, bars_);
    layout->addWidget(table, 1);

    quotaBox_ = new QGroupBox(this);
    auto* grid = new QGridLayout(quotaBox_);
    quotaBar = new QProgressBar(quotaBox_);
    quotaBar->setObjectName(QStringLiteral("quotaBar"));
    quotaBar->setRange(0, kQuotaBarSteps);
    quotaBar->setTextVisible(true);
    quotaPeriod = new QLabel(quotaBox_);
    quotaPeriod->setObjectName(QStringLiteral("quotaPeriod"));
    grid->addWidget(quotaBar, 0, 0, 1, 6);
    grid->addWidget(quotaPeriod, 1, 0, 1, 6);

    quotaOn = new QCheckBox(quotaBox_);
    quotaOn->setObjectName(QStringLiteral("quotaOn"));
    quotaLimitGB = new QDoubleSpinBox(quotaBox_);
    quotaLimitGB->setObjectName(QStringLiteral("quotaLimitGB"));
    quotaLimitGB->setDecimals(1);
    // The lowest limit is one step of the single decimal, so the editor can never hold a limit of
    // zero.
    quotaLimitGB->setRange(0.1, 1000000.0);
    quotaDirection = new QComboBox(quotaBox_);
    quotaDirection->setObjectName(QStringLiteral("quotaDirection"));
    quotaStartLabel = new QLabel(quotaBox_);
    quotaStartDay = new QSpinBox(quotaBox_);
    quotaStartDay->setObjectName(QStringLiteral("quotaStartDay"));
    quotaStartDay->setRange(1, 31);
    quotaStartLabel->setBuddy(quotaStartDay);
    quotaApply = new QPushButton(quotaBox_);
    quotaApply->setObjectName(QStringLiteral("quotaApply"));
    grid->addWidget(quotaOn, 2, 0);
    grid->addWidget(quotaLimitGB, 2, 1);
    grid->addWidget(quotaDirection, 2, 2);
    grid->addWidget(quotaStartLabel, 2, 3);
    grid->addWidget(quotaStartDay, 2, 4);
    grid->addWidget(quotaApply, 2, 5);
    quotaProblem = new QLabel(quotaBox_);
    quotaProblem->setObjectName(QStringLiteral("quotaProblem"));
    quotaProblem->hide();
    grid->addWidget(quotaProblem, 3, 0, 1, 6);
    grid->setColumnStretch(3, 1);
    layout->addWidget(quotaBox_);

    // Unlike clicked and activated, toggled also fires when code changes the box, so
    // SetLimitEditor blocks it.
    connect(quotaOn, &QCheckBox::toggled, this, [this] { presenter_.LimitEditorChanged(); });
    connect(quotaApply, &QPushButton::clicked, this, &THistoryWindow::ApplyQuota);
    connect(adapterPicker, &QComboBox::activated, this,
            [this](int index) { presenter_.AdapterChosen(index); });
    // currentChanged also fires when code adds, removes or selects tabs, which is why ShowTabs
    // blocks it.
    connect(tabs, &QTabBar::currentChanged, this,
            [this](int index) { presenter_.TabChosen(index); });
}

void THistoryWindow::Refresh() {
    presenter_.Refresh();
}

void THistoryWindow::SelectAdapter(const std::string& adapterKey) {
    presenter_.SelectAdapter(adapterKey);
}

void THistoryWindow::SelectTab(HistoryTab tab) {
    presenter_.SelectTab(tab);
}

void THistoryWindow::ApplyQuota() {
    presenter_.ApplyClicked();
}

// The delegate holds its own copies of the colours, so they are passed on to it, and the cells and
// the quota bar are then repainted.
void THistoryWindow::SetColours(HistoryColours colours) {
    colours_ = colours;
    bars_->SetColours(BarColour(colours_.download), BarColour(colours_.upload));
    // The cells are drawn on the viewport, so updating the table widget itself would not repaint
    // them.
    table->viewport()->update();
    PaintQuotaBar();
}

void THistoryWindow::ShowCaptions(const HistoryCaptions& captions) {
    setWindowTitle(QText(captions.title));
    adapterLabel_->setText(QText(captions.adapter));
    QStringList headers;
    for (const std::string& column : captions.columns) {
        headers << QText(column);
    }
    // After four captions this empty one falls to the bar column, which would otherwise show its
    // number, 5.
    headers << QString();
    table->setHorizontalHeaderLabels(headers);
    quotaBox_->setTitle(QText(captions.limitBox));
    quotaOn->setText(QText(captions.limitOn));
    quotaLimitGB->setSuffix(QStringLiteral(" ") + QText(captions.limitUnit));
    const QSignalBlocker block(quotaDirection);
    // Refilling selects the first entry, so an earlier choice is lost until SetLimitEditor sets it
    // again. The captions must come in the order of QuotaDirection, because the index is cast to
    // and from it.
    quotaDirection->clear();
    for (const std::string& direction : captions.directions) {
        quotaDirection->addItem(QText(direction));
    }
    quotaStartLabel->setText(QText(captions.startDay));
    quotaApply->setText(QText(captions.apply));
}

void THistoryWindow::ShowAdapters(const std::vector<std::string>& names, int chosen) {
    const QSignalBlocker block(adapterPicker);
    adapterPicker->clear();
    for (const std::string& name : names) {
        adapterPicker->addItem(QText(name));
    }
    adapterPicker->setCurrentIndex(chosen);
}

void THistoryWindow::ShowTabs(const std::vector<std::string>& captions, int chosen) {
    const QSignalBlocker block(tabs);
    // Tabs are reused, and surplus ones go from the end so that the others keep their indexes:
    // with four tabs and three captions, tab 3 is removed and 0 to 2 are renamed.
    while (tabs->count() > static_cast<int>(captions.size())) {
        tabs->removeTab(tabs->count() - 1);
    }
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const int index = static_cast<int>(i);
        if (index >= tabs->count()) {
            tabs->addTab(QString());
        }
        tabs->setTabText(index, QText(captions[i]));
    }
    tabs->setCurrentIndex(chosen);
}

void THistoryWindow::ShowRows(const std::vector<HistoryTableRow>& rows) {
    table->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HistoryTableRow& row = rows[i];
        const int r = static_cast<int>(i);
        // Cells beyond the total are ignored, so they cannot land in the bar column.
        for (std::size_t column = 0; column < row.cells.size() && column < kBar; ++column) {
            auto* item = new QTableWidgetItem(QText(row.cells[column]));
            item->setTextAlignment((column == kWhen ? Qt::AlignLeft : Qt::AlignRight) |
                                   Qt::AlignVCenter);
            // The table owns its items and deletes the one replaced here, so a refresh needs no
            // clearing first.
            table->setItem(r, static_cast<int>(column), item);
        }
        // This item has no text; it only carries the two fractions that the delegate looks up by
        // role.
        auto* bar = new QTableWidgetItem;
        bar->setData(kDownFractionRole, row.downFraction);
        bar->setData(kUpFractionRole, row.upFraction);
        table->setItem(r, kBar, bar);
    }
}

void THistoryWindow::ShowTotal(const std::string& text) {
    total->setText(QText(text));
}

void THistoryWindow::ShowLimitLine(const LimitLine& line) {
    quotaBar->setVisible(line.shown);
    quotaPeriod->setVisible(line.shown);
    // QProgressBar ignores values outside its range, so the fraction has to lie between 0 and 1;
    // 0.4567 rounds to step 457.
    quotaBar->setValue(static_cast<int>(std::lround(line.usedFraction * kQuotaBarSteps)));
    quotaBar->setFormat(QText(line.usage));
    quotaPeriod->setText(QText(line.period));
    // Remembered because SetColours repaints the bar without a new limit line.
    overLimit_ = line.overLimit;
    PaintQuotaBar();
}

// Red for a passed limit takes precedence over the download colour; the rest of the palette is
// left as it was.
void THistoryWindow::PaintQuotaBar() {
    QPalette palette = quotaBar->palette();
    palette.setColor(QPalette::Highlight,
                     overLimit_ ? QColor(200, 40, 40) : BarColour(colours_.download));
    quotaBar->setPalette(palette);
}

void THistoryWindow::SetLimitEditor(const LimitEditorValues& values) {
    // Without this, setChecked would reach the presenter as if the user had ticked the box.
    const QSignalBlocker block(quotaOn);
    quotaOn->setChecked(values.on);
    // The spin box reads numbers in Qt's C locale; the presenter writes the display's point.
    QString limit = QText(values.limit);
    limit.replace(QText(std::string(DisplayDecimalPoint())), QStringLiteral("."));
    // Empty or unreadable text converts to 0, which the spin box raises to its minimum of 0.1.
    quotaLimitGB->setValue(limit.toDouble());
    quotaDirection->setCurrentIndex(static_cast<int>(values.direction));
    quotaStartDay->setValue(values.startDay);
}

LimitEditorValues THistoryWindow::LimitEditor() {
    const int direction = quotaDirection->currentIndex();
    // The limit is written with a dot and one decimal whatever the locale, without exponent or
    // grouping. An index of -1, when no direction is selected, counts as Total.
    return LimitEditorValues{
        quotaOn->isChecked(), QString::number(quotaLimitGB->value(), 'f', 1).toStdString(),
        direction < 0 ? QuotaDirection::Total : static_cast<QuotaDirection>(direction),
        quotaStartDay->value()};
}

// The tick box and the button follow `editable` alone, so an unticked quota can still be applied,
// which removes it, while its value fields are disabled.
void THistoryWindow::EnableLimitEditor(bool editable, bool fields) {
    quotaOn->setEnabled(editable);
    quotaApply->setEnabled(editable);
    quotaLimitGB->setEnabled(fields);
    quotaDirection->setEnabled(fields);
    quotaStartDay->setEnabled(fields);
}

void THistoryWindow::ShowLimitMessage(const std::string& text) {
    quotaProblem->setText(QText(text));
    // Empty text hides the label, which also takes away an earlier message.
    quotaProblem->setVisible(!text.empty());
}

void THistoryWindow::showEvent(QShowEvent* event) {
    // No refresh runs on the timer while the window is hidden, so its rows may be old by now.
    Refresh();
    refreshTimer_.start();
    QWidget::showEvent(event);
}

void THistoryWindow::hideEvent(QHideEvent* event) {
    refreshTimer_.stop();
    QWidget::hideEvent(event);
}

} // namespace brennix::history
