#pragma once

#include "platform/DesktopNotifier.h"

#include <string>

typedef struct sd_bus sd_bus;

namespace brennix {

class TSessionBus;

// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). The call is sent without asking for
// an answer, so a slow or missing service never holds up the caller; without a session bus
// or a service the message is dropped.
class DBusNotifier final : public IDesktopNotifier {
public:
    // Its own connection to the bus the session names, if it names one.
    DBusNotifier();
    // Its own connection to the bus at `address`.
    explicit DBusNotifier(const std::string& address);
    // Sends over a connection the loop serves.
    explicit DBusNotifier(TSessionBus& bus);
    ~DBusNotifier() override;
    DBusNotifier(const DBusNotifier&) = delete;
    DBusNotifier& operator=(const DBusNotifier&) = delete;

    void Notify(std::string_view summary, std::string_view body) override;
    // With an icon name and how long it stays, in ms (-1: the service's default).
    void Notify(std::string_view icon, std::string_view summary, std::string_view body,
                int timeoutMs);
    bool Connected() const { return bus_ != nullptr; }

private:
    sd_bus* bus_ = nullptr;
    TSessionBus* shared_ = nullptr;
};

} // namespace brennix
