#pragma once

#include "instance/InstancePolicy.h"
#include "platform/win/TickClock.h"
#include "platform/win/WinInstance.h"

#include <string>

namespace brennix {

// The single-instance policy on Windows' named mutex and the message-only window the running
// monitor answers on from its message loop.
class TWinSingleInstance {
public:
    explicit TWinSingleInstance(const std::string& settingsPath);

private:
    brennix::WinInstanceLock lock_;
    brennix::WinHandOverChannel channel_;
    brennix::TickClock clock_;

public:
    brennix::TInstancePolicy policy;
};

} // namespace brennix
