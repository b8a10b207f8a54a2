#pragma once

#include "instance/InstancePolicy.h"
#include "platform/Clock.h"
#include "platform/linux/LockFile.h"
#include "platform/linux/UnixHandOverChannel.h"

#include <string>

namespace brennix {

// The single-instance policy on Linux's lock file beside the settings file and the Unix
// socket the running monitor answers on from the program's loop.
class SingleInstance {
public:
    // `runtimeDir` is $XDG_RUNTIME_DIR (null or empty when unset).
    SingleInstance(brennix::IEventLoop& loop, const std::string& settingsPath,
                   const char* runtimeDir);

private:
    // No folder is made for the lock: the settings file's folder exists (the program's own
    // is made at the start, another one must be there), or the monitor runs unguarded.
    brennix::LockFile lock_;
    brennix::UnixHandOverChannel channel_;
    brennix::SteadyClock clock_;

public:
    brennix::TInstancePolicy policy;
};

} // namespace brennix
