// The monitor window and the options window wired to a fake interface table: catalogue
// start-up, the adapter controls, the tick and the total panels.
#include "app/QtMonitorWindow.h"
#include "app/StartedProgram.h"
#include "history/fake/FakeRecorderClocks.h"
#include "history/sqlite/SqliteHistoryStore.h"
#include "monitor/TForm1.h"
#include "options/qt/TFormOptions.h"
#include "platform/FileStore.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeTray.h"
#include "settings/ProfileFile.h"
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
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace brennix;

namespace {

class TrafficWiring : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        AddInterface(1, "lo", {}).loopback = true;
        AddInterface(2, "eth0", {2, 0, 0, 0, 0, 2});
        AddInterface(3, "eth1", {2, 0, 0, 0, 0, 3});
    }

    InterfaceRow& AddInterface(std::uint32_t index, const std::string& name,
                               std::array<std::uint8_t, 8> mac) {
        auto& row = table.AddEthernet(index, name);
        row.hardwareAddress = mac;
        return row;
    }

    void Start(const std::string& ini = {}, bool keepHistory = false, ITray* tray = nullptr) {
        if (!ini.empty()) {
            std::ofstream(dir.file("brennix.ini")) << ini;
        }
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
        clock.Advance(ms);
        form1->Timer1Timer();
    }

    // Ticks every second for `ms`: a tick long after the last one is not counted.
    void TickFor(std::uint64_t ms) {
        for (std::uint64_t done = 0; done < ms; done += 1000) {
            Tick(1000);
        }
    }

    // The program's own lines on standard error; the toolkit's warnings are left out.
    static std::string Said(const std::string& stderrText) {
        std::string said;
        std::size_t at = 0;
        while (at < stderrText.size()) {
            const std::size_t end = stderrText.find('\n', at);
            const std::string line = stderrText.substr(at, end - at);
            if (line.starts_with("brennix:")) {
                said += line + "\n";
            }
            at = end == std::string::npos ? stderrText.size() : end + 1;
        }
        return said;
    }

    std::string IniText() const {
        std::string text;
        ReadWholeFile(dir.file("brennix.ini"), text);
        return text;
    }

    // "download upload" as the settings file holds them.
    std::string IniTotals() const {
        const ProfileFile file(IniText());
        return file.ReadString("Brennix", "TotalBytesDL", "-") + " " +
               file.ReadString("Brennix", "TotalBytesUL", "-");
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
    QApplication::processEvents();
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
    EXPECT_EQ(options->Button10->parentWidget(), options->lbSession);
    EXPECT_TRUE(options->lbSession->rect().contains(options->Button10->geometry()));
    EXPECT_LT(options->Button10->x(), options->lbSession->width() / 4);
    EXPECT_EQ(options->Button10->text(), "clear");
}

TEST_F(TrafficWiring, TheStoredAdapterIsSelectedWhenItExists) {
    struct Case {
        const char* stored;
        int selected;
    };
    const Case cases[] = {{"2", 2}, {"3", 0}, {"-1", 0}, {"9999", 0}};
    for (const Case& c : cases) {
        TearDown();
        Start(std::string("[Brennix]\nScreenX=10\nAdapter=") + c.stored + "\n");
        EXPECT_EQ(options->Adapter->currentIndex(), c.selected) << c.stored;
        EXPECT_EQ(form1->AdapterItemIndex, c.selected) << c.stored;
    }
}

