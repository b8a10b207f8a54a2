// The monitor driven as a shell drives it, on a window that records what it is asked to do:
// no toolkit, no window system.
#include "graph/ColorConvert.h"
#include "history/LocalTime.h"
#include "history/fake/MemoryHistorySource.h"
#include "monitor/TForm1.h"
#include "monitor/fake/RecordingWindow.h"
#include "options/OptionsWithoutWindow.h"
#include "platform/FileStore.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeTray.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsFile.h"
#include "support/TempDir.h"
#include "window/MenuModel.h"
#include "window/VirtualKeys.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace brennix;

namespace {

constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkMenu = 0x12; // Alt

class Monitor : public ::testing::Test {
protected:
    // The loopback row is there to be left out: the adapter list is expected to hold just the
    // entry for all adapters and eth0. Row 2 is the one whose counter Tick raises.
    void SetUp() override {
        auto& lo = table.Row(1);
        lo.name = "lo";
        lo.loopback = true;
        lo.connected = true;
        table.AddEthernet(2, "eth0");
    }

    // Starts the monitor as the program does: made on its window, then sampling.
    void
    Start(const std::string& settings = "ScreenX=100\nScreenY=100\nScreenW=160\nScreenH=67\n") {
        ASSERT_TRUE(WriteFileAtomically(ini(), "[Brennix]\n" + settings));
        monitor = std::make_unique<TForm1>(TPlatform{.clock = clock,
                                                     .screen = screen,
                                                     .settingsPath = ini(),
                                                     .interfaces = &table,
                                                     .tray = &tray},
                                           window);
        monitor->StartSampling();
    }

    // One sampling tick a second later, with `bytes` more received on eth0.
    void Tick(std::uint64_t bytes = 0) {
        // The counter is raised before the timer fires, so this tick already sees the bytes. The
        // clock moves one whole second, which makes the bytes of a tick equal to its speed per
        // second.
        table.Row(2).received += bytes;
        clock.Advance(1000);
        ASSERT_TRUE(window.Fire(TimerId::Sampling));
    }

    std::string ini() const { return dir.file("brennix.ini"); }
    // Reads the file afresh on each call, so the text is what is on disk at that moment.
    std::string IniText() const {
        std::string text;
        ReadWholeFile(ini(), text);
        return text;
    }

    TempDir dir;
    FakeClock clock;
    FakeScreen screen{{1920, 1080}};
    FakeInterfaceTable table;
    FakeTray tray;
    RecordingWindow window;
    // Declared last so that it is destroyed first, while the table, the tray and the window it was
    // handed still exist.
    std::unique_ptr<TForm1> monitor;
};

TEST_F(Monitor, IsShownOnItsWindowAndSamplesOnlyOnceStarted) {
    ASSERT_TRUE(WriteFileAtomically(ini(), "[Brennix]\nScreenX=100\nScreenY=100\n"
                                           "ScreenW=160\nScreenH=67\nUpdateInterval=500\n"));
    TForm1 alone(TPlatform{.clock = clock,
                           .screen = screen,
                           .settingsPath = ini(),
                           .interfaces = &table,
                           .tray = &tray},
                 window);
    EXPECT_EQ(window.Monitor(), &alone);
    EXPECT_EQ(window.title, "--- Brennix v1.5 --- 9. may 2017 ---");
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.bounds, (WindowBounds{100, 100, 160, 67}));
    EXPECT_EQ(alone.Display.Width(), 160);
    EXPECT_TRUE(alone.bdrawn) << "the first picture is drawn before the window is shown";
    EXPECT_EQ(window.menu.size(), MenuItems().size());
    EXPECT_TRUE(tray.shown);
    EXPECT_FALSE(window.TimerRunning(TimerId::Sampling));
    EXPECT_FALSE(window.optionsMade) << "the options window is made when first needed";

    alone.StartSampling();
    EXPECT_EQ(window.TimerInterval(TimerId::Sampling), 500);
    EXPECT_EQ(alone.Adapters().Entries.size(), 2u) << "all adapters and eth0";
    EXPECT_FALSE(window.optionsMade);
}

