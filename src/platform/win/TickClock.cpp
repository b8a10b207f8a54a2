/*
 * Gives the milliseconds since Windows started.
 */
#include "platform/win/TickClock.h"

#include <windows.h>

namespace brennix {

std::uint64_t TickClock::NowMs() const {
    return ::GetTickCount64();
}

} // namespace brennix
