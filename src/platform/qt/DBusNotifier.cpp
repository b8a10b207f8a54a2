/*
 * Builds one Notify method call from the two UTF-8 texts and sends it on the bus chosen at
 * construction, the session bus by default.
 */
#include "platform/qt/DBusNotifier.h"
#include "platform/qt/QtText.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

namespace brennix {

DBusNotifier::DBusNotifier() : bus_(QDBusConnection::sessionBus()) {}

DBusNotifier::DBusNotifier(const QDBusConnection& bus) : bus_(bus) {}

void DBusNotifier::Notify(std::string_view summary, std::string_view body) {
    if (!bus_.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1:
    // the service's default).
    call << QStringLiteral("Brennix") << 0u << QStringLiteral("brennix") << QText(summary)
         << QText(body) << QStringList() << QVariantMap() << -1;
    // The pending reply is let go at once, so neither the notification's id nor an error reaches
    // the caller.
    bus_.asyncCall(call);
}

} // namespace brennix
