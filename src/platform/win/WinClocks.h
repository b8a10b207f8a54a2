#pragma once

#include "history/HistoryRecorder.h"

#include <cstdint>

namespace brennix::history {

// The wall clock (GetSystemTimePreciseAsFileTime), the time since boot that runs on through
// sleep (GetTickCount64) and the one that stops then (QueryUnbiasedInterruptTime), read
// together.
RecorderClocks ReadWindowsClocks();

class WindowsClocks final : public IRecorderClocks {
public:
    RecorderClocks Now() const override { return ReadWindowsClocks(); }
};

// Milliseconds since the epoch of a FILETIME's 100-nanosecond units since 1601.
std::int64_t UnixMsFromFileTime(std::uint64_t fileTime);

// The wall clock in milliseconds since the epoch.
std::int64_t WallClockMs();

} // namespace brennix::history
