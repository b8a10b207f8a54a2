// The tray on a private session bus, read and driven with gdbus the way a StatusNotifier
// host reads and drives it.
#include "platform/tray/LinuxTray.h"
#include "platform/dbus/SessionBus.h"
#include "support/BusServices.h"
#include "support/PrivateBus.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRENNIX_HAS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRENNIX_HAS_ASAN 1
#endif

#ifdef BRENNIX_HAS_ASAN
// The sanitizer's allocator replaces malloc's statistics; GCC ships the function without
// its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace brennix;
using namespace brennix::test;

namespace {

std::size_t HeapInUse() {
#ifdef BRENNIX_HAS_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

class Tray : public ::testing::Test {
protected:
    void SetUp() override {
        if (daemon.Address().empty() || !HaveTool("gdbus")) {
            SKIP_UNLESS_IN_CI("dbus-daemon or gdbus is not installed");
        }
    }
    // A tray on the private bus; with a watcher there first unless told otherwise.
    LinuxTray& MakeTray(bool withWatcher = true) {
        if (withWatcher) {
            watcher.emplace(loop, daemon.Address());
            Serve(50);
        }
        tray.emplace(loop, TSessionBus::OpenAt(loop, daemon.Address()), false);
        return *tray;
    }
    void Serve(int ms) {
        ServeUntil(
            loop, [] { return false; }, std::chrono::milliseconds(ms));
    }
    std::string Gdbus(const std::string& path, const std::string& arguments) {
        return RunServing(loop, daemon.Address(),
                          "gdbus call --session --dest " + tray->ItemName() + " --object-path " +
                              path + " --method " + arguments + " 2>&1");
    }
    std::string Property(const char* name) {
        return Gdbus("/StatusNotifierItem",
                     "org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem " +
                         std::string(name));
    }
    std::string Layout() {
        return Gdbus("/MenuBar", "com.canonical.dbusmenu.GetLayout 0 'int32 -1' '@as []'");
    }

    PrivateBusDaemon daemon;
    EpollEventLoop loop;
    std::optional<FakeWatcher> watcher;
    std::optional<LinuxTray> tray;
};

// The monitor updates the icon every second tick all day long: each update must replace the
// last picture, not pile up copies of it somewhere.
TEST_F(Tray, UpdatingThePictureAllDayDoesNotAccumulateMemory) {
    LinuxTray& t = MakeTray();
    t.Add();
    std::array<std::uint32_t, 32 * 32> pixels{};
    const auto update = [&](int round) {
        pixels.fill(0x00102030u + static_cast<std::uint32_t>(round));
        t.Update(pixels.data(), "D: " + std::to_string(round));
        if (round % 100 == 0) {
            Serve(5);
        }
    };
    for (int round = 0; round < 200; ++round) {
        update(round);
    }
    Serve(50);
    const std::size_t before = HeapInUse();
    for (int round = 200; round < 3200; ++round) {
        update(round);
    }
    Serve(50);
    const std::size_t after = HeapInUse();
    // 3000 pictures of 32 × 32 pixels kept would be about 12 MB.
    EXPECT_LT(after, before + 512 * 1024) << "grew by " << (after - before) << " bytes";
}

TEST_F(Tray, ShowsTheLatestPictureAtEachSize) {
    LinuxTray& t = MakeTray();
    t.Add();
    std::array<std::uint32_t, 32 * 32> pixels{};
    pixels.fill(0x00FF0000u);
    t.Update(pixels.data(), "first");
    pixels.fill(0x0000FF00u);
    t.Update(pixels.data(), "second");
    const std::string pixmap = Property("IconPixmap");
    for (const char* size :
         {"(32, 32, [byte 0xff, 0x00, 0xff, 0x00,", "(16, 16, [0xff, 0x00, 0xff, 0x00,",
          "(24, 24, [0xff, 0x00, 0xff, 0x00,"}) {
        EXPECT_NE(pixmap.find(size), std::string::npos) << size << "\n" << pixmap.substr(0, 120);
    }
    EXPECT_EQ(pixmap.find("0xff, 0x00, 0x00"), std::string::npos) << "no red left";
}

// A style change takes the icon away and adds it again in one go; the icon stays (an XEmbed
// icon hidden and shown is re-embedded by the tray). Taken away alone, it goes.
TEST_F(Tray, TakenAwayOnlyWhenNotAddedAgainInTheSameTurn) {
    struct Case {
        const char* steps; // a: Add, r: Remove, e: let the loop turn once (it turns at the end)
        bool shown;
    };
    const Case cases[] = {{"ara", true},  {"ar", false},   {"arra", true},
                          {"area", true}, {"arar", false}, {"arae", true}};
    std::array<std::uint32_t, 32 * 32> pixels{};
    for (const auto& c : cases) {
        LinuxTray t(loop, nullptr, false);
        t.Update(pixels.data(), "tip");
        for (const char* step = c.steps; *step != 0; ++step) {
            if (*step == 'a') {
                t.Add();
            } else if (*step == 'r') {
                t.Remove();
            } else {
                loop.DispatchReady();
            }
        }
        loop.DispatchReady();
        EXPECT_EQ(t.Shown(), c.shown) << c.steps;
    }
}

// The same on the bus: the item leaves it only when taken away for good.
TEST_F(Tray, TheItemLeavesTheBusWhenTakenAway) {
    LinuxTray& t = MakeTray();
    t.Add();
    Serve(20);
    EXPECT_TRUE(t.ExportsMenu());
    t.Remove();
    t.Add();
    Serve(20);
    EXPECT_TRUE(t.ExportsMenu());
    EXPECT_EQ(watcher->registered.size(), 1u) << "registered once";
    t.Remove();
    Serve(20);
    EXPECT_FALSE(t.ExportsMenu());
}

// The core breaks the tip's lines with CR LF, as the Windows shell wants them; a Linux host
// shows a carriage return as a box or a blank, so it is handed plain line feeds.
TEST_F(Tray, TheTipReachesTheHostWithPlainLineFeeds) {
    struct Case {
        const char* tip;
        const char* host; // as gdbus prints it
    };
    const Case cases[] = {{"DL: 1.0 kB/s\r\nUL: 2.0 kB/s", "'DL: 1.0 kB/s\\nUL: 2.0 kB/s'"},
                          {"a\r\nb\r\nc", "'a\\nb\\nc'"},
                          {"a\rb", "'a\\nb'"},
                          {"a\nb", "'a\\nb'"}};
    std::array<std::uint32_t, 32 * 32> pixels{};
    LinuxTray& t = MakeTray();
    t.Add();
    for (const Case& c : cases) {
        t.Update(pixels.data(), c.tip);
        const std::string tip = Property("ToolTip");
        EXPECT_NE(tip.find(c.host), std::string::npos) << c.tip << ": " << tip;
        EXPECT_EQ(tip.find("\\r"), std::string::npos) << tip;
    }
}

std::vector<TrayMenuEntry> SomeMenu() {
    return {{"Title"},
            {""},
            {"&Hide"},
            {"&Always on Top", true, true},
            {"&History", false, false, false}};
}

// The desktop's copy of the menu: captions, separators, check marks and greying as given
// (also when given before the icon is shown), and changed in place while the separators
// stay where they were.
TEST_F(Tray, TheMenuFollowsTheEntries) {
    LinuxTray& t = MakeTray();
    t.SetMenu(SomeMenu());
    t.Add();
    const std::string layout = Layout();
    EXPECT_NE(layout.find("<(1, {'label': <'Title'>, 'enabled': <true>}, @av [])>, <(2, "
                          "{'type': <'separator'>}, @av [])>, <(3, {'label': <'_Hide'>, "
                          "'enabled': <true>}, @av [])>, <(4, {'label': <'_Always on Top'>, "
                          "'enabled': <true>, 'toggle-type': <'checkmark'>, 'toggle-state': "
                          "<1>}, @av [])>, <(5, {'label': <'_History'>, 'enabled': <false>}, "
                          "@av [])>]"),
              std::string::npos)
        << layout;

    auto changed = SomeMenu();
    changed[2].caption = "S&how";
    changed[3].checked = false;
    changed[4].enabled = true;
    t.SetMenu(changed);
    const std::string after = Layout();
    EXPECT_EQ(after.substr(0, after.find(',')), layout.substr(0, layout.find(',')))
        << "the same items, changed";
    EXPECT_NE(after.find("(3, {'label': <'S_how'>"), std::string::npos) << after;
    EXPECT_NE(after.find("'toggle-state': <0>"), std::string::npos) << after;
    EXPECT_NE(after.find("(5, {'label': <'_History'>, 'enabled': <true>}"), std::string::npos);

    changed.insert(changed.begin() + 1, TrayMenuEntry{"&Options"});
    t.SetMenu(changed);
    EXPECT_NE(Layout().find("(2, {'label': <'_Options'>"), std::string::npos);
}

// A choice reaches the program once the loop runs, not inside the host's call; the check
// mark stays as the program last said until it says otherwise.
TEST_F(Tray, AChoiceNamesTheEntryAndLeavesTheCheckMarkToTheProgram) {
    LinuxTray& t = MakeTray();
    t.SetMenu(SomeMenu());
    t.Add();
    std::optional<std::size_t> chosen;
    t.OnMenuChosen([&chosen](std::size_t index) { chosen = index; });
    Gdbus("/MenuBar", "com.canonical.dbusmenu.Event 4 clicked '<0>' 0");
    ServeUntil(loop, [&] { return chosen.has_value(); });
    EXPECT_EQ(chosen, 3u);
    EXPECT_NE(Layout().find("'toggle-state': <1>"), std::string::npos);

    auto changed = SomeMenu();
    changed[3].checked = false;
    t.SetMenu(changed);
    EXPECT_NE(Layout().find("'toggle-state': <0>"), std::string::npos);
}

TEST_F(Tray, TheHostsClicksAreTheTraysEvents) {
    LinuxTray& t = MakeTray();
    t.Add();
    std::vector<TrayEvent> events;
    t.OnEvent([&events](TrayEvent e, int, int) { events.push_back(e); });
    Gdbus("/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate 5 5");
    Gdbus("/StatusNotifierItem", "org.kde.StatusNotifierItem.ContextMenu 5 5");
    ServeUntil(loop, [&] { return events.size() == 2; });
    EXPECT_EQ(events, (std::vector<TrayEvent>{TrayEvent::LeftRelease, TrayEvent::RightRelease}));
}

// Where no watcher is on the bus the icon is an XEmbed one, which exports no menu; a
// watcher that comes later gets the item, and when it goes the icon goes back to XEmbed.
TEST_F(Tray, TheItemFollowsTheWatcher) {
    LinuxTray& t = MakeTray(false);
    t.SetMenu(SomeMenu());
    t.Add();
    Serve(20);
    EXPECT_FALSE(t.ExportsMenu());
    watcher.emplace(loop, daemon.Address());
    ASSERT_TRUE(ServeUntil(loop, [&] { return !watcher->registered.empty(); }));
    EXPECT_TRUE(t.ExportsMenu());
    EXPECT_EQ(watcher->registered, std::vector<std::string>{t.ItemName()});
    watcher.reset();
    ASSERT_TRUE(ServeUntil(loop, [&] { return !t.ExportsMenu(); }));
}

// A warning reaches a StatusNotifier host's desktop as a notification.
TEST_F(Tray, AMessageIsADesktopNotification) {
    RecordingNotifications service(loop, daemon.Address());
    LinuxTray& t = MakeTray();
    t.Add();
    t.ShowMessage("Brennix", "The settings file cannot be written");
    ASSERT_TRUE(ServeUntil(loop, [&] { return service.calls.size() == 1; }));
    EXPECT_EQ(service.calls[0].summary, "Brennix");
    EXPECT_EQ(service.calls[0].body, "The settings file cannot be written");
    EXPECT_EQ(service.calls[0].icon, "dialog-warning");
}

} // namespace
