#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef WITH_GLIB
#include <glib.h>
#endif

// Prints the process's resident set once the name is owned and the connection is idle.
// Built with WITH_GLIB, the program first turns GLib's main context once, as the monitor's
// loop does, so the figure is what the library adds beside GLib.
inline void ReportAndWait(const char* library) {
#ifdef WITH_GLIB
    g_main_context_iteration(nullptr, FALSE);
#endif
    char line[256];
    long rss = -1;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::strncmp(line, "VmRSS:", 6) == 0) {
                rss = std::strtol(line + 6, nullptr, 10);
            }
        }
        std::fclose(status);
    }
    std::printf("%s %ld\n", library, rss);
    std::fflush(stdout);
}