TEST_F(Monitor, ATickCountsTheTrafficAndShowsIt) {
    Start();
    Tick(); // the first tick takes the counters as they are
    // Both counts are taken after the first tick, so what the start and that tick painted cannot
    // satisfy the comparisons below.
    const int paints = window.paints;
    const int trayUpdates = tray.updates;
    Tick(5000);
    Tick(3000);
    // The first tick only sets the baseline, so three ticks give 5000 + 3000 = 8000 bytes and a
    // SpeedCounter of 2. Entry 2 of SArr is then the latest sample, with the 3000 bytes of the
    // last second.
    EXPECT_EQ(monitor->WSessDLCurr, 8000u);
    EXPECT_EQ(monitor->SpeedCounter, 2);
    EXPECT_EQ(monitor->CurrentIfObj->SArr[2].DLSpeed, 3000u);
    EXPECT_GT(window.paints, paints) << "each complete frame asks the window to paint";
    EXPECT_GT(tray.updates, trayUpdates);
}

// A chord closes the monitor by what was held while its letter was down, however the
// releases are ordered.
TEST_F(Monitor, KeyChordsThatCloseAndThoseThatDoNot) {
    struct Key {
        bool press;
        int key;
        unsigned modifiers; // as the event reports them
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool closes;
    };
    const Case cases[] = {
        {"Alt+X", {{true, kVkMenu, kAlt}, {true, 'X', kAlt}, {false, 'X', kAlt}}, true},
        {"Ctrl released before X",
         {{true, kVkControl, kCtrl}, {true, 'X', kCtrl}, {false, kVkControl, 0}, {false, 'X', 0}},
         true},
        {"Alt released before X, at once",
         {{true, kVkMenu, kAlt}, {true, 'X', kAlt}, {false, kVkMenu, 0}, {false, 'X', 0}},
         true},
        {"Shift+X", {{true, kVkShift, kShift}, {true, 'X', kShift}, {false, 'X', kShift}}, false},
        {"X alone", {{true, 'X', 0}, {false, 'X', 0}}, false},
        {"Alt let go before X was pressed",
         {{true, kVkMenu, kAlt}, {false, kVkMenu, 0}, {true, 'X', 0}, {false, 'X', 0}},
         false},
    };
    for (const auto& c : cases) {
        RecordingWindow caseWindow;
        TempDir caseDir;
        TForm1 form(TPlatform{.clock = clock,
                              .screen = screen,
                              .settingsPath = caseDir.file("brennix.ini")},
                    caseWindow);
        form.StartSampling();
        for (const Key& k : c.keys) {
            if (k.press) {
                form.KeyPressed(k.key, k.key, k.modifiers);
            } else {
                form.KeyReleased(k.key, k.key, k.modifiers);
            }
        }
        EXPECT_EQ(caseWindow.closed, c.closes) << c.name;
        EXPECT_EQ(caseWindow.Count("Quit"), c.closes ? 1 : 0) << c.name;
        std::string text;
        EXPECT_EQ(ReadWholeFile(caseDir.file("brennix.ini"), text), c.closes) << c.name;
    }
}

TEST_F(Monitor, ArrowKeysMoveTheWindowAndSpaceTogglesTheBorderThroughTheOptions) {
    Start();
    // An arrow without modifiers moves by one pixel, from the 100 in the settings to 101.
    monitor->KeyPressed(kVkRight, kVkRight, 0);
    EXPECT_EQ(window.bounds.left, 101);
    // The height starts at 67, so one step of five gives 72.
    monitor->KeyPressed(kVkDown, kVkDown, kShift | kCtrl);
    EXPECT_EQ(window.bounds.height, 72) << "Shift sizes, Ctrl by five";
    monitor->KeyPressed(' ', ' ', 0);
    ASSERT_TRUE(window.optionsMade) << "made to take the change";
    EXPECT_EQ(window.options.calls, (std::vector<std::string>{"HideBorder"}));
    // The options window opens on the release of O; no press is sent first.
    monitor->KeyReleased('O', 'O', 0);
    EXPECT_EQ(window.Count("ShowOptions"), 1);
}

