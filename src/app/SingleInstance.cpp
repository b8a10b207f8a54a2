/*
 * Names the lock after the settings file, so starts with the same file meet at one lock; the
 * policy's pauses block the calling thread.
 */
#include "app/SingleInstance.h"

#include <thread>

namespace brennix {

SingleInstance::SingleInstance(brennix::IEventLoop& loop, const std::string& settingsPath,
                               const char* runtimeDir)
    : lock_(brennix::SameFileKey(settingsPath) + ".lock"), channel_(loop, settingsPath, runtimeDir),
      policy(lock_, channel_, clock_,
             [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }) {}

} // namespace brennix
