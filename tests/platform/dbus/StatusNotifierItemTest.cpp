// The StatusNotifier item and its exported menu on a private bus, read and driven with
// gdbus the way a host reads and drives them.
#include "platform/dbus/StatusNotifierItem.h"
#include "platform/dbus/SessionBus.h"
#include "support/BusServices.h"
#include "support/PrivateBus.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

using namespace brennix;
using namespace brennix::test;

namespace {

// Holds a private bus, the loop and a connection on it, and records what the item reports. Each
// test calls MakeItem itself, so it can choose whether a watcher is on the bus before or after the
// item.
class Item : public ::testing::Test {
protected:
    void SetUp() override {
        if (daemon.Address().empty() || !HaveTool("gdbus")) {
            SKIP_UNLESS_IN_CI("dbus-daemon or gdbus is not installed");
        }
        bus = TSessionBus::OpenAt(loop, daemon.Address());
        ASSERT_NE(bus, nullptr);
    }
    // Makes the item once the watcher (if any) is on the bus.
    void MakeItem() {
        item = std::make_unique<TStatusNotifierItem>(*bus, loop);
        // Both callbacks only append to the fixture's lists, so tests can check the order of
        // reports and that nothing extra came.
        item->onEvent = [this](TrayEvent e, int x, int y) { events.emplace_back(e, x, y); };
        item->onChosen = [this](std::size_t i) { chosen.push_back(i); };
    }
    // The item lives in this process and answers from the loop, so the loop has to be served while
    // gdbus waits for its reply. Error output is merged into the result, which lets a test look
    // for a refused call.
    std::string Gdbus(const std::string& arguments) {
        return RunServing(loop, daemon.Address(),
                          "gdbus call --session --dest " + item->Name() + " " + arguments +
                              " 2>&1");
    }
    std::string Property(const char* name) {
        return Gdbus("--object-path /StatusNotifierItem --method "
                     "org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem " +
                     std::string(name));
    }
    // Asks for the root (0), to any depth (-1), with an empty name list meaning all properties.
    // The reply starts with the layout's revision.
    std::string Layout() {
        return Gdbus("--object-path /MenuBar --method com.canonical.dbusmenu.GetLayout 0 "
                     "'int32 -1' '@as []'");
    }