// One click hides or shows the monitor once the click time has passed; a double click opens
// the options window at once and the click timer's end does nothing more.
TEST_F(Monitor, TrayClicksAndDoubleClicks) {
    Start();
    // The release alone changes nothing visible yet: it starts the click timer, and the toggle
    // happens when that timer ends.
    tray.Send(TrayEvent::LeftRelease);
    ASSERT_TRUE(window.TimerRunning(TimerId::Clicks));
    EXPECT_EQ(window.TimerInterval(TimerId::Clicks), 222);
    EXPECT_TRUE(window.Fire(TimerId::Clicks));
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(monitor->MenuEntry("mHide").caption, "S&how");
    EXPECT_EQ(window.menu[MenuItemIndex("mHide")].caption, "S&how") << "the window's menu follows";
    EXPECT_EQ(tray.menu[MenuItemIndex("mHide")].caption, "S&how") << "and the tray's copy";
    EXPECT_FALSE(window.TimerRunning(TimerId::Clicks));

    tray.Send(TrayEvent::LeftRelease);
    window.Fire(TimerId::Clicks);
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.Count("SetOuterBounds 100 100 160 67"), 2)
        << "shown where it was (the start put it there first)";
    // Only the return from hiding is counted; if the start had shown the window through this call
    // too, the count would be 2.
    EXPECT_EQ(window.Count("ShowWithoutActivating"), 1);

    tray.Send(TrayEvent::LeftRelease);
    // The first release has already started the click timer. The double click must stop it, or its
    // end would hide the window behind the options.
    tray.Send(TrayEvent::DoubleClick);
    EXPECT_EQ(window.Count("ShowOptions"), 1);
    EXPECT_FALSE(window.TimerRunning(TimerId::Clicks));
    tray.Send(TrayEvent::LeftRelease); // the double click's second release
    // The result is not checked, because the timer need not be running here; what matters is that
    // the window stays visible.
    window.Fire(TimerId::Clicks);
    EXPECT_TRUE(window.visible) << "the double click toggles nothing";
    EXPECT_EQ(window.Count("ShowOptions"), 1);
}

TEST_F(Monitor, ARightClickOnTheTrayOpensTheMenuAndItsChoiceRuns) {
    Start();
    // The recording window answers a popup with menuChoice, so the choice has to be set before the
    // click that opens the menu.
    window.menuChoice = MenuItemIndex("mAlwaysonTop");
    tray.Send(TrayEvent::RightRelease, 300, 400);
    EXPECT_EQ(window.Count("PopupMenu 300 400 wait"), 1);
    EXPECT_EQ(window.options.calls, (std::vector<std::string>{"AlwaysOnTop"}))
        << "a toggle goes through the options window's own box";
    window.menuChoice = MenuItemIndex("mClose");
    monitor->ContextMenu(10, 20);
    // The window's own menu is recorded without the "wait" that the tray's menu carries.
    EXPECT_EQ(window.Count("PopupMenu 10 20"), 1);
    EXPECT_TRUE(window.closed);
}

TEST_F(Monitor, HidesWhileTheMouseRestsOnItExceptUnderAnOpenMenu) {
    Start("ScreenX=100\nScreenY=100\nScreenW=160\nScreenH=67\nHideOnMouseOver=TRUE\n");
    ASSERT_TRUE(window.TimerRunning(TimerId::MouseOver));
    EXPECT_EQ(window.TimerInterval(TimerId::MouseOver), 380);
    EXPECT_TRUE(monitor->MenuEntry("mHideonMouseOver").checked);
    // The window covers 100 to 259 across and 100 to 166 down, so this point is inside.
    window.cursor = {150, 120};
    window.Fire(TimerId::MouseOver);
    EXPECT_FALSE(window.visible) << "the cursor rests on it";
    window.cursor = {500, 500};
    // With the cursor outside, the timer would show the window again; the open menu has to hold
    // that back until it closes.
    window.menuOpen = true;
    window.Fire(TimerId::MouseOver);
    EXPECT_FALSE(window.visible) << "held while a menu is open";
    window.menuOpen = false;
    window.Fire(TimerId::MouseOver);
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.Count("ShowWithoutActivating"), 1);
    // 100 + 160 - 1 = 259 and 100 + 67 - 1 = 166: the right and bottom edges themselves no longer
    // belong to the window.
    window.cursor = {259, 166}; // the last pixel inside
    window.Fire(TimerId::MouseOver);
    EXPECT_FALSE(window.visible);
}

