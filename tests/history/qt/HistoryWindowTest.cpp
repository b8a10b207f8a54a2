#include "history/qt/HistoryWindow.h"
#include "history/LimitText.h"
#include "history/fake/MemoryHistorySource.h"
#include "history/qt/ShowHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace brennix;
using namespace brennix::history;

namespace {

constexpr std::uint64_t GB = 1000000000;
// 2024-03-10 15:20 UTC; the window runs in UTC.
constexpr std::int64_t kNow = 1710084000;

// Blue for download and red for upload, as the settings write them (0x00BBGGRR): read in
// the other byte order they would swap.
constexpr HistoryColours kColours{0x00FF0000, 0x000000FF};

class HistoryWindowFixture : public ::testing::Test {
protected:
    HistoryWindowFixture() {
        source.AddAdapter(AdapterInfo{"eth0", "eth0", "52:54:00:12:34:56"});
        source.AddAdapter(AdapterInfo{"wlan0", "wlan0", ""});
        source.AddDay("eth0", {2024, 3, 10}, {3 * GB, 1 * GB});
        source.AddDay("eth0", {2024, 3, 9}, {1 * GB, 1 * GB});
        source.AddDay("eth0", {2024, 2, 1}, {5 * GB, 0});
        source.AddDay("wlan0", {2024, 3, 10}, {GB / 2, 0});
        window = std::make_unique<THistoryWindow>(
            source, zone, [] { return kNow; }, kColours);
        window->resize(700, 500);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QStringList Column(int column) const {
        QStringList texts;
        for (int r = 0; r < window->table->rowCount(); ++r) {
            texts << window->table->item(r, column)->text();
        }
        return texts;
    }
    QStringList TabTexts() const {
        QStringList texts;
        for (int i = 0; i < window->tabs->count(); ++i) {
            texts << window->tabs->tabText(i);
        }
        return texts;
    }
    void ClickTab(const QString& caption) {
        for (int i = 0; i < window->tabs->count(); ++i) {
            if (window->tabs->tabText(i) == caption) {
                QTest::mouseClick(window->tabs, Qt::LeftButton, {},
                                  window->tabs->tabRect(i).center());
                return;
            }
        }
        ADD_FAILURE() << "no tab " << caption.toStdString();
    }

    MemoryHistorySource source;
    FixedOffsetZone zone{0};
    std::unique_ptr<THistoryWindow> window;
};

TEST_F(HistoryWindowFixture, ShowsTheAdaptersTabsAndTheChosenTabsRows) {
    EXPECT_EQ(window->windowTitle(), "Traffic History");
    ASSERT_EQ(window->adapterPicker->count(), 2);
    EXPECT_EQ(window->adapterPicker->itemText(0), "eth0  (52:54:00:12:34:56)");
    EXPECT_EQ(window->adapterPicker->itemText(1), "wlan0");
    EXPECT_EQ(TabTexts(), (QStringList{"Hours", "Days", "Months"}));
    EXPECT_EQ(Column(0), (QStringList{"Sun 10 Mar 2024", "Sat 9 Mar 2024", "Thu 1 Feb 2024"}));
    EXPECT_EQ(Column(1), (QStringList{"2.79 GB", "0.93 GB", "4.66 GB"}));
    EXPECT_EQ(Column(3), (QStringList{"3.73 GB", "1.86 GB", "4.66 GB"}));

    ClickTab("Months");
    EXPECT_EQ(Column(0), (QStringList{"March 2024", "February 2024"}));
    EXPECT_EQ(Column(3), (QStringList{"5.59 GB", "4.66 GB"}));

    window->adapterPicker->setCurrentIndex(1);
    emit window->adapterPicker->activated(1);
    EXPECT_EQ(Column(0), (QStringList{"March 2024"}));
    EXPECT_EQ(Column(1), (QStringList{"476.84 MB"}));
    EXPECT_FALSE(window->quotaBar->isVisible());
}

// The bar cell of the busiest row: download in the download colour from the left, then
// upload in the upload colour, converted from the settings' byte order.
TEST_F(HistoryWindowFixture, BarsAreStackedInTheMonitorsColours) {
    ClickTab("Months");
    const QRect cell = window->table->visualRect(window->table->model()->index(0, 4));
    ASSERT_GT(cell.width(), 40);
    const QImage shot =
        window->table->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = shot.devicePixelRatio();
    const auto pixel = [&](double share) {
        const int x = cell.left() + 2 + static_cast<int>((cell.width() - 4) * share);
        return QColor(
            shot.pixel(static_cast<int>(x * scale), static_cast<int>(cell.center().y() * scale)));
    };
    // March: 4 GB down, 2 GB up, the busiest row.
    EXPECT_EQ(pixel(0.05), QColor(0, 0, 255));
    EXPECT_EQ(pixel(0.60), QColor(0, 0, 255));
    EXPECT_EQ(pixel(0.72), QColor(255, 0, 0));
    EXPECT_EQ(pixel(0.95), QColor(255, 0, 0));

    // February: 5 GB down of March's 6 GB, no upload; the rest of the cell is background.
    const QRect second = window->table->visualRect(window->table->model()->index(1, 4));
    const QColor after(
        shot.pixel(static_cast<int>((second.left() + 2 + (second.width() - 4) * 0.9) * scale),
                   static_cast<int>(second.center().y() * scale)));
    EXPECT_NE(after, QColor(0, 0, 255));
    EXPECT_NE(after, QColor(255, 0, 0));
}

TEST_F(HistoryWindowFixture, TheQuotaEditorWritesTheQuotaAndTheBarFollows) {
    EXPECT_FALSE(window->quotaBar->isVisible());
    EXPECT_FALSE(window->quotaLimitGB->isEnabled());
    QTest::mouseClick(window->quotaOn, Qt::LeftButton, {},
                      QPoint(4, window->quotaOn->height() / 2));
    ASSERT_TRUE(window->quotaOn->isChecked());
    EXPECT_TRUE(window->quotaLimitGB->isEnabled());
    window->quotaLimitGB->setValue(10.0);
    window->quotaDirection->setCurrentIndex(window->quotaDirection->findText("download"));
    window->quotaStartDay->setValue(31);
    QTest::mouseClick(window->quotaApply, Qt::LeftButton);

    EXPECT_EQ(source.Quota("eth0"), (QuotaSetting{10 * kBytesPerGB, QuotaDirection::Down, 31}));
    EXPECT_EQ(source.Quota("wlan0"), std::nullopt);
    EXPECT_EQ(TabTexts(), (QStringList{"Hours", "Days", "Months", "Billing periods"}));
    ASSERT_TRUE(window->quotaBar->isVisible());
    // 29 Feb – 30 Mar: 4 × 10^9 bytes of 10 × 2^30 downloaded, 21 days left.
    EXPECT_EQ(window->quotaBar->text(), "3.73 GB / 10.00 GB · 21 days left · ≈ 305.97 MB/day");
    EXPECT_EQ(window->quotaBar->value(), 373);

    ClickTab("Billing periods");
    EXPECT_EQ(Column(0), (QStringList{"29 Feb – 30 Mar 2024", "31 Jan – 28 Feb 2024"}));

    // Switching the adapter shows that adapter's (empty) quota; back again shows this one.
    window->SelectAdapter("wlan0");
    EXPECT_FALSE(window->quotaOn->isChecked());
    window->SelectAdapter("eth0");
    EXPECT_TRUE(window->quotaOn->isChecked());
    EXPECT_EQ(window->quotaStartDay->value(), 31);
    EXPECT_EQ(window->quotaDirection->currentText(), "download");

    // Unticked and applied: no quota, no bar, and the billing tab gives way to months.
    window->quotaOn->setChecked(false);
    QTest::mouseClick(window->quotaApply, Qt::LeftButton);
    EXPECT_EQ(source.Quota("eth0"), std::nullopt);
    EXPECT_FALSE(window->quotaBar->isVisible());
    EXPECT_EQ(window->tabs->tabText(window->tabs->currentIndex()), "Months");
}

// A quota the store refuses is not taken for stored: the window says so and the editor
// keeps it to be applied again.
TEST_F(HistoryWindowFixture, AQuotaThatCannotBeStoredIsSaidSo) {
    EXPECT_FALSE(window->quotaProblem->isVisible());
    source.refuseWrites = true;
    window->quotaOn->setChecked(true);
    window->quotaLimitGB->setValue(10.0);
    QTest::mouseClick(window->quotaApply, Qt::LeftButton);
    EXPECT_EQ(source.Quota("eth0"), std::nullopt);
    EXPECT_TRUE(window->quotaProblem->isVisible());
    EXPECT_FALSE(window->quotaBar->isVisible());
    EXPECT_TRUE(window->quotaOn->isChecked());
    EXPECT_EQ(window->quotaLimitGB->value(), 10.0);

    source.refuseWrites = false;
    QTest::mouseClick(window->quotaApply, Qt::LeftButton);
    EXPECT_EQ(source.Quota("eth0"), (QuotaSetting{10 * kBytesPerGB, QuotaDirection::Total, 1}));
    EXPECT_FALSE(window->quotaProblem->isVisible());
    EXPECT_TRUE(window->quotaBar->isVisible());
}

// Tenths of a gigabyte (2^30 bytes) typed in the editor are stored as the nearest byte count,
// although 8.2 in floating point lies just below 8.2.
TEST_F(HistoryWindowFixture, LimitsAreStoredAsExactByteCounts) {
    struct Case {
        double typed;
        std::uint64_t bytes;
    };
    const Case cases[] = {{0.3, 322122547},
                          {4.1, 4402341478},
                          {8.2, 8804682957},
                          {128.2, 137653701837},
                          {999999.9, 1073741716625818}};
    window->quotaOn->setChecked(true);
    for (const Case& c : cases) {
        window->quotaLimitGB->setValue(c.typed);
        window->ApplyQuota();
        ASSERT_TRUE(source.Quota("eth0").has_value());
        EXPECT_EQ(source.Quota("eth0")->limitBytes, c.bytes) << c.typed;
    }
}

// The store commits while the window is hidden; showing it again shows what is new.
TEST_F(HistoryWindowFixture, ShowingAgainReadsTheHistoryAgain) {
    window->hide();
    source.AddDay("eth0", {2024, 3, 10}, {1 * GB, 0});
    source.AddAdapter(AdapterInfo{"usb0", "usb0", ""});
    window->show();
    EXPECT_EQ(window->table->item(0, 3)->text(), "4.66 GB");
    EXPECT_EQ(window->adapterPicker->count(), 3);
}

TEST_F(HistoryWindowFixture, ShowHistoryWindowMakesOneWindowAndShowsItAgain) {
    QWidget parent;
    THistoryWindow* first = ShowHistoryWindow(source, kColours, &parent);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    first->hide();
    EXPECT_EQ(ShowHistoryWindow(source, kColours, &parent), first);
    EXPECT_TRUE(first->isVisible());
}

// Opened from another window, the same window moves above that one: a dialog of it, which
// the window manager keeps above it even when that window stays on top of all others.
TEST_F(HistoryWindowFixture, ShowHistoryWindowGoesAboveTheWindowItIsOpenedFrom) {
    QWidget monitor;
    QWidget options(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    options.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    THistoryWindow* fromMonitor = ShowHistoryWindow(source, kColours, &monitor);
    ASSERT_NE(fromMonitor->windowHandle(), nullptr);
    EXPECT_EQ(fromMonitor->windowHandle()->transientParent(), monitor.windowHandle());
    fromMonitor->move(40, 30);
    QWidget* button = new QWidget(&options);
    THistoryWindow* fromOptions = ShowHistoryWindow(source, kColours, button);
    EXPECT_EQ(fromOptions, fromMonitor) << "one window per history";
    EXPECT_TRUE(fromOptions->isVisible());
    EXPECT_TRUE(fromOptions->isWindow());
    EXPECT_EQ(fromOptions->windowHandle()->transientParent(), options.windowHandle());
    EXPECT_EQ(fromOptions->pos(), QPoint(40, 30)) << "where it was";
}

} // namespace
