#pragma once

// Stand-ins for the desktop's services on a private bus: a notification service and a
// StatusNotifier watcher that keep what they are told, served by the program's loop.
#include "platform/dbus/SessionBus.h"

#include <systemd/sd-bus.h>

#include <memory>
#include <string>
#include <vector>

namespace brennix::test {

class RecordingNotifications {
public:
    struct Call {
        std::string app;
        unsigned replaces = 0;
        std::string icon;
        std::string summary;
        std::string body;
        int timeout = 0;
    };

    RecordingNotifications(IEventLoop& loop, const std::string& address)
        : bus_(TSessionBus::OpenAt(loop, address)) {
        if (bus_ == nullptr) {
            return;
        }
        sd_bus_add_object_vtable(bus_->Bus(), nullptr, "/org/freedesktop/Notifications",
                                 "org.freedesktop.Notifications", kTable, this);
        sd_bus_request_name(bus_->Bus(), "org.freedesktop.Notifications", 0);
    }
    std::vector<Call> calls;

private:
    static int Notify(sd_bus_message* m, void* userdata, sd_bus_error*) {
        Call call;
        const char *app = "", *icon = "", *summary = "", *body = "";
        sd_bus_message_read(m, "susss", &app, &call.replaces, &icon, &summary, &body);
        sd_bus_message_skip(m, "asa{sv}");
        sd_bus_message_read(m, "i", &call.timeout);
        call.app = app;
        call.icon = icon;
        call.summary = summary;
        call.body = body;
        auto& self = *static_cast<RecordingNotifications*>(userdata);
        self.calls.push_back(call);
        return sd_bus_reply_method_return(m, "u", static_cast<unsigned>(self.calls.size()));
    }
    static constexpr sd_bus_vtable kTable[] = {
        SD_BUS_VTABLE_START(0), SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", Notify, 0),
        SD_BUS_VTABLE_END};
    std::unique_ptr<TSessionBus> bus_;
};

class FakeWatcher {
public:
    // `answering`: the watcher's object is there as soon as its name; else only once
    // Answer is called, as a watcher that takes its name first and sets up afterwards.
    FakeWatcher(IEventLoop& loop, const std::string& address, bool answering = true)
        : bus_(TSessionBus::OpenAt(loop, address)) {
        if (bus_ == nullptr) {
            return;
        }
        if (answering) {
            Answer();
        }
        sd_bus_request_name(bus_->Bus(), "org.kde.StatusNotifierWatcher", 0);
        // Every signal the items send, by member name.
        sd_bus_add_match(bus_->Bus(), nullptr, "type='signal',path_namespace='/'", Signal, this);
    }
    void Answer() {
        sd_bus_add_object_vtable(bus_->Bus(), nullptr, "/StatusNotifierWatcher",
                                 "org.kde.StatusNotifierWatcher", kTable, this);
    }
    std::vector<std::string> registered;
    std::vector<std::string> signals;
    // The last ItemsPropertiesUpdated: ids of the items whose properties came.
    std::vector<int> updatedIds;

private:
    static int Register(sd_bus_message* m, void* userdata, sd_bus_error*) {
        const char* service = "";
        sd_bus_message_read(m, "s", &service);
        static_cast<FakeWatcher*>(userdata)->registered.emplace_back(service);
        return sd_bus_reply_method_return(m, "");
    }
    static int Signal(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto& self = *static_cast<FakeWatcher*>(userdata);
        const std::string member = sd_bus_message_get_member(m);
        self.signals.push_back(member);
        if (member == "ItemsPropertiesUpdated") {
            self.updatedIds.clear();
            if (sd_bus_message_enter_container(m, 'a', "(ia{sv})") > 0) {
                while (sd_bus_message_enter_container(m, 'r', "ia{sv}") > 0) {
                    int id = 0;
                    sd_bus_message_read(m, "i", &id);
                    sd_bus_message_skip(m, "a{sv}");
                    sd_bus_message_exit_container(m);
                    self.updatedIds.push_back(id);
                }
            }
        }
        return 0;
    }
    static constexpr sd_bus_vtable kTable[] = {
        SD_BUS_VTABLE_START(0), SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", Register, 0),
        SD_BUS_VTABLE_END};
    std::unique_ptr<TSessionBus> bus_;
};

} // namespace brennix::test