// The list keeps the order the system gives; a stored name finds its adapter at a new
// position, and a choice is saved with its name.
TEST_F(TrafficWiring, TheStoredAdapterIsFoundByItsName) {
    Start("[Brennix]\nScreenX=10\nAdapter=1\nAdapterName=eth1\n");
    EXPECT_EQ(options->Adapter->currentText(), "eth1 (ethernet)");
    EXPECT_EQ(form1->AdapterItemIndex, 2);
    options->Adapter->setCurrentIndex(1);
    options->Presenter().AdapterChange();
    EXPECT_EQ(form1->AdapterName, "eth0");
    options->Adapter->setCurrentIndex(0);
    options->Presenter().AdapterChange();
    EXPECT_EQ(form1->AdapterName, "") << "all adapters";
    options->Adapter->setCurrentIndex(2);
    options->Presenter().AdapterChange();
    form1->config_write();
    std::ifstream in(dir.file("brennix.ini"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nAdapter=2\nAdapterName=eth1\n"), std::string::npos) << text;
}

TEST_F(TrafficWiring, ChoosingAnAdapterShowsItsAddresses) {
    Start();
    options->Adapter->setCurrentIndex(2);
    options->Presenter().AdapterChange();
    EXPECT_EQ(form1->AdapterItemIndex, 2);
    EXPECT_EQ(options->lbIPAddress->text(), "10.0.0.3");
    EXPECT_EQ(options->lbMACAddress->text(), "02:00:00:00:00:03");
    EXPECT_EQ(options->Adapter->toolTip(), "eth1 (ethernet)\n10.0.0.3\n02:00:00:00:00:03\neth1");
    EXPECT_TRUE(form1->Timer1.IsActive());
}

TEST_F(TrafficWiring, ReloadAndActivationListNewAdapters) {
    Start();
    AddInterface(4, "wlan0", {2, 0, 0, 0, 0, 4});
    form1->FormActivate();
    EXPECT_EQ(options->Adapter->count(), 4);
    AddInterface(5, "usb0", {2, 0, 0, 0, 0, 5});
    options->Adapter->setCurrentIndex(1);
    options->Presenter().AdapterChange();
    QTest::mouseClick(options->Button3, Qt::LeftButton);
    EXPECT_EQ(options->Adapter->count(), 5);
    EXPECT_EQ(options->Adapter->itemText(4), "usb0 (ethernet)");
    EXPECT_EQ(options->Adapter->currentIndex(), 1) << "the selection stays";
    ASSERT_EQ(form1->Adapters().Entries.size(), 5u) << "the monitor samples what the list shows";
    EXPECT_EQ(form1->Adapters().Entries[4]->Name, "usb0");
}

// An adapter that comes up while nobody touches the monitor (an overlay that ignores the
// mouse is never activated) is listed and counted from the tick that saw it.
TEST_F(TrafficWiring, ATickListsAndCountsAnAdapterThatCameUp) {
    Start();
    Tick();
    Tick();
    ASSERT_EQ(options->Adapter->count(), 3);
    AddInterface(4, "usb0", {2, 0, 0, 0, 0, 4}).received = 70000; // before it was seen
    Tick();
    EXPECT_EQ(options->Adapter->count(), 4) << "the list shows it without a reload";
    EXPECT_EQ(options->Adapter->itemText(3), "usb0 (ethernet)");
    ASSERT_EQ(form1->Adapters().Entries.size(), 4u);
    table.Row(4).received += 3000;
    table.Row(4).sent += 30;
    Tick();
    EXPECT_EQ(form1->Adapters().Entries[0]->SArr[static_cast<std::size_t>(form1->SpeedCounter)],
              (TIfSpeed{3000, 30}));
    form1.Window().close();
    EXPECT_EQ(IniTotals(), "3000 30");
}

TEST_F(TrafficWiring, TicksFillTheHistoriesAndThePanelsWhileTheOptionsWindowIsShown) {
    Start();
    table.Row(2).received = 5000;
    Tick();
    EXPECT_EQ(form1->SpeedCounter, 0);
    EXPECT_EQ(options->lbSession->text(), "MonitoredSession:") << "no panels on the first sample";

    table.Row(2).received += 1048576;
    table.Row(3).sent += 2048;
    table.Row(1).received += 999999; // loopback
    Tick();
    EXPECT_EQ(form1->SpeedCounter, 1);
    auto& entries = form1->Adapters().Entries;
    EXPECT_EQ(entries[0]->SArr[1], (TIfSpeed{1048576, 2048}));
    EXPECT_EQ(entries[1]->SArr[1], (TIfSpeed{1048576, 0}));
    EXPECT_EQ(options->lbSession->text(), "MonitoredSession:") << "hidden: panels keep their text";

    options->show();
    table.Row(2).received += 1024;
    Tick();
    EXPECT_EQ(options->lbWindowsSession->text(), "Windows Session:  4.9 kB down - 0.0 kB up ");
    EXPECT_EQ(options->lbSession->text(), "Monitored Session:  1.00 MB down - 2.0 kB up ");
    EXPECT_EQ(options->lbTotal->text(), "Total Monitored:  1.00 MB down - 2.0 kB up ");
}

TEST_F(TrafficWiring, ClearRestartsTheSessionAndTheStoredTotalsKeepEveryByte) {
    Start("[Brennix]\nScreenX=10\nTotalBytesDL=1000\nTotalBytesUL=10\n");
    options->show();
    Tick();
    table.Row(2).received += 5000;
    table.Row(2).sent += 50;
    Tick();
    QTest::mouseClick(options->Button10, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form1->WSessDLCurr, 0u);
    EXPECT_EQ(options->lbSession->text(), "Monitored Session:  0.0 kB down - 0.0 kB up ");
    EXPECT_EQ(options->lbTotal->text(), "Total Monitored:  5.9 kB down - 0.1 kB up ");
    table.Row(2).received += 3000;
    Tick();
    form1->config_write();
    std::ifstream file(dir.file("brennix.ini"));
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(text.find("TotalBytesDL=9000"), std::string::npos) << text;
    EXPECT_NE(text.find("TotalBytesUL=60"), std::string::npos) << text;
}

// Whatever ends the program, at most a minute of counting is missing from the file: the
// totals are written once a minute while they change, and not while they stand still.
TEST_F(TrafficWiring, TheTotalsReachTheFileOnceAMinuteWhileTheyChange) {
    Start("[Brennix]\nScreenX=10\nTotalBytesDL=1000\nTotalBytesUL=10\n");
    form1->SetOuterBounds({-40, 50, 160, 67});
    Tick();
    table.Row(2).received += 5000;
    table.Row(3).sent += 50;
    TickFor(58'000);
    EXPECT_EQ(IniTotals(), "1000 10") << "not before a minute has passed";
    Tick(); // 60 s after the start
    EXPECT_EQ(IniTotals(), "6000 60");
    EXPECT_NE(IniText().find("ScreenX=0\n"), std::string::npos)
        << "bounds as the close writes them";
    EXPECT_EQ(form1->OuterBounds().left, -40) << "the window stays where the user put it";

    table.Row(2).received += 700;
    TickFor(30'000);
    EXPECT_EQ(IniTotals(), "6000 60") << "half a minute after the last write";
    TickFor(30'000);
    EXPECT_EQ(IniTotals(), "6700 60");

    // Totals that stand still are not written again, however long.
    std::filesystem::remove(dir.file("brennix.ini"));
    TickFor(300'000);
    EXPECT_FALSE(std::filesystem::exists(dir.file("brennix.ini")));
}

// With a history the totals are written together with its commit, which comes at once when
// an adapter goes down.
TEST_F(TrafficWiring, TheTotalsAreWrittenWithTheHistorysCommit) {
    Start("[Brennix]\nScreenX=10\nTotalBytesDL=1000\nTotalBytesUL=10\n", true);
    Tick();
    Tick();
    table.Row(2).received += 5000;
    std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the history's boot clock
    Tick();
    EXPECT_EQ(IniTotals(), "1000 10");
    table.Row(3).connected = false;
    Tick();
    EXPECT_EQ(IniTotals(), "6000 10") << "with the commit, well before a minute";
}

// A write that fails (full disk, read-only folder) is said once, on standard error and
// beside the tray icon, and tried again at the next save; a failure after a write that
// worked is said again.
TEST_F(TrafficWiring, AFailedWriteIsSaidOnceAndTriedAgain) {
    // A file where the settings folder should be refuses the write, even to root.
    const std::string blocked = dir.file("config");
    const std::string ini = blocked + "/brennix.ini";
    const auto block = [&] {
        std::filesystem::remove_all(blocked);
        std::ofstream(blocked) << "not a folder";
    };
    block();
    FakeTray tray;
    form1 = StartedProgram(TPlatform{.clock = clock,
                                     .screen = screen,
                                     .settingsPath = ini,
                                     .interfaces = &table,
                                     .tray = &tray});
    options = form1.Options();
    Tick();
    const auto minuteOfTraffic = [&] {
        table.Row(2).received += 1000;
        TickFor(60'000);
    };

    testing::internal::CaptureStderr();
    minuteOfTraffic();
    minuteOfTraffic();
    options->show();
    options->hide(); // the options window hiding writes the file too
    const std::string said = Said(testing::internal::GetCapturedStderr());
    const std::string line = "brennix: could not save the settings and byte totals to " + ini +
                             ": " + std::strerror(ENOTDIR) + "; tried again at the next save\n";
    EXPECT_EQ(said, line) << "said once";
    ASSERT_EQ(tray.messages.size(), 1u);
    EXPECT_EQ(tray.messages[0], "Brennix: Could not save the settings and byte totals to " + ini +
                                    ": " + std::strerror(ENOTDIR) +
                                    "; tried again at the next save");

    std::filesystem::remove(blocked); // the folder is there again
    std::filesystem::create_directory(blocked);
    testing::internal::CaptureStderr();
    minuteOfTraffic();
    EXPECT_EQ(Said(testing::internal::GetCapturedStderr()), "");
    std::string text;
    ASSERT_TRUE(ReadWholeFile(ini, text)) << "tried again a minute later";
    EXPECT_EQ(ProfileFile(text).ReadString("Brennix", "TotalBytesDL", ""), "3000");

    block();
    testing::internal::CaptureStderr();
    minuteOfTraffic();
    form1.Window().close();
    EXPECT_EQ(Said(testing::internal::GetCapturedStderr()), line) << "said again, once";
    EXPECT_EQ(tray.messages.size(), 2u);
}

// When the toolkit ends the program without closing (its display is gone), the totals are
// written into the file as it is, if they changed.
TEST_F(TrafficWiring, AtExitTheTotalsAloneAreWritten) {
    Start("; kept\n[Brennix]\nScreenX=10\nColorBG=junk\nTotalBytesDL=1000\n");
    form1->SaveTotalsAtExit();
    EXPECT_EQ(IniText(), "; kept\n[Brennix]\nScreenX=10\nColorBG=junk\nTotalBytesDL=1000\n")
        << "unchanged totals: nothing written";
    Tick();
    table.Row(2).received += 5000;
    Tick();
    form1->SaveTotalsAtExit();
    EXPECT_EQ(IniText(), "; kept\n[Brennix]\nScreenX=10\nColorBG=junk\nTotalBytesDL=6000\n"
                         "TotalBytesUL=0\n");
}

TEST_F(TrafficWiring, SmoothPeaksChangesTheShownHistoryAndRedraws) {
    Start();
    Tick();
    const std::uint64_t values[] = {10, 20, 1000, 30, 40};
    for (const auto v : values) {
        table.Row(2).received += v;
        Tick();
    }
    auto& entries = form1->Adapters().Entries;
    ASSERT_EQ(entries[0]->SArr[3].DLSpeed, 1000u);
    form1->CurrentIfObj = entries[0].get();
    form1->MaxAll = 0;
    form1->mPeakClick();
    EXPECT_EQ(entries[0]->SArr[3].DLSpeed, 1000u) << "an empty picture is left alone";
    form1->MaxAll = 1000;
    form1->mPeakClick();
    EXPECT_EQ(entries[0]->SArr[3].DLSpeed, 350u);
    EXPECT_EQ(entries[1]->SArr[3].DLSpeed, 350u) << "all adapters selected: every entry";
}

// The history beside the settings file gets each adapter's bytes of the ticks, written when
// the monitor closes (well before its first minute); container links only when chosen.
TEST_F(TrafficWiring, TheHistoryKeepsTheTicksBytesWhenTheMonitorCloses) {
    AddInterface(4, "veth7", {2, 0, 0, 0, 0, 4}).kind = "veth";
    AddInterface(5, "docker0", {2, 0, 0, 0, 0, 5}).kind = "bridge";
    Start("[Brennix]\nAdapter=4\n", true);
    ASSERT_EQ(options->Adapter->itemText(4), "docker0 (ethernet)");
    Tick(); // dropped: the first tick after a long pause measures nothing
    Tick(); // the first readings
    for (int i = 0; i < 3; ++i) {
        for (const std::uint32_t index : {2u, 3u, 4u, 5u}) {
            table.Row(index).received += 1000 * index;
            table.Row(index).sent += 10 * index;
        }
        Tick();
    }
    form1.Window().close();
    history::SqliteHistoryStore store(dir.file("brennix-history.sqlite"),
                                      {history::SqliteHistoryStore::Mode::ReadOnly, 1000, {}});
    ASSERT_TRUE(store.Open()) << store.Problem();
    std::string adapters;
    for (const auto& adapter : store.Adapters()) {
        adapters += adapter.key + " ";
    }
    EXPECT_EQ(adapters, "docker0 eth0 eth1 ");
    const auto days = store.Days("eth1", {1970, 1, 1}, {9999, 12, 31});
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].bytes, (history::ByteCounts{9000, 90}));
    EXPECT_EQ(store.Adapters()[0].mac, "02:00:00:00:00:05");
}

// A data limit set in the history shows in the tray tip under the rates: the chosen
// adapter's line, or every limited adapter's, named, when all adapters are shown.
TEST_F(TrafficWiring, TheTrayTipCarriesTheDataLimit) {
    {
        history::SqliteHistoryStore store(dir.file("brennix-history.sqlite"));
        ASSERT_TRUE(store.Open()) << store.Problem();
        store.SetQuota("eth1",
                       history::QuotaSetting{100'000'000'000, history::QuotaDirection::Total, 1});
    }
    struct Case {
        const char* ini;
        const char* expected;
    };
    // The stored limit is a byte count: 100 × 10^9 bytes read as 93.13 GB.
    const Case cases[] = {{"[Brennix]\nAdapter=0\n", "\r\neth1: 0.0 kB / 93.13 GB · "},
                          {"[Brennix]\nAdapter=2\n", "\r\n0.0 kB / 93.13 GB · "},
                          {"[Brennix]\nAdapter=1\n", ""}};
    for (const Case& c : cases) {
        FakeTray tray;
        Start(c.ini, true, &tray);
        Tick();
        Tick();
        form1->UpdateTrayIcon();
        ASSERT_EQ(tray.tip.substr(0, form1->TrayTip.size()), form1->TrayTip);
        const std::string quota = tray.tip.substr(form1->TrayTip.size());
        if (*c.expected == 0) {
            EXPECT_EQ(quota, "") << "no limit on eth0";
        } else {
            EXPECT_EQ(quota.substr(0, std::string(c.expected).size()), c.expected)
                << c.ini << quota;
        }
        form1.Window().close();
        options = nullptr;
        form1.reset();
    }
}

// The history window is reached from the context menu and from the options window; where
// no history is kept the menu item is greyed and the options window has no button for it.
TEST_F(TrafficWiring, TheHistoryWindowIsReachedFromTheMenuAndTheOptionsWindow) {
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
    form1->MenuCommandChosen(MenuCommand::ShowHistory);
    EXPECT_EQ(historyWindow(), nullptr);
    form1.Window().close();

    Start({}, true);
    item = form1.Window().displaypopup->findChild<QAction*>("mHistory");
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    QWidget* shown = historyWindow();
    ASSERT_NE(shown, nullptr);
    shown->hide();
    EXPECT_EQ(historyWindow(), nullptr);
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
    const auto at = [&items](std::string_view name) {
        std::size_t i = 0;
        while (i < items.size() && items[i].name != name) {
            ++i;
        }
        return i;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view caption = i == at("mHide") ? kHideCaption : items[i].caption;
        EXPECT_EQ(tray.menu[i].caption, caption) << items[i].name;
        EXPECT_EQ(tray.menu[i].checkable, items[i].checkable) << items[i].name;
    }
    EXPECT_FALSE(tray.menu[at("mHistory")].enabled) << "no history is kept";
    EXPECT_FALSE(tray.menu[at("mAlwaysonTop")].checked);

    tray.Choose(at("mAlwaysonTop"));
    EXPECT_TRUE(form1->bOnTop);
    EXPECT_TRUE(tray.menu[at("mAlwaysonTop")].checked);
    options->findChild<QCheckBox*>("AlwaysOnTop")->click();
    EXPECT_FALSE(tray.menu[at("mAlwaysonTop")].checked) << "the options window's change too";

    tray.Choose(at("mHide"));
    EXPECT_FALSE(form1.Window().isVisible());
    EXPECT_EQ(tray.menu[at("mHide")].caption, kShowCaption);
    form1.Window().close();
}

TEST_F(TrafficWiring, WithoutADatabaseTheMonitorRunsAndSaysSoOnce) {
    std::filesystem::create_directory(dir.file("brennix-history.sqlite"));
    testing::internal::CaptureStderr();
    Start({}, true);
    Tick();
    table.Row(2).received += 500;
    Tick();
    form1.Window().close();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no traffic history is kept"), std::string::npos) << said;
    EXPECT_EQ(said.find("no traffic history is kept"), said.rfind("no traffic history is kept"));
    EXPECT_GT(form1->WSessDLCurr, 0u) << "sampling went on";
}

} // namespace
