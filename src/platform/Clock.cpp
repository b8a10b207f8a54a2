/*
 * Cuts the steady clock's reading to whole milliseconds; its epoch is unspecified, so only
 * differences count.
 */
#include "platform/Clock.h"

#include <chrono>

namespace brennix {

std::uint64_t SteadyClock::NowMs() const {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace brennix
