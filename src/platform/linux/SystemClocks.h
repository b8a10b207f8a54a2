#pragma once

#include "history/HistoryRecorder.h"

#include <string>

namespace brennix::history {

// The wall, boot (CLOCK_BOOTTIME) and monotonic clocks, read together.
RecorderClocks ReadSystemClocks();

class SystemClocks final : public IRecorderClocks {
public:
    RecorderClocks Now() const override { return ReadSystemClocks(); }
};

// The kernel's identifier of this boot; empty where it cannot be read.
std::string ReadBootId(const std::string& path = "/proc/sys/kernel/random/boot_id");

// Writes each message as one line on stderr.
class StderrLog final : public ILogSink {
public:
    void Log(std::string_view message) override;
};

} // namespace brennix::history
