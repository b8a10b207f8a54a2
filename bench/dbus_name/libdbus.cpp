// libdbus-1 without its development headers: the few calls declared by hand, the error
// structure given room enough.
#include "common.h"

extern "C" {
struct DBusConnection;
struct DBusError {
    void* words[8];
};
void dbus_error_init(DBusError*);
DBusConnection* dbus_bus_get_private(int type, DBusError*);
int dbus_bus_request_name(DBusConnection*, const char*, unsigned, DBusError*);
int dbus_connection_read_write_dispatch(DBusConnection*, int timeout);
}

int main() {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get_private(0 /* session */, &error);
    if (bus == nullptr || dbus_bus_request_name(bus, "org.example.RssProbe", 0, &error) != 1) {
        return 1;
    }
    dbus_connection_read_write_dispatch(bus, 0);
    ReportAndWait("libdbus-1");
}
