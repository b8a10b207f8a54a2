#pragma once

#include "platform/Clock.h"

namespace brennix {

// Windows' own monotonic millisecond count (64 bits: it never wraps).
class TickClock final : public IClock {
public:
    std::uint64_t NowMs() const override;
};

} // namespace brennix