    // Members are destroyed in reverse order: the item goes before the connection and loop it was
    // built on, and the daemon goes last.
    PrivateBusDaemon daemon;
    EpollEventLoop loop;
    std::unique_ptr<TSessionBus> bus;
    std::unique_ptr<TStatusNotifierItem> item;
    std::vector<std::tuple<TrayEvent, int, int>> events;
    std::vector<std::size_t> chosen;
};

// Entry positions are 0 to 4 and menu ids 1 to 5, so the separator is id 2, the checked entry id 4
// and the greyed one id 5. The tests below use these ids.
std::vector<TrayMenuEntry> SomeMenu() {
    return {{"Title"},
            {""},
            {"&Hide"},
            {"&Always on Top", true, true},
            {"&History", false, false, false}};
}

TEST_F(Item, RegistersWithTheWatcherUnderItsOwnName) {
    FakeWatcher watcher(loop, daemon.Address());
    // Serves the loop for 50 ms so that the watcher can take its name before the item looks for
    // it.
    ServeUntil(
        loop, [] { return false; }, std::chrono::milliseconds(50));
    MakeItem();
    // Already known from construction, before Register is called.
    EXPECT_TRUE(item->WatcherPresent());
    item->Register();
    ASSERT_TRUE(ServeUntil(loop, [&] { return !watcher.registered.empty(); }));
    EXPECT_EQ(watcher.registered, std::vector<std::string>{item->Name()});
    // A backward search from position 0 can match only there, so this is a test for the prefix.
    // What follows the process id is left open.
    EXPECT_EQ(item->Name().rfind("org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-", 0),
              0u)
        << item->Name();
    EXPECT_NE(Property("Id").find("'brennix'"), std::string::npos);

    item->Unregister();
    // The question goes to the bus itself, since the item's name, which Gdbus() would call, should
    // have no owner by now.
    const std::string owner = RunServing(
        loop, daemon.Address(),
        "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
        "--method org.freedesktop.DBus.NameHasOwner " +
            item->Name());
    EXPECT_NE(owner.find("false"), std::string::npos) << "the name is given back: " << owner;
}

// A watcher that starts after the program (a panel restarted) is told of the item too.
TEST_F(Item, RegistersAgainWithAWatcherThatComesLater) {
    MakeItem();
    EXPECT_FALSE(item->WatcherPresent());
    bool present = false;
    item->OnWatcherChanged([&present](bool p) { present = p; });
    // Called once, with no watcher to hear it. The registration seen below therefore comes from
    // the item noticing the new watcher.
    item->Register();
    FakeWatcher watcher(loop, daemon.Address());
    // Waits for both, as the registration and the presence callback need not arrive in the same
    // turn of the loop.
    ASSERT_TRUE(ServeUntil(loop, [&] { return !watcher.registered.empty() && present; }));
    EXPECT_EQ(watcher.registered, std::vector<std::string>{item->Name()});
    EXPECT_TRUE(item->WatcherPresent());
}

// A watcher that takes its name before it can answer (a panel starting up) is asked again.
TEST_F(Item, RegistersWithAWatcherThatAnswersOnlyAfterItsName) {
    MakeItem();
    item->Register();
    // With false the watcher takes its name but leaves calls unanswered until Answer().
    FakeWatcher watcher(loop, daemon.Address(), false);
    ServeUntil(loop, [&] { return item->WatcherPresent(); });
    // Leaves time for attempts to fail while the watcher is silent. The single name expected at
    // the end shows that they do not pile up as several registrations.
    ServeUntil(
        loop, [] { return false; }, std::chrono::milliseconds(100));
    watcher.Answer();
    ASSERT_TRUE(ServeUntil(loop, [&] { return !watcher.registered.empty(); }));
    EXPECT_EQ(watcher.registered, std::vector<std::string>{item->Name()});
}

TEST_F(Item, AHostReadsThePictureTheTipAndTheMenusPlace) {
    MakeItem();
    item->Register();
    std::array<std::uint32_t, 32 * 32> pixels{};
    // The top byte is not passed on: 0xAA00C020 is exported as the bytes ff 00 c0 20, that is full
    // opacity followed by red, green and blue.
    pixels.fill(0xAA00C020u);
    item->SetPicture(pixels.data());
    item->SetTip("DL: 1.0 kB/s\nUL: 2.0 kB/s");
    const std::string pixmap = Property("IconPixmap");
    // gdbus writes the type word "byte" only at the first element of the first array, which is why
    // the smaller sizes below are matched without it. One colour throughout makes their first
    // pixel predictable after scaling too.
    EXPECT_EQ(pixmap.rfind("(<[(32, 32, [byte 0xff, 0x00, 0xc0, 0x20, 0xff, 0x00, 0xc0", 0), 0u)
        << pixmap.substr(0, 200);
    EXPECT_NE(pixmap.find("(16, 16, [0xff, 0x00, 0xc0, 0x20"), std::string::npos);
    EXPECT_NE(pixmap.find("(24, 24, [0xff, 0x00, 0xc0, 0x20"), std::string::npos);
    // gdbus prints the line break as a backslash and an n, hence the doubled backslash.
    EXPECT_NE(Property("ToolTip").find("'DL: 1.0 kB/s\\nUL: 2.0 kB/s'"), std::string::npos)
        << Property("ToolTip");
    EXPECT_EQ(Property("Menu"), "(<objectpath '/MenuBar'>,)\n");
    EXPECT_EQ(Property("ItemIsMenu"), "(<false>,)\n");
    EXPECT_EQ(Property("Status"), "(<'Active'>,)\n");
    EXPECT_EQ(Property("Category"), "(<'ApplicationStatus'>,)\n");
}

// Clicks the host reports arrive from the loop with the point it gave; the middle button
// and the wheel do nothing.
TEST_F(Item, TheHostsClicksReachTheProgram) {
    MakeItem();
    item->Register();
    const std::string call =
        "--object-path /StatusNotifierItem --method org.kde.StatusNotifierItem.";
    EXPECT_EQ(Gdbus(call + "Activate 10 20"), "()\n");
    // Sent between the two calls that do count, so an event wrongly made from this or the wheel
    // would show up in the exact list compared below.
    Gdbus(call + "SecondaryActivate 10 20");
    Gdbus(call + "Scroll 1 vertical");
    Gdbus(call + "ContextMenu 500 740");
    // Events may come after the D-Bus reply, so the loop is served until both are in, for 200 ms
    // at most.
    ServeUntil(
        loop, [&] { return events.size() >= 2; }, std::chrono::milliseconds(200));
    using E = std::tuple<TrayEvent, int, int>;
    EXPECT_EQ(events, (std::vector<E>{E{TrayEvent::LeftRelease, 10, 20},
                                      E{TrayEvent::RightRelease, 500, 740}}));
}

TEST_F(Item, TheExportedMenuHasTheEntries) {
    MakeItem();
    item->Register();
    item->SetMenu(SomeMenu());
    const std::string layout = Layout();
    // The first entry has id 1, and the empty list at the end means it has no submenu.
    EXPECT_NE(layout.find("(1, {'label': <'Title'>, 'enabled': <true>}, @av [])"),
              std::string::npos)
        << layout;
    EXPECT_NE(layout.find("(2, {'type': <'separator'>}, @av [])"), std::string::npos) << layout;
    EXPECT_NE(layout.find("(4, {'label': <'_Always on Top'>, 'enabled': <true>, 'toggle-type': "
                          "<'checkmark'>, 'toggle-state': <1>}, @av [])"),
              std::string::npos)
        << layout;
    EXPECT_NE(layout.find("(5, {'label': <'_History'>, 'enabled': <false>}, @av [])"),
              std::string::npos)
        << layout;
    // Names only the label, so the reply must leave out the enabled property that entry 3 also
    // has.
    const std::string some = Gdbus("--object-path /MenuBar --method "
                                   "com.canonical.dbusmenu.GetGroupProperties \"[3]\" "
                                   "\"['label']\"");
    EXPECT_EQ(some, "([(3, {'label': <'_Hide'>})],)\n");
    EXPECT_EQ(Gdbus("--object-path /MenuBar --method com.canonical.dbusmenu.GetProperty 3 label"),
              "(<'_Hide'>,)\n");
    EXPECT_EQ(Gdbus("--object-path /MenuBar --method org.freedesktop.DBus.Properties.Get "
                    "com.canonical.dbusmenu Version"),
              "(<uint32 3>,)\n");
}

// A choice reaches the program from the loop, naming the entry; a greyed entry and a
// separator cannot be chosen, an id that names nothing is an error.
TEST_F(Item, AChoiceNamesTheEntry) {
    MakeItem();
    item->Register();
    item->SetMenu(SomeMenu());
    const std::string event = "--object-path /MenuBar --method com.canonical.dbusmenu.Event ";
    // Id 4 is position 3, the first value expected in chosen.
    EXPECT_EQ(Gdbus(event + "4 clicked \"<0>\" 0"), "()\n");
    // A click on the greyed entry, one on the separator and a hover are sent but must add nothing
    // to chosen.
    Gdbus(event + "5 clicked \"<0>\" 0");
    Gdbus(event + "2 clicked \"<0>\" 0");
    Gdbus(event + "3 hovered \"<0>\" 0");
    EXPECT_NE(Gdbus(event + "9 clicked \"<0>\" 0").find("Error"), std::string::npos);
    // A group with an unknown id still succeeds: id 3 is carried out as position 2, and 9 is
    // returned in the list of ids not found.
    EXPECT_EQ(Gdbus("--object-path /MenuBar --method com.canonical.dbusmenu.EventGroup "
                    "\"[(3, 'clicked', <0>, 0), (9, 'clicked', <0>, 0)]\""),
              "([9],)\n");
    ServeUntil(
        loop, [&] { return chosen.size() >= 2; }, std::chrono::milliseconds(200));
    EXPECT_EQ(chosen, (std::vector<std::size_t>{3, 2}));
    // The check mark stays as the program said until it says otherwise.
    EXPECT_NE(Layout().find("'toggle-state': <1>"), std::string::npos);
}

// Captions and check marks change in place (the host keeps its items and is told which
// changed); entries added or separators moved make a new layout.
TEST_F(Item, TheHostIsToldWhatChanged) {
    FakeWatcher watcher(loop, daemon.Address());
    ServeUntil(
        loop, [] { return false; }, std::chrono::milliseconds(50));
    MakeItem();
    item->Register();
    item->SetMenu(SomeMenu());
    const std::string before = Layout();
    // The text up to the first comma holds the revision number, enough to tell whether two layouts
    // are the same.
    const auto revision = before.substr(0, before.find(','));
    // Drops the signals recorded for the first menu, so that the checks below see only those of
    // the change.
    watcher.signals.clear();

    auto changed = SomeMenu();
    changed[2].caption = "S&how";
    changed[3].checked = false;
    item->SetMenu(changed);
    ASSERT_TRUE(ServeUntil(loop, [&] { return !watcher.signals.empty(); }));
    EXPECT_EQ(watcher.signals, std::vector<std::string>{"ItemsPropertiesUpdated"});
    // The changed positions 2 and 3 are reported as ids 3 and 4; unchanged entries are not listed.
    EXPECT_EQ(watcher.updatedIds, (std::vector<int>{3, 4}));
    const std::string after = Layout();
    EXPECT_EQ(after.substr(0, after.find(',')), revision) << "the same layout";
    EXPECT_NE(after.find("'S_how'"), std::string::npos);
    EXPECT_NE(after.find("'toggle-state': <0>"), std::string::npos);

    watcher.signals.clear();
    // The same menu again must send nothing; a signal for it would appear beside the single
    // LayoutUpdated expected below.
    item->SetMenu(changed);
    changed.insert(changed.begin() + 1, TrayMenuEntry{"&Options"});
    item->SetMenu(changed);
    ASSERT_TRUE(ServeUntil(loop, [&] { return !watcher.signals.empty(); }));
    EXPECT_EQ(watcher.signals, std::vector<std::string>{"LayoutUpdated"}) << "once, for the new";
    const std::string relaid = Layout();
    EXPECT_NE(relaid.substr(0, relaid.find(',')), revision);
    // The new entry takes id 2 and the ids after it move up by one, so ids follow positions and
    // hold only within one layout.
    EXPECT_NE(relaid.find("(2, {'label': <'_Options'>"), std::string::npos) << relaid;

    watcher.signals.clear();
    std::array<std::uint32_t, 32 * 32> pixels{};
    item->SetPicture(pixels.data());
    item->SetTip("tip");
    ASSERT_TRUE(ServeUntil(loop, [&] { return watcher.signals.size() >= 2; }));
    // One signal for each setter, in the order in which they were called.
    EXPECT_EQ(watcher.signals, (std::vector<std::string>{"NewIcon", "NewToolTip"}));
}

} // namespace
