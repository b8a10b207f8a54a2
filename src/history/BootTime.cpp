/*
 * Gives a boot an identity derived from its start time. BootIdFor prefers an id already stored
 * with a reading, so that small shifts of the wall clock do not look like a restart, and makes a
 * new id only when no reading matches.
 */
#include "history/BootTime.h"

#include <charconv>
#include <string_view>

namespace brennix::history {

namespace {

constexpr std::string_view kPrefix = "boot-";

bool ParseBootId(const std::string& id, std::int64_t& bootTime) {
    // An id that is the bare prefix is refused, and so is one with anything after the number.
    if (id.size() <= kPrefix.size() || id.compare(0, kPrefix.size(), kPrefix) != 0) {
        return false;
    }
    const char* end = id.data() + id.size();
    const auto [last, error] = std::from_chars(id.data() + kPrefix.size(), end, bootTime);
    return error == std::errc() && last == end;
}

} // namespace

std::int64_t BootTimeSeconds(std::int64_t wallMs, std::uint64_t sinceBootMs) {
    // 1500 ms gives 2 s, while -1500 ms gives -1 s.
    const std::int64_t bootMs = wallMs - static_cast<std::int64_t>(sinceBootMs);
    // Rounded to the nearest second, halves away from the past.
    return bootMs >= 0 ? (bootMs + 500) / 1000 : -((-bootMs + 499) / 1000);
}

std::string BootIdFor(std::int64_t bootTime, std::uint64_t sinceBootMs,
                      const std::map<std::string, CounterReading>& stored) {
    for (const auto& [key, reading] : stored) {
        std::int64_t storedTime = 0;
        if (!ParseBootId(reading.bootId, storedTime) || reading.bootMs > sinceBootMs) {
            continue;
        }
        const std::int64_t apart =
            storedTime > bootTime ? storedTime - bootTime : bootTime - storedTime;
        if (apart <= kBootTimeSlackSeconds) {
            // The stored text is returned unchanged, because CountIncrement compares boot ids for
            // equality.
            return reading.bootId;
        }
    }
    return std::string(kPrefix) + std::to_string(bootTime);
}

} // namespace brennix::history
