// The monitor counting traffic on a window that records what it is asked to do, with the
// options window's presenter over controls in memory and the traffic history in a real
// database: the adapter list, the totals in the settings file, the history's bytes.
#include "history/LocalTime.h"
#include "history/fake/FakeRecorderClocks.h"
#include "history/sqlite/HistoryKeeper.h"
#include "history/sqlite/SqliteHistoryStore.h"
#include "monitor/TForm1.h"
#include "monitor/fake/RecordingWindow.h"
#include "options/OptionsWithoutWindow.h"
#include "platform/FileStore.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeTray.h"
#include "platform/fake/RecordingNotifier.h"
#include "settings/ProfileFile.h"
#include "support/TempDir.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace brennix;

namespace {

// What a system gives the history, with the test's clocks and every message kept.
class TestHistorySystem final : public history::IHistorySystem {
public:
    TestHistorySystem(const history::IRecorderClocks& clocks, std::vector<std::string>& said)
        : clocks_(clocks), log_(said) {}
    const history::IRecorderClocks& Clocks() const override { return clocks_; }
    history::ITimeZone& Zone() override { return zone_; }
    history::ILogSink& Log() override { return log_; }
    IDesktopNotifier& Notifier() override { return notifier_; }
    std::string BootId(history::SqliteHistoryStore& /*store*/,
                       const history::RecorderClocks& /*now*/) override {
        return "boot-1";
    }

private:
    class KeptLog final : public history::ILogSink {
    public:
        explicit KeptLog(std::vector<std::string>& said) : said_(said) {}
        void Log(std::string_view message) override { said_.emplace_back(message); }

    private:
        std::vector<std::string>& said_;
    };
    const history::IRecorderClocks& clocks_;
    history::FixedOffsetZone zone_{0};
    KeptLog log_;
    RecordingNotifier notifier_;
};

class MonitorTraffic : public ::testing::Test {
protected:
    void SetUp() override {
        AddInterface(1, "lo", {}).loopback = true;
        AddInterface(2, "eth0", {2, 0, 0, 0, 0, 2});
        AddInterface(3, "eth1", {2, 0, 0, 0, 0, 3});
    }

    void TearDown() override { Stop(); }

    InterfaceRow& AddInterface(std::uint32_t index, const std::string& name,
                               std::array<std::uint8_t, 8> mac) {
        auto& row = table.AddEthernet(index, name);
        row.hardwareAddress = mac;
        return row;
    }

    // Starts the program as it runs: the monitor sampling, the options window made but not
    // shown.
    void Start(const std::string& ini = {}, bool keepHistory = false, std::string path = {}) {
        Stop();
        settingsPath = path.empty() ? dir.file("brennix.ini") : path;
        if (!ini.empty()) {
            ASSERT_TRUE(WriteFileAtomically(settingsPath, ini));
        }
        tray = std::make_unique<FakeTray>();
        window = std::make_unique<RecordingWindow>();
        TPlatform platform{.clock = clock,
                           .screen = screen,
                           .settingsPath = settingsPath,
                           .interfaces = &table,
                           .tray = tray.get(),
                           .keepHistory = keepHistory,
                           .historyClocks = &historyClocks};
        platform.openHistory = [this](const std::string& settings,
                                      const history::IRecorderClocks* clocks)
            -> std::unique_ptr<history::IHistoryKeeper> {
            return history::HistoryKeeper::Open(
                settings, std::make_unique<TestHistorySystem>(historyClocks, historySaid), clocks);
        };
        monitor = std::make_unique<TForm1>(platform, *window);
        monitor->StartSampling();
        options = std::make_unique<TOptionsWithoutWindow>(*monitor);
        window->presenter = options.get();
        window->Options(true);
    }

    void Stop() {
        if (window) {
            window->presenter = nullptr;
        }
        options.reset();
        monitor.reset();
        window.reset();
        tray.reset();
    }

    void Tick(std::uint64_t ms = 1000) {
        clock.Advance(ms);
        ASSERT_TRUE(window->Fire(TimerId::Sampling));
    }

    // Ticks every second for `ms`: a tick long after the last one is not counted.
    void TickFor(std::uint64_t ms) {
        for (std::uint64_t done = 0; done < ms; done += 1000) {
            Tick(1000);
        }
    }

