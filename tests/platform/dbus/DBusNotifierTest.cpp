/*
 * Sends desktop notifications over a private bus and compares what a recording service on that bus
 * received. The notifier is built either from a bus address or on a session bus connection that
 * the loop serves. The recording service runs on the test's own loop, so a sent message shows up
 * in its calls only while ServeUntil turns that loop.
 */
#include "platform/dbus/DBusNotifier.h"
#include "support/BusServices.h"
#include "support/PrivateBus.h"

#include <gtest/gtest.h>

using namespace brennix;
using namespace brennix::test;

namespace {

class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        if (daemon.Address().empty()) {
            SKIP_UNLESS_IN_CI("dbus-daemon is not installed");
        }
    }
    // Declared before the loop so that it is destroyed after it.
    PrivateBusDaemon daemon;
    EpollEventLoop loop;
};

TEST_F(PrivateBus, SendsTheFreedesktopNotifyCall) {
    RecordingNotifications service(loop, daemon.Address());
    // The condition is never true, so this just serves the loop for 50 ms, time for the service to
    // settle on the bus before the notifier connects.
    ServeUntil(
        loop, [] { return false; }, std::chrono::milliseconds(50));
    DBusNotifier notifier(daemon.Address());
    ASSERT_TRUE(notifier.Connected());
    notifier.Notify("80 % of the data limit used on eth0", "80 / 100 GB · 3 days left");
    // An assertion, because front() below needs a recorded call.
    ASSERT_TRUE(ServeUntil(loop, [&] { return service.calls.size() == 1; }));
    const auto& call = service.calls.front();
    EXPECT_EQ(call.app, "Brennix");
    // Replacing id 0 asks for a new notification, and the timeout of -1 below leaves the duration
    // to the service. The short form of Notify gives neither these nor the icon.
    EXPECT_EQ(call.replaces, 0u);
    EXPECT_EQ(call.icon, "brennix");
    EXPECT_EQ(call.summary, "80 % of the data limit used on eth0");
    EXPECT_EQ(call.body, "80 / 100 GB · 3 days left");
    EXPECT_EQ(call.timeout, -1);
}

// Over a connection the loop serves, as the tray sends its messages.
TEST_F(PrivateBus, SendsOverTheLoopsConnection) {
    RecordingNotifications service(loop, daemon.Address());
    auto bus = TSessionBus::OpenAt(loop, daemon.Address());
    ASSERT_NE(bus, nullptr);
    DBusNotifier notifier(*bus);
    notifier.Notify("dialog-warning", "Brennix", "the settings file cannot be written", 20000);
    ASSERT_TRUE(ServeUntil(loop, [&] { return service.calls.size() == 1; }));
    EXPECT_EQ(service.calls.front().icon, "dialog-warning");
    EXPECT_EQ(service.calls.front().body, "the settings file cannot be written");
    EXPECT_EQ(service.calls.front().timeout, 20000);
}

// A bus without the service, and no bus at all: the message is dropped and the caller goes
// on (the program keeps running without a notification daemon).
TEST_F(PrivateBus, WithoutAServiceOrABusTheMessageIsDropped) {
    DBusNotifier onEmptyBus(daemon.Address());
    DBusNotifier withoutBus("unix:path=/nonexistent/brennix-no-bus");
    ASSERT_TRUE(onEmptyBus.Connected());
    EXPECT_FALSE(withoutBus.Connected());
    // Repeated so that a dropped message is also shown to leave the notifier usable for the next
    // one.
    for (int i = 0; i < 3; ++i) {
        onEmptyBus.Notify("summary", "body");
        withoutBus.Notify("summary", "body");
    }
    // The bus is still there and answers.
    const std::string answer = RunServing(
        loop, daemon.Address(),
        "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
        "org.freedesktop.DBus.GetId 2>&1");
    // dbus-send prints the returned id as a quoted string, so this text appears only when the bus
    // has replied.
    EXPECT_NE(answer.find("string \""), std::string::npos) << answer;
}

} // namespace
