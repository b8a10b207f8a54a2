#pragma once

#include "history/HistoryRecorder.h"
#include "platform/Clock.h"

#include <cstdint>

namespace brennix::history {

// A tick's clocks driven by one test clock: the boot and monotonic clocks show its
// milliseconds (a machine that never sleeps), the wall clock `utcAtZero` plus its seconds.
class FakeRecorderClocks final : public IRecorderClocks {
public:
    FakeRecorderClocks(const IClock& clock, std::int64_t utcAtZero)
        : clock_(clock), utcAtZero_(utcAtZero) {}
    RecorderClocks Now() const override {
        const std::uint64_t ms = clock_.NowMs();
        return RecorderClocks{utcAtZero_ + static_cast<std::int64_t>(ms / 1000), ms, ms};
    }

private:
    const IClock& clock_;
    std::int64_t utcAtZero_;
};

} // namespace brennix::history