    void ShowOptions() {
        options->Controls().visible = true;
        options->Showing();
        options->Shown();
    }

    void ChooseAdapter(int index) {
        options->Controls().SelectIndex("Adapter", index);
        options->AdapterChange();
    }

    TMemoryControls::Control& Control(std::string_view name) { return options->Controls()[name]; }

    // The settings file's text with its line ends as Linux writes them (Windows ends its
    // lines with CR LF).
    std::string IniText() const {
        std::string text;
        ReadWholeFile(settingsPath, text);
        std::erase(text, '\r');
        return text;
    }

    // "download upload" as the settings file holds them.
    std::string IniTotals() const {
        const ProfileFile file(IniText());
        return file.ReadString("Brennix", "TotalBytesDL", "-") + " " +
               file.ReadString("Brennix", "TotalBytesUL", "-");
    }

    TempDir dir;
    std::string settingsPath;
    FakeClock clock;
    // Tuesday 2026-12-15, 10:00 UTC, when the test clock started.
    history::FakeRecorderClocks historyClocks{clock, 1797328800 - 1000};
    std::vector<std::string> historySaid;
    FakeScreen screen{{1920, 1080}};
    FakeInterfaceTable table;
    std::unique_ptr<FakeTray> tray;
    std::unique_ptr<RecordingWindow> window;
    std::unique_ptr<TForm1> monitor;
    std::unique_ptr<TOptionsWithoutWindow> options;
};

TEST_F(MonitorTraffic, TheOptionsWindowListsTheCatalogueAndSamplingRuns) {
    Start();
    EXPECT_EQ(
        Control("Adapter").entries,
        (std::vector<std::string>{"All Network-Adapters", "eth0 (ethernet)", "eth1 (ethernet)"}));
    EXPECT_EQ(Control("Adapter").selected, 0);
    EXPECT_EQ(Control("lbIPAddress").text, "---");
    EXPECT_EQ(Control("lbMACAddress").text, "---");
    EXPECT_TRUE(window->TimerRunning(TimerId::Sampling));
}

TEST_F(MonitorTraffic, TheStoredAdapterIsSelectedWhenItExists) {
    struct Case {
        const char* stored;
        int selected;
    };
    const Case cases[] = {{"2", 2}, {"3", 0}, {"-1", 0}, {"9999", 0}};
    for (const Case& c : cases) {
        Start(std::string("[Brennix]\nScreenX=10\nAdapter=") + c.stored + "\n");
        EXPECT_EQ(Control("Adapter").selected, c.selected) << c.stored;
        EXPECT_EQ(monitor->AdapterItemIndex, c.selected) << c.stored;
    }
}

// The list keeps the order the system gives; a stored name finds its adapter at a new
// position, and a choice is saved with its name.
TEST_F(MonitorTraffic, TheStoredAdapterIsFoundByItsName) {
    Start("[Brennix]\nScreenX=10\nAdapter=1\nAdapterName=eth1\n");
    EXPECT_EQ(Control("Adapter").selected, 2);
    EXPECT_EQ(monitor->AdapterItemIndex, 2);
    ChooseAdapter(1);
    EXPECT_EQ(monitor->AdapterName, "eth0");
    ChooseAdapter(0);
    EXPECT_EQ(monitor->AdapterName, "") << "all adapters";
    ChooseAdapter(2);
    monitor->config_write();
    EXPECT_NE(IniText().find("\nAdapter=2\nAdapterName=eth1\n"), std::string::npos) << IniText();
}

TEST_F(MonitorTraffic, ChoosingAnAdapterShowsItsAddresses) {
    Start();
    ChooseAdapter(2);
    EXPECT_EQ(monitor->AdapterItemIndex, 2);
    EXPECT_EQ(Control("lbIPAddress").text, "10.0.0.3");
    EXPECT_EQ(Control("lbMACAddress").text, "02:00:00:00:00:03");
    EXPECT_EQ(Control("Adapter").hint, "eth1 (ethernet)\n10.0.0.3\n02:00:00:00:00:03\neth1");
    EXPECT_TRUE(window->TimerRunning(TimerId::Sampling));
}

TEST_F(MonitorTraffic, ReloadAndActivationListNewAdapters) {
    Start();
    AddInterface(4, "wlan0", {2, 0, 0, 0, 0, 4});
    monitor->FormActivate();
    EXPECT_EQ(Control("Adapter").entries.size(), 4u);
    AddInterface(5, "usb0", {2, 0, 0, 0, 0, 5});
    ChooseAdapter(1);
    ASSERT_TRUE(options->ButtonClicked("Button3"));
    ASSERT_EQ(Control("Adapter").entries.size(), 5u);
    EXPECT_EQ(Control("Adapter").entries[4], "usb0 (ethernet)");
    EXPECT_EQ(Control("Adapter").selected, 1) << "the selection stays";
    ASSERT_EQ(monitor->Adapters().Entries.size(), 5u) << "the monitor samples what the list shows";
    EXPECT_EQ(monitor->Adapters().Entries[4]->Name, "usb0");
}

// An adapter that comes up while nobody touches the monitor (an overlay that ignores the
// mouse is never activated) is listed and counted from the tick that saw it.
TEST_F(MonitorTraffic, ATickListsAndCountsAnAdapterThatCameUp) {
    Start();
    Tick();
    Tick();
    ASSERT_EQ(Control("Adapter").entries.size(), 3u);
    AddInterface(4, "usb0", {2, 0, 0, 0, 0, 4}).received = 70000; // before it was seen
    Tick();
    ASSERT_EQ(Control("Adapter").entries.size(), 4u) << "the list shows it without a reload";
    EXPECT_EQ(Control("Adapter").entries[3], "usb0 (ethernet)");
    ASSERT_EQ(monitor->Adapters().Entries.size(), 4u);
    table.Row(4).received += 3000;
    table.Row(4).sent += 30;
    Tick();
    EXPECT_EQ(monitor->Adapters().Entries[0]->SArr[static_cast<std::size_t>(monitor->SpeedCounter)],
              (TIfSpeed{3000, 30}));
    window->Close();
    EXPECT_EQ(IniTotals(), "3000 30");
}

TEST_F(MonitorTraffic, TicksFillTheHistoriesAndThePanelsWhileTheOptionsWindowIsShown) {
    Start();
    table.Row(2).received = 5000;
    Tick();
    EXPECT_EQ(monitor->SpeedCounter, 0);
    EXPECT_EQ(Control("lbSession").caption, "MonitoredSession:") << "no panels on the first sample";

    table.Row(2).received += 1048576;
    table.Row(3).sent += 2048;
    table.Row(1).received += 999999; // loopback
    Tick();
    EXPECT_EQ(monitor->SpeedCounter, 1);
    auto& entries = monitor->Adapters().Entries;
    EXPECT_EQ(entries[0]->SArr[1], (TIfSpeed{1048576, 2048}));
    EXPECT_EQ(entries[1]->SArr[1], (TIfSpeed{1048576, 0}));
    EXPECT_EQ(Control("lbSession").caption, "MonitoredSession:")
        << "hidden: panels keep their text";

    ShowOptions();
    table.Row(2).received += 1024;
    Tick();
    EXPECT_EQ(Control("lbWindowsSession").caption, "Windows Session:  4.9 kB down - 0.0 kB up ");
    EXPECT_EQ(Control("lbSession").caption, "Monitored Session:  1.00 MB down - 2.0 kB up ");
    EXPECT_EQ(Control("lbTotal").caption, "Total Monitored:  1.00 MB down - 2.0 kB up ");
}

TEST_F(MonitorTraffic, ClearRestartsTheSessionAndTheStoredTotalsKeepEveryByte) {
    Start("[Brennix]\nScreenX=10\nTotalBytesDL=1000\nTotalBytesUL=10\n");
    ShowOptions();
    Tick();
    table.Row(2).received += 5000;
    table.Row(2).sent += 50;
    Tick();
    ASSERT_TRUE(options->ButtonClicked("Button10"));
    EXPECT_EQ(monitor->WSessDLCurr, 0u);
    EXPECT_EQ(Control("lbSession").caption, "Monitored Session:  0.0 kB down - 0.0 kB up ");
    EXPECT_EQ(Control("lbTotal").caption, "Total Monitored:  5.9 kB down - 0.1 kB up ");
    table.Row(2).received += 3000;
    Tick();
    monitor->config_write();
    EXPECT_NE(IniText().find("TotalBytesDL=9000"), std::string::npos) << IniText();
    EXPECT_NE(IniText().find("TotalBytesUL=60"), std::string::npos) << IniText();
}

// Whatever ends the program, at most a minute of counting is missing from the file: the
// totals are written once a minute while they change, and not while they stand still.
TEST_F(MonitorTraffic, TheTotalsReachTheFileOnceAMinuteWhileTheyChange) {
    Start("[Brennix]\nScreenX=10\nTotalBytesDL=1000\nTotalBytesUL=10\n");
    monitor->SetOuterBounds({-40, 50, 160, 67});
    Tick();
    table.Row(2).received += 5000;
    table.Row(3).sent += 50;
    TickFor(58'000);
    EXPECT_EQ(IniTotals(), "1000 10") << "not before a minute has passed";
    Tick(); // 60 s after the start
    EXPECT_EQ(IniTotals(), "6000 60");
    EXPECT_NE(IniText().find("ScreenX=0\n"), std::string::npos)
        << "bounds as the close writes them";
    EXPECT_EQ(monitor->OuterBounds().left, -40) << "the window stays where the user put it";

    table.Row(2).received += 700;
    TickFor(30'000);
    EXPECT_EQ(IniTotals(), "6000 60") << "half a minute after the last write";
    TickFor(30'000);
    EXPECT_EQ(IniTotals(), "6700 60");

    // Totals that stand still are not written again, however long.
    std::filesystem::remove(settingsPath);
    TickFor(300'000);
    EXPECT_FALSE(std::filesystem::exists(settingsPath));
}

// With a history the totals are written together with its commit, which comes at once when
// an adapter goes down.
TEST_F(MonitorTraffic, TheTotalsAreWrittenWithTheHistorysCommit) {
    Start("[Brennix]\nScreenX=10\nTotalBytesDL=1000\nTotalBytesUL=10\n", true);
    ASSERT_TRUE(monitor->KeepsHistory()) << ::testing::PrintToString(historySaid);
    Tick();
    Tick();
    table.Row(2).received += 5000;
    Tick();
    EXPECT_EQ(IniTotals(), "1000 10");
    table.Row(3).connected = false;
    Tick();
    EXPECT_EQ(IniTotals(), "6000 10") << "with the commit, well before a minute";
}

// A write that fails (full disk, read-only folder) is said once, on standard error and
// beside the tray icon, and tried again at the next save; a failure after a write that
// worked is said again.
TEST_F(MonitorTraffic, AFailedWriteIsSaidOnceAndTriedAgain) {
    // A file where the settings folder should be refuses the write, even to root.
    const std::string blocked = dir.file("config");
    const std::string ini = blocked + "/brennix.ini";
    const auto block = [&] {
        std::filesystem::remove_all(blocked);
        ASSERT_TRUE(WriteFileAtomically(blocked, "not a folder"));
    };
    block();
    Start({}, false, ini);
    Tick();
    const auto minuteOfTraffic = [&] {
        table.Row(2).received += 1000;
        TickFor(60'000);
    };

    testing::internal::CaptureStderr();
    minuteOfTraffic();
    minuteOfTraffic();
    ShowOptions();
    options->Controls().HideWindow(); // the options window hiding writes the file too
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string start = "brennix: could not save the settings and byte totals to " + ini;
    const std::string end = "; tried again at the next save\n";
    EXPECT_EQ(said.rfind(start, 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;
    EXPECT_TRUE(said.ends_with(end)) << said;
#ifndef _WIN32
    const std::string line = start + ": " + std::strerror(ENOTDIR) + end;
    EXPECT_EQ(said, line);
#endif
    ASSERT_EQ(tray->messages.size(), 1u);
    EXPECT_EQ(tray->messages[0],
              "Brennix: Could not" +
                  said.substr(std::string("brennix: could not").size(),
                              said.size() - 1 - std::string("brennix: could not").size()));

    std::filesystem::remove(blocked); // the folder is there again
    std::filesystem::create_directory(blocked);
    testing::internal::CaptureStderr();
    minuteOfTraffic();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::string text;
    ASSERT_TRUE(ReadWholeFile(ini, text)) << "tried again a minute later";
    EXPECT_EQ(ProfileFile(text).ReadString("Brennix", "TotalBytesDL", ""), "3000");

    block();
    testing::internal::CaptureStderr();
    minuteOfTraffic();
    window->Close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), said) << "said again, once";
    EXPECT_EQ(tray->messages.size(), 2u);
}

// When the toolkit ends the program without closing (its display is gone), the totals are
// written into the file as it is, if they changed.
TEST_F(MonitorTraffic, AtExitTheTotalsAloneAreWritten) {
    Start("; kept\n[Brennix]\nScreenX=10\nColorBG=junk\nTotalBytesDL=1000\n");
    monitor->SaveTotalsAtExit();
    EXPECT_EQ(IniText(), "; kept\n[Brennix]\nScreenX=10\nColorBG=junk\nTotalBytesDL=1000\n")
        << "unchanged totals: nothing written";
    Tick();
    table.Row(2).received += 5000;
    Tick();
    monitor->SaveTotalsAtExit();
    EXPECT_EQ(IniText(), "; kept\n[Brennix]\nScreenX=10\nColorBG=junk\nTotalBytesDL=6000\n"
                         "TotalBytesUL=0\n");
}

TEST_F(MonitorTraffic, SmoothPeaksChangesTheShownHistoryAndRedraws) {
    Start();
    Tick();
    const std::uint64_t values[] = {10, 20, 1000, 30, 40};
    for (const auto v : values) {
        table.Row(2).received += v;
        Tick();
    }
    auto& entries = monitor->Adapters().Entries;
    ASSERT_EQ(entries[0]->SArr[3].DLSpeed, 1000u);
    monitor->CurrentIfObj = entries[0].get();
    monitor->MaxAll = 0;
    monitor->mPeakClick();
    EXPECT_EQ(entries[0]->SArr[3].DLSpeed, 1000u) << "an empty picture is left alone";
    monitor->MaxAll = 1000;
    const int paints = window->paints;
    monitor->mPeakClick();
    EXPECT_EQ(entries[0]->SArr[3].DLSpeed, 350u);
    EXPECT_EQ(entries[1]->SArr[3].DLSpeed, 350u) << "all adapters selected: every entry";
    EXPECT_GT(window->paints, paints);
}

// The history beside the settings file gets each adapter's bytes of the ticks, written when
// the monitor closes (well before its first minute); container links only when chosen.
TEST_F(MonitorTraffic, TheHistoryKeepsTheTicksBytesWhenTheMonitorCloses) {
    AddInterface(4, "veth7", {2, 0, 0, 0, 0, 4}).kind = "veth";
    AddInterface(5, "docker0", {2, 0, 0, 0, 0, 5}).kind = "bridge";
    Start("[Brennix]\nAdapter=4\n", true);
    ASSERT_EQ(Control("Adapter").entries.at(4), "docker0 (ethernet)");
    Tick(); // dropped: the first tick after a long pause measures nothing
    Tick(); // the first readings
    for (int i = 0; i < 3; ++i) {
        for (const std::uint32_t index : {2u, 3u, 4u, 5u}) {
            table.Row(index).received += 1000 * index;
            table.Row(index).sent += 10 * index;
        }
        Tick();
    }
    window->Close();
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
TEST_F(MonitorTraffic, TheTrayTipCarriesTheDataLimit) {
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
        Start(c.ini, true);
        Tick();
        Tick();
        monitor->UpdateTrayIcon();
        ASSERT_EQ(tray->tip.substr(0, monitor->TrayTip.size()), monitor->TrayTip);
        const std::string quota = tray->tip.substr(monitor->TrayTip.size());
        if (*c.expected == 0) {
            EXPECT_EQ(quota, "") << "no limit on eth0";
        } else {
            EXPECT_EQ(quota.substr(0, std::string(c.expected).size()), c.expected)
                << c.ini << quota;
        }
        window->Close();
    }
}

TEST_F(MonitorTraffic, WithoutADatabaseTheMonitorRunsAndSaysSoOnce) {
    std::filesystem::create_directory(dir.file("brennix-history.sqlite"));
    Start({}, true);
    Tick();
    table.Row(2).received += 500;
    Tick();
    window->Close();
    ASSERT_EQ(historySaid.size(), 1u) << ::testing::PrintToString(historySaid);
    EXPECT_NE(historySaid[0].find("no traffic history is kept"), std::string::npos)
        << historySaid[0];
    EXPECT_FALSE(monitor->KeepsHistory());
    EXPECT_GT(monitor->WSessDLCurr, 0u) << "sampling went on";
}

} // namespace
