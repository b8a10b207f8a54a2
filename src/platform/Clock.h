#pragma once

#include <cstdint>

namespace brennix {

// A monotonic millisecond clock: it never jumps with the wall clock.
class IClock {
public:
    virtual ~IClock() = default;
    virtual std::uint64_t NowMs() const = 0;
};

class SteadyClock final : public IClock {
public:
    std::uint64_t NowMs() const override;
};

} // namespace brennix
