/*
 * Measures the resident set of a process owning a name through sd-bus.
 */
#include "common.h"

#include <systemd/sd-bus.h>

int main() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0 || sd_bus_request_name(bus, "org.example.RssProbe", 0) < 0) {
        return 1;
    }
    sd_bus_process(bus, nullptr);
    ReportAndWait("sd-bus");
    // Released after the report, so the figure includes the open connection.
    sd_bus_flush_close_unref(bus);
}
