// The monitor window and the options window of the Qt shell wired to a fake interface table:
// the options window's layout, its buttons, the history window and the tray's menu.
#include "app/StartedProgram.h"
#include "app/qt/QtMonitorWindow.h"
#include "history/fake/FakeRecorderClocks.h"
#include "monitor/TForm1.h"
#include "options/qt/TFormOptions.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeTray.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

using namespace brennix;

namespace {

// Runs the program on a fake table with one loopback and two ethernet interfaces. A test calls
// Start first, then changes counters in the table and calls Tick to have them sampled. The fakes
// are declared before form1, so they are destroyed after the program that refers to them. The
// options pointer is there for use between Start and TearDown.
class TrafficWiring : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests compare texts such as "5.9 kB", so the decimal sign must not depend on the
        // machine's locale.
        QLocale::setDefault(QLocale::c());
        AddInterface(1, "lo", {}).loopback = true;
        AddInterface(2, "eth0", {2, 0, 0, 0, 0, 2});
        AddInterface(3, "eth1", {2, 0, 0, 0, 0, 3});
    }

    InterfaceRow& AddInterface(std::uint32_t index, const std::string& name,
                               std::array<std::uint8_t, 8> mac) {
        auto& row = table.AddEthernet(index, name);
        // The callers give six bytes; the remaining two of the array are zero.
        row.hardwareAddress = mac;
        return row;
    }

    // An empty ini writes nothing, so the program starts without a settings file unless an earlier
    // Start in the same test left one. Keeping history and having a tray are off unless asked for.
    void Start(const std::string& ini = {}, bool keepHistory = false, ITray* tray = nullptr) {
        if (!ini.empty()) {
            std::ofstream(dir.file("brennix.ini")) << ini;
        }
        // On a second call the new program is fully started before the assignment destroys the old
        // one, so both exist for a moment. The options pointer is then fetched anew, from the new
        // program.
        form1 = StartedProgram(TPlatform{.clock = clock,
                                         .screen = screen,
                                         .settingsPath = dir.file("brennix.ini"),
                                         .interfaces = &table,
                                         .tray = tray,
                                         .keepHistory = keepHistory,
                                         .historyClocks = &historyClocks});
        options = form1.Options();
    }

    void Tick(std::uint64_t ms = 1000) {
        // The clock moves first, so the sample sees the full interval as elapsed. The timer's
        // handler is called by hand, which spares the test any real waiting.
        clock.Advance(ms);
        form1->Timer1Timer();
    }

    void TearDown() override {
        options = nullptr;
        form1.reset();
    }

    TempDir dir;
    FakeClock clock;
    // Tuesday 2026-12-15, 10:00 UTC, when the test clock started.
    history::FakeRecorderClocks historyClocks{clock, 1797328800 - 1000};
    FakeScreen screen{{1920, 1080}};
    FakeInterfaceTable table;
    StartedProgram form1;
    TFormOptions* options = nullptr;
};