// The desktop session ends: the file is written with everything counted, once, and the
// program ends, as on a normal exit.
TEST_F(Monitor, TheSessionEndSavesTheFileOnce) {
    Start("ScreenX=100\nScreenY=100\nScreenW=160\nScreenH=67\nTotalBytesDL=1000\n");
    Tick();
    Tick(7000);
    // The session end arrives as two calls, the query first. Both must answer 1, yet together they
    // may ask the window to quit only once.
    EXPECT_EQ(monitor->WMQueryEndSession(), 1);
    EXPECT_EQ(monitor->WMEndSession(), 1);
    const ProfileFile file(IniText());
    // The 1000 bytes from the file plus the 7000 counted give 8000. The fallback "-" makes a
    // missing key fail the comparison.
    EXPECT_EQ(file.ReadString("Brennix", "TotalBytesDL", "-"), "8000");
    // The start text held only a few keys, so this shows that the save writes the full set and not
    // just what it had read.
    for (const auto key : SettingsKeyOrder()) {
        EXPECT_TRUE(file.HasKey("Brennix", key)) << key;
    }
    EXPECT_EQ(window.Count("Quit"), 1);
    EXPECT_FALSE(window.TimerRunning(TimerId::Sampling));
    EXPECT_FALSE(window.TimerRunning(TimerId::MouseOver));
    EXPECT_FALSE(tray.shown);
}

// A desktop of two monitors side by side: the monitor on the right one stays there when it
// starts, when the keys move it and when it is hidden and shown again.
TEST_F(Monitor, StaysOnTheSecondOfTwoMonitors) {
    screen.SetSize({1280, 800});
    screen.SetMonitors({{0, 0, 1280, 800}, {1280, 0, 1280, 800}});
    Start("ScreenX=1974\nScreenY=300\nScreenW=160\nScreenH=67\n");
    EXPECT_EQ(window.bounds, (WindowBounds{1974, 300, 160, 67})) << "the stored place";
    monitor->KeyPressed(kVkRight, kVkRight, 0);
    EXPECT_EQ(window.bounds.left, 1975) << "one pixel, not back onto the first monitor";
    monitor->ToggleHide();
    monitor->ToggleHide();
    EXPECT_EQ(window.bounds, (WindowBounds{1975, 300, 160, 67})) << "hidden and shown";
    EXPECT_EQ(monitor->WMQueryEndSession(), 1);
    EXPECT_EQ(monitor->WMEndSession(), 1);
    EXPECT_EQ(ProfileFile(IniText()).ReadInt("Brennix", "ScreenX", 0), 1975);

    // Lost beyond the right monitor, it comes back onto that monitor, an eighth in.
    Start("ScreenX=2700\nScreenY=300\nScreenW=160\nScreenH=67\n");
    EXPECT_EQ(window.bounds.left, 1280 + 1280 / 8);
}

// What takes the settings file's place while the monitor runs is checked again at every
// save: another program's text, a named pipe, another user's link are left as they are, and
// the save says why, once, on standard error and beside the tray icon.
TEST_F(Monitor, ASaveLeavesAloneWhatTookTheSettingsFilesPlace) {
    struct Case {
        const char* what;
        std::function<void(const std::string& ini, const std::string& victim)> replace;
        const char* reason;
        bool needsRoot;
    };
    const Case cases[] = {
        {"another program's text",
         [](const std::string& ini, const std::string&) {
             ASSERT_TRUE(WriteFileAtomically(ini, "shopping list\n"));
         },
         "is not a Brennix settings file (it has no [Brennix] section); it is left as it is",
         false},
#ifndef _WIN32
        {"a named pipe",
         [](const std::string& ini, const std::string&) {
             std::filesystem::remove(ini);
             ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
         },
         "it is a named pipe, not a regular file", false},
        {"another user's link",
         [](const std::string& ini, const std::string& victim) {
             std::filesystem::remove(ini);
             std::filesystem::create_symlink(victim, ini);
             ASSERT_EQ(::lchown(ini.c_str(), 65534, 65534), 0);
         },
         "belongs to another user (uid 65534) and is not followed", true},
#endif
    };
    for (const auto& c : cases) {
#ifndef _WIN32
        if (c.needsRoot && ::geteuid() != 0) {
            continue; // only root can give a link to another user
        }
#endif
        SCOPED_TRACE(c.what);
        TempDir caseDir;
        const std::string path = caseDir.file("brennix.ini");
        const std::string victim = caseDir.file("victim.rc");
        ASSERT_TRUE(WriteFileAtomically(victim, "export A=1\n"));
        ASSERT_TRUE(WriteFileAtomically(path, "[Brennix]\nScreenX=100\nScreenY=100\n"));
        FakeTray caseTray;
        RecordingWindow caseWindow;
        auto form = std::make_unique<TForm1>(TPlatform{.clock = clock,
                                                       .screen = screen,
                                                       .settingsPath = path,
                                                       .interfaces = &table,
                                                       .tray = &caseTray},
                                             caseWindow);
        form->StartSampling();
        std::string before;
        c.replace(path, victim);
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) {
            ASSERT_TRUE(ReadWholeFile(path, before));
        }
        testing::internal::CaptureStderr();
        form->config_write();
        form->config_write();
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string line =
            "brennix: could not save the settings and byte totals to " + path + ": ";
        EXPECT_NE(said.find(line), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "said once: " << said;
        ASSERT_EQ(caseTray.messages.size(), 1u);
        EXPECT_NE(caseTray.messages[0].find(c.reason), std::string::npos);
        std::string victimText;
        ASSERT_TRUE(ReadWholeFile(victim, victimText));
        EXPECT_EQ(victimText, "export A=1\n");
        if (!before.empty()) {
            std::string after;
            ASSERT_TRUE(ReadWholeFile(path, after));
            EXPECT_EQ(after, before);
        }
        form.reset();
        std::filesystem::remove(path); // the pipe would keep the tests' own reads waiting
    }
}

