/*
 * Turns Windows' 100-nanosecond counts into the milliseconds and whole seconds that a
 * RecorderClocks reading is made of.
 */
#include "platform/win/WinClocks.h"

#include <windows.h>

namespace brennix::history {

namespace {

// 1601-01-01 to 1970-01-01 in FILETIME units.
constexpr std::uint64_t kEpochFileTime = 116'444'736'000'000'000ULL;

} // namespace

std::int64_t UnixMsFromFileTime(std::uint64_t fileTime) {
    // Signed, so a time before 1970 comes out negative instead of wrapping.
    return (static_cast<std::int64_t>(fileTime) - static_cast<std::int64_t>(kEpochFileTime)) /
           10'000;
}

std::int64_t WallClockMs() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return UnixMsFromFileTime(std::uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime);
}

RecorderClocks ReadWindowsClocks() {
    const std::int64_t wallMs = WallClockMs();
    ULONGLONG unbiased = 0;
    QueryUnbiasedInterruptTime(&unbiased);
    // Rounds down before 1970 too: -1 ms gives (-1 - 999) / 1000 = -1, where plain division would
    // give 0.
    const std::int64_t seconds = wallMs >= 0 ? wallMs / 1000 : (wallMs - 999) / 1000;
    return RecorderClocks{seconds, GetTickCount64(), unbiased / 10'000};
}

} // namespace brennix::history