TEST_F(TrafficWiring, OptionsWindowLoadsTheCatalogueAndStartsSampling) {
    Start();
    // The entry for all adapters plus eth0 and eth1; the loopback interface is left out of the
    // list.
    ASSERT_EQ(options->Adapter->count(), 3);
    EXPECT_EQ(options->Adapter->itemText(0), "All Network-Adapters");
    EXPECT_EQ(options->Adapter->itemText(1), "eth0 (ethernet)");
    EXPECT_EQ(options->Adapter->itemText(2), "eth1 (ethernet)");
    EXPECT_EQ(options->Adapter->currentIndex(), 0);
    EXPECT_EQ(options->lbIPAddress->text(), "---");
    EXPECT_EQ(options->lbMACAddress->text(), "---");
    EXPECT_TRUE(form1->Timer1.IsActive());

    // The window is laid out by the toolkit: check the arrangement, not pixel positions.
    options->show();
    // The layout gives the widgets their final places once the window is shown and its events are
    // handled, so geometry is read only after this.
    QApplication::processEvents();
    // Gives a widget's rectangle in the options window's coordinates. Widgets with different
    // parents have positions that cannot be compared directly.
    const auto in = [this](QWidget* w) {
        return QRect(w->mapTo(options, QPoint(0, 0)), w->size());
    };
    const QRect group = in(options->GroupInterface);
    EXPECT_TRUE(group.contains(in(options->Adapter)));
    EXPECT_TRUE(group.contains(in(options->Button3)));
    EXPECT_LT(in(options->Adapter).right(), in(options->Button3).left());
    EXPECT_EQ(options->Button3->text(), "r");
    EXPECT_EQ(options->Button3->toolTip(),
              "reload network interfaces and reset \"Monitored Session\"");
    EXPECT_GT(in(options->lbIPAddress).top(), in(options->Adapter).top());
    EXPECT_LT(in(options->lbIPAddress).right(), in(options->lbMACAddress).left());
    EXPECT_GE(options->lbIPAddress->width(), 80);
    EXPECT_GE(options->lbMACAddress->width(), 90);
    EXPECT_TRUE(options->lbIPAddress->isReadOnly());
    EXPECT_TRUE(options->lbMACAddress->isReadOnly());
    // The three total panels, full width and in this order, below everything else.
    EXPECT_LT(group.bottom(), in(options->lbWindowsSession).top());
    EXPECT_LE(in(options->lbWindowsSession).bottom(), in(options->lbTotal).top());
    EXPECT_LE(in(options->lbTotal).bottom(), in(options->lbSession).top());
    for (QLabel* panel : {options->lbWindowsSession, options->lbTotal, options->lbSession}) {
        EXPECT_GE(panel->width(), group.width());
        EXPECT_TRUE(panel->alignment().testFlag(Qt::AlignRight));
    }
    EXPECT_EQ(options->lbWindowsSession->text(), "WindowsSession:");
    EXPECT_EQ(options->lbTotal->text(), "Total:");
    EXPECT_EQ(options->lbSession->text(), "MonitoredSession:");
    // The button is a child of the panel, so its geometry is already in the panel's coordinates
    // and can be held against rect() without mapping.
    EXPECT_EQ(options->Button10->parentWidget(), options->lbSession);
    EXPECT_TRUE(options->lbSession->rect().contains(options->Button10->geometry()));
    EXPECT_LT(options->Button10->x(), options->lbSession->width() / 4);
    EXPECT_EQ(options->Button10->text(), "clear");
}

TEST_F(TrafficWiring, ReloadAndActivationListNewAdapters) {
    Start();
    AddInterface(4, "wlan0", {2, 0, 0, 0, 0, 4});
    // Activating the window is enough to pick up wlan0; usb0 below is found through the reload
    // button instead.
    form1->FormActivate();
    EXPECT_EQ(options->Adapter->count(), 4);
    AddInterface(5, "usb0", {2, 0, 0, 0, 0, 5});
    options->Adapter->setCurrentIndex(1);
    // The index was set from code, so the presenter is told of the change explicitly. Reloading
    // must then keep eth0 selected although the list is rebuilt with one more entry.
    options->Presenter().AdapterChange();
    QTest::mouseClick(options->Button3, Qt::LeftButton);
    EXPECT_EQ(options->Adapter->count(), 5);
    EXPECT_EQ(options->Adapter->itemText(4), "usb0 (ethernet)");
    EXPECT_EQ(options->Adapter->currentIndex(), 1) << "the selection stays";
    ASSERT_EQ(form1->Adapters().Entries.size(), 5u) << "the monitor samples what the list shows";
    EXPECT_EQ(form1->Adapters().Entries[4]->Name, "usb0");
}

TEST_F(TrafficWiring, ClearRestartsTheSessionAndTheStoredTotalsKeepEveryByte) {
    Start("[Brennix]\nScreenX=10\nTotalBytesDL=1000\nTotalBytesUL=10\n");
    options->show();
    // One sample before the traffic, so that the 5000 and 50 bytes added next are counted as
    // growth between two samples.
    Tick();
    table.Row(2).received += 5000;
    table.Row(2).sent += 50;
    Tick();
    QTest::mouseClick(options->Button10, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form1->WSessDLCurr, 0u);
    EXPECT_EQ(options->lbSession->text(), "Monitored Session:  0.0 kB down - 0.0 kB up ");
    // Clearing affects the session alone. The total is 1000 stored + 5000 new = 6000 bytes, or
    // 5.86 kB at 1024 bytes each, shown as 5.9; upwards 10 + 50 = 60 bytes show as 0.1.
    EXPECT_EQ(options->lbTotal->text(), "Total Monitored:  5.9 kB down - 0.1 kB up ");
    table.Row(2).received += 3000;
    Tick();
    // The file holds exact bytes where the labels round. Traffic after the clear is added to the
    // same total: 6000 + 3000 = 9000 down, and still 60 up.
    form1->config_write();
    std::ifstream file(dir.file("brennix.ini"));
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(text.find("TotalBytesDL=9000"), std::string::npos) << text;
    EXPECT_NE(text.find("TotalBytesUL=60"), std::string::npos) << text;
}