#ifndef _WIN32
// A settings folder others may write in is said once at the start, where save failures are.
TEST_F(Monitor, ASharedSettingsFolderIsSaidOnce) {
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    testing::internal::CaptureStderr();
    Start();
    ASSERT_TRUE(monitor);
    monitor->config_write();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line = "brennix: other users can add and rename files in " + dir.path() +
                             ", the settings file's folder: they could replace " + ini() + "\n";
    EXPECT_EQ(said, line);
    ASSERT_EQ(tray.messages.size(), 1u);
    EXPECT_EQ(tray.messages[0], "Brennix: Other users can add and rename files in " + dir.path() +
                                    ", the settings file's folder: they could replace " + ini());
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
}
#endif

TEST_F(Monitor, ABlinkInvertsThePictureAndEndsShown) {
    Start();
    monitor->KeyPressed('X', 'X', 0);
    monitor->KeyReleased('X', 'X', 0);
    ASSERT_TRUE(monitor->BlinkInverted()) << "X alone blinks";
    EXPECT_TRUE(window.TimerRunning(TimerId::Blink));
    // A release without a press, in the middle of the blink, must not keep the blink from ending.
    monitor->KeyReleased('X', 'X', 0);
    int steps = 0;
    // Fire turns false once the blink has stopped its timer, which ends the loop. The limit of 100
    // keeps an endless blink from hanging the test; the checks below would then fail.
    while (window.Fire(TimerId::Blink) && steps < 100) {
        ++steps;
    }
    EXPECT_GT(steps, 0);
    EXPECT_FALSE(monitor->BlinkInverted());
    EXPECT_FALSE(window.TimerRunning(TimerId::Blink));
}

} // namespace

namespace {

// A shell without an options window of its own: the menu's toggles still change the setting
// through the options logic, and the monitor's menu and window style follow.
// The icon belongs to the tray's own window, not the monitor's: a change of the window style
// keeps it and its picture, so the icon neither flashes the black start picture nor takes the
// foreground from the window the change was made in.
TEST_F(Monitor, AStyleChangeKeepsTheTrayIconAndItsPicture) {
    Start();
    Tick();
    for (int i = 0; i < 4; ++i) {
        Tick(5000);
    }
    const int adds = tray.adds;
    const auto black = [this] {
        return std::all_of(tray.picture.begin(), tray.picture.end(),
                           [](std::uint32_t pixel) { return (pixel & 0xFFFFFFu) == 0; });
    };
    ASSERT_FALSE(black()) << "the traffic is drawn";
    const std::string tip = tray.tip;
    TOptionsWithoutWindow options(*monitor);
    for (const char* box : {"AlwaysOnTop", "HideCaption", "cbClickThrough", "AlwaysOnTop"}) {
        options.ClickCheckBox(box);
        EXPECT_EQ(tray.adds, adds) << box;
        EXPECT_EQ(tray.removes, 0) << box;
        EXPECT_TRUE(tray.shown) << box;
        EXPECT_EQ(tray.tip, tip) << box << ": the rates, not the start tip";
        EXPECT_FALSE(black()) << box << ": the miniature, not the black start picture";
    }
}

// A shell without an options window of its own: the menu's toggles still change the setting
// through the options logic, and the monitor's menu and window style follow.
TEST_F(Monitor, MenuTogglesWorkWithoutAnOptionsWindow) {
    // AlwaysOnTop is written as FALSE so that the first click has to turn it on and the second off
    // again.
    Start("ScreenX=100\nScreenY=100\nScreenW=160\nScreenH=67\nAlwaysOnTop=FALSE\n");
    TOptionsWithoutWindow options(*monitor);
    options.ClickCheckBox("AlwaysOnTop");
    EXPECT_TRUE(monitor->bOnTop);
    EXPECT_TRUE(monitor->MenuEntry("mAlwaysonTop").checked);
    options.ClickCheckBox("AlwaysOnTop");
    EXPECT_FALSE(monitor->bOnTop);
    // The file above does not set HideBorder, so the test compares with the value found here
    // instead of a fixed one.
    const bool border = monitor->bHideBorder;
    options.ClickCheckBox("HideBorder");
    EXPECT_NE(monitor->bHideBorder, border);
}

} // namespace

