#pragma once

#include "platform/DesktopNotifier.h"

#include <QDBusConnection>

namespace brennix {

// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). The call is sent without waiting for
// the answer, so a slow or missing service never holds up the caller; without a session bus
// or a service the message is dropped.
class DBusNotifier final : public IDesktopNotifier {
public:
    DBusNotifier();
    explicit DBusNotifier(const QDBusConnection& bus);
    void Notify(std::string_view summary, std::string_view body) override;

private:
    QDBusConnection bus_;
};

} // namespace brennix