// The history window is reached from the context menu and from the options window; where
// no history is kept the menu item is greyed and the options window has no button for it.
TEST_F(TrafficWiring, TheHistoryWindowIsReachedFromTheMenuAndTheOptionsWindow) {
    // Finds the history window by its title among the visible top-level windows. A hidden one
    // gives null, so the result tells whether the window is on screen as well as which object it
    // is.
    const auto historyWindow = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() == "Traffic History" && w->isVisible()) {
                return w;
            }
        }
        return static_cast<QWidget*>(nullptr);
    };
    Start({}, false);
    auto* item = form1.Window().displaypopup->findChild<QAction*>("mHistory");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    // Triggering a disabled action does nothing in Qt, so the command is sent directly to check
    // that the monitor opens no window either.
    form1->MenuCommandChosen(MenuCommand::ShowHistory);
    EXPECT_EQ(historyWindow(), nullptr);
    form1.Window().close();

    Start({}, true);
    // The menu belongs to the window of the program just started, so the item is looked up again
    // instead of reusing the earlier pointer.
    item = form1.Window().displaypopup->findChild<QAction*>("mHistory");
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    QWidget* shown = historyWindow();
    ASSERT_NE(shown, nullptr);
    shown->hide();
    EXPECT_EQ(historyWindow(), nullptr);
    // The test supplies the button's action itself; the click below must run it and bring back the
    // window hidden above, not a second one.
    options->SetHistoryAction([this] { form1.Window().ShowHistory(); });
    options->show();
    auto* button = options->findChild<QPushButton*>("btHistory");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(historyWindow(), shown) << "the one window shown again";
    form1.Window().close();
}

// The tray is given the context menu as it stands, and kept current: a command chosen in the
// desktop's copy runs like one chosen in the monitor's menu, and its check mark or caption
// comes back changed.
TEST_F(TrafficWiring, TheTrayHasTheContextMenuAndKeepsItCurrent) {
    FakeTray tray;
    Start("[Brennix]\nAlwaysOnTop=FALSE\n", false, &tray);
    const auto& items = MenuItems();
    ASSERT_EQ(tray.menu.size(), items.size());
    // Turns an item's name into its position, which is the same in the tray's menu because both
    // lists have equal size and order. An unknown name gives items.size(), one past the end, so
    // callers must use names from the list.
    const auto at = [&items](std::string_view name) {
        std::size_t i = 0;
        while (i < items.size() && items[i].name != name) {
            ++i;
        }
        return i;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The window is visible at the start, so this item offers hiding, whatever caption the
        // table holds for it. After the item is chosen further down, it must offer showing.
        const std::string_view caption = i == at("mHide") ? kHideCaption : items[i].caption;
        EXPECT_EQ(tray.menu[i].caption, caption) << items[i].name;
        EXPECT_EQ(tray.menu[i].checkable, items[i].checkable) << items[i].name;
    }
    EXPECT_FALSE(tray.menu[at("mHistory")].enabled) << "no history is kept";
    EXPECT_FALSE(tray.menu[at("mAlwaysonTop")].checked);

    tray.Choose(at("mAlwaysonTop"));
    EXPECT_TRUE(form1->bOnTop);
    EXPECT_TRUE(tray.menu[at("mAlwaysonTop")].checked);
    // click() works although the options window is not shown in this test. The change goes the
    // other way round here, from the options window to the tray.
    options->findChild<QCheckBox*>("AlwaysOnTop")->click();
    EXPECT_FALSE(tray.menu[at("mAlwaysonTop")].checked) << "the options window's change too";

    tray.Choose(at("mHide"));
    EXPECT_FALSE(form1.Window().isVisible());
    EXPECT_EQ(tray.menu[at("mHide")].caption, kShowCaption);
    form1.Window().close();
}

} // namespace
