/*
 * Reads the system's clocks and boot identifier for the history recorder and writes log lines to
 * stderr.
 */
#include "platform/linux/SystemClocks.h"

#include <cstdio>
#include <ctime>
#include <fstream>

namespace brennix::history {

namespace {

// Whole seconds plus the rest rounded down: 5 s and 250,999,999 ns give 5250.
std::uint64_t Milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000;
}

} // namespace

RecorderClocks ReadSystemClocks() {
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    return RecorderClocks{static_cast<std::int64_t>(wall.tv_sec), Milliseconds(CLOCK_BOOTTIME),
                          Milliseconds(CLOCK_MONOTONIC)};
}

std::string ReadBootId(const std::string& path) {
    std::ifstream file(path);
    std::string id;
    // If the file did not open, this reads nothing and `id` stays empty.
    std::getline(file, id);
    return id;
}

void StderrLog::Log(std::string_view message) {
    // The precision bounds the read, as a string_view need not end in a NUL.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

} // namespace brennix::history
