#include "history/fake/GeneratedTraffic.h"

#include <random>

namespace brennix::history {

namespace {

// Bytes in one hour: a floor, more in the evening, an occasional large download.
ByteCounts HourTraffic(std::mt19937& random, int localHour, double scale) {
    std::uniform_real_distribution<double> noise(0.5, 1.5);
    const bool evening = localHour >= 18 && localHour <= 23;
    const bool night = localHour < 7;
    double down = (night ? 20e6 : evening ? 900e6 : 250e6) * noise(random);
    if (std::uniform_int_distribution<int>(0, 40)(random) == 0) {
        down += 6e9 * noise(random); // an update or a film
    }
    const double up = down * 0.12 * noise(random);
    return ByteCounts{static_cast<std::uint64_t>(down * scale),
                      static_cast<std::uint64_t>(up * scale)};
}

} // namespace

void FillWithGeneratedTraffic(MemoryHistorySource& source, const ITimeZone& zone,
                              std::int64_t nowUtc, int days, std::uint32_t seed) {
    source.AddAdapter(AdapterInfo{"eth0", "eth0", "52:54:00:12:34:56"});
    source.AddAdapter(AdapterInfo{"wlan0", "wlan0", "7a:11:22:33:44:55"});
    std::mt19937 random(seed);
    // Rows are filed by the instant the local hour began, which in a zone like +5:30 is not
    // a whole UTC hour.
    const std::int64_t secondOfMinute = ((nowUtc % 60) + 60) % 60;
    const std::int64_t lastHour = nowUtc - secondOfMinute - zone.Local(nowUtc).minute * 60;
    for (std::int64_t start = lastHour - std::int64_t{days} * 24 * 3600; start <= lastHour;
         start += 3600) {
        const LocalTime local = zone.Local(start);
        for (const auto& [key, scale] : {std::pair{"eth0", 1.0}, std::pair{"wlan0", 0.15}}) {
            const ByteCounts bytes = HourTraffic(random, local.hour, scale);
            source.AddHour(key, start, bytes);
            source.AddDay(key, local.date, bytes);
        }
    }
}

} // namespace brennix::history
