/*
 * Sends notification calls over an sd-bus connection that is either opened here or borrowed from a
 * TSessionBus; a null shared_ marks the first kind. An own connection is flushed after each call
 * and closed at the end. A borrowed one is only referenced, and its loop is woken to do the
 * writing.
 */
#include "platform/dbus/DBusNotifier.h"

#include "platform/dbus/SessionBus.h"

#include <systemd/sd-bus.h>

#include <cstdlib>

namespace brennix {

namespace {

// Gives a started connection that the caller owns, or null for a missing or empty address or a
// failed step.
sd_bus* Open(const char* address) {
    sd_bus* bus = nullptr;
    if (address == nullptr || *address == 0 || sd_bus_new(&bus) < 0) {
        return nullptr;
    }
    if (sd_bus_set_address(bus, address) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
        sd_bus_start(bus) < 0) {
        sd_bus_unref(bus);
        return nullptr;
    }
    return bus;
}

} // namespace

DBusNotifier::DBusNotifier() : bus_(Open(std::getenv("DBUS_SESSION_BUS_ADDRESS"))) {}

DBusNotifier::DBusNotifier(const std::string& address) : bus_(Open(address.c_str())) {}

DBusNotifier::DBusNotifier(TSessionBus& bus) : bus_(bus.Bus()), shared_(&bus) {
    if (bus_ != nullptr) {
        // This reference keeps the sd_bus object alive if the TSessionBus closes first; Notify
        // then finds it no longer open and drops the message.
        sd_bus_ref(bus_);
    }
}

DBusNotifier::~DBusNotifier() {
    if (bus_ != nullptr) {
        if (shared_ == nullptr) {
            sd_bus_flush_close_unref(bus_);
        } else {
            sd_bus_unref(bus_);
        }
    }
}

void DBusNotifier::Notify(std::string_view summary, std::string_view body) {
    Notify("brennix", summary, body, -1);
}

void DBusNotifier::Notify(std::string_view icon, std::string_view summary, std::string_view body,
                          int timeoutMs) {
    if (bus_ == nullptr || sd_bus_is_open(bus_) <= 0) {
        return;
    }
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus_, &call, "org.freedesktop.Notifications",
                                       "/org/freedesktop/Notifications",
                                       "org.freedesktop.Notifications", "Notify") < 0) {
        return;
    }
    // A string_view need not end in a zero byte, which sd-bus expects of its strings.
    const std::string iconText(icon);
    const std::string summaryText(summary);
    const std::string bodyText(body);
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout.
    const bool built = sd_bus_message_append(call, "susss", "Brennix", 0u, iconText.c_str(),
                                             summaryText.c_str(), bodyText.c_str()) >= 0 &&
                       sd_bus_message_append(call, "as", 0) >= 0 &&
                       sd_bus_message_open_container(call, 'a', "{sv}") >= 0 &&
                       sd_bus_message_close_container(call) >= 0 &&
                       sd_bus_message_append(call, "i", timeoutMs) >= 0 &&
                       sd_bus_message_set_expect_reply(call, 0) >= 0;
    if (built && sd_bus_send(bus_, call, nullptr) >= 0) {
        if (shared_ != nullptr) {
            shared_->Wake();
        } else {
            // No loop serves this connection: the message leaves before the call returns.
            sd_bus_flush(bus_);
        }
    }
    // Drops only this function's reference; a message still queued is held by the connection.
    sd_bus_message_unref(call);
}

} // namespace brennix
