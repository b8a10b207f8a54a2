/*
 * Requests a bus name over GIO's session connection, then prints the resident set with that
 * connection still held.
 */
#include "common.h"

#include <gio/gio.h>

int main() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) {
        return 1;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.example.RssProbe", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, nullptr);
    if (reply == nullptr) {
        return 1;
    }
    g_variant_unref(reply);
    // FALSE keeps this from blocking: it dispatches only what is already pending.
    g_main_context_iteration(nullptr, FALSE);
    ReportAndWait("GDBus");
}
