/*
 * Builds the policy from the lock, channel and clock, which are declared, and so constructed,
 * before it.
 */
#include "app/win/WinSingleInstance.h"

#include <windows.h>

namespace brennix {

TWinSingleInstance::TWinSingleInstance(const std::string& settingsPath)
    : lock_(settingsPath), channel_(settingsPath),
      policy(lock_, channel_, clock_,
             [](std::chrono::milliseconds pause) { Sleep(static_cast<DWORD>(pause.count())); }) {}

} // namespace brennix