namespace {

// A draw mode the file names wrongly reads as the graph the options window then shows
// checked ("single graph"): the picture is that graph's, pixel for pixel, with the traffic in it.
TEST_F(Monitor, AnUnknownDrawModeDrawsTheSingleGraph) {
    const auto picture = [this](const std::string& mode) {
        Start("ScreenX=100\nScreenY=100\nScreenW=160\nScreenH=67\nDrawMode=" + mode + "\n");
        Tick();
        for (int i = 0; i < 6; ++i) {
            table.Row(2).sent += 150'000;
            Tick(400'000);
        }
        std::vector<TPixel> pixels;
        int graph = 0;
        for (int y = 0; y < monitor->Display.Height(); ++y) {
            for (int x = 0; x < monitor->Display.Width(); ++x) {
                pixels.push_back(monitor->Display.Pixel(x, y));
                graph += pixels.back() == ToPixel(monitor->ColDL) ||
                                 pixels.back() == ToPixel(monitor->ColComb)
                             ? 1
                             : 0;
            }
        }
        EXPECT_GT(graph, 50) << "DrawMode=" << mode << ": the graph's columns";
        monitor.reset();
        return pixels;
    };
    const auto single = picture("1");
    for (const char* mode : {"7", "-1", "3"}) {
        EXPECT_EQ(picture(mode), single) << "DrawMode=" << mode;
    }
}

} // namespace

namespace {

// A history whose data-limit line the test sets, as a limit applied in the history window
// does: it says so at once.
class LimitLineHistory final : public history::IHistoryKeeper {
public:
    bool Tick(const std::vector<InterfaceRow>&, std::string_view) override { return false; }
    void Commit() override {}
    void CommitAtExit() override {}
    const std::string& QuotaTip() const override { return tip; }
    void OnQuotaTipChanged(std::function<void()> changed) override {
        changed_ = std::move(changed);
    }
    void SetTip(std::string line) {
        tip = std::move(line);
        if (changed_) {
            changed_();
        }
    }
    history::IHistorySource& Store() override { return store_; }
    const history::ITimeZone& Zone() const override { return zone_; }
    std::string tip;

private:
    std::function<void()> changed_;
    history::MemoryHistorySource store_;
    history::FixedOffsetZone zone_{0};
};

// The tray tip follows a new data-limit line while no traffic flows and no tick runs.
TEST_F(Monitor, ALimitLineReachesTheTrayTipAtOnce) {
    ASSERT_TRUE(WriteFileAtomically(ini(), "[Brennix]\nScreenX=100\nScreenY=100\n"
                                           "ScreenW=160\nScreenH=67\n"));
    LimitLineHistory* history = nullptr;
    TPlatform platform{.clock = clock,
                       .screen = screen,
                       .settingsPath = ini(),
                       .interfaces = &table,
                       .tray = &tray,
                       .keepHistory = true};
    platform.openHistory = [&](const std::string&, const history::IRecorderClocks*) {
        auto made = std::make_unique<LimitLineHistory>();
        history = made.get();
        return std::unique_ptr<history::IHistoryKeeper>(std::move(made));
    };
    monitor = std::make_unique<TForm1>(platform, window);
    monitor->StartSampling();
    Tick();
    Tick();
    ASSERT_NE(history, nullptr);
    const std::string before = tray.tip;
    EXPECT_EQ(before.find("10.0 GB"), std::string::npos);
    const int updates = tray.updates;
    history->SetTip("Limit: 1.2 GB of 10.0 GB");
    EXPECT_EQ(tray.updates, updates + 1);
    EXPECT_EQ(tray.tip, before + "\r\nLimit: 1.2 GB of 10.0 GB");
    history->SetTip("");
    EXPECT_EQ(tray.tip, before);
}

} // namespace
