#pragma once

#include "platform/HandOverChannel.h"
#include "platform/InstanceLock.h"

#include <string>

namespace brennix {

// The settings file's own name for the instance lock and channel, the same however its path
// is spelled in letter case (Windows paths ignore case).
std::wstring InstanceName(const std::string& settingsPath);

// A named mutex of the session: the system closes a killed holder's handle, which lets it go.
class WinInstanceLock final : public IInstanceLock {
public:
    explicit WinInstanceLock(const std::string& settingsPath);
    ~WinInstanceLock() override;
    WinInstanceLock(const WinInstanceLock&) = delete;
    WinInstanceLock& operator=(const WinInstanceLock&) = delete;

    Take TryTake() override;
    void Release() override;

private:
    std::wstring name_;
    void* mutex_ = nullptr;
};

// A message-only window named after the settings file, which a later start finds and sends
// its line to (WM_COPYDATA); the window's answer says whether it was acted on.
class WinHandOverChannel final : public IHandOverChannel {
public:
    explicit WinHandOverChannel(const std::string& settingsPath);
    ~WinHandOverChannel() override;
    WinHandOverChannel(const WinHandOverChannel&) = delete;
    WinHandOverChannel& operator=(const WinHandOverChannel&) = delete;

    // Heard from the thread's message loop.
    bool Listen(Heard heard) override;
    void StopListening() override;
    bool Send(std::string_view message, std::chrono::milliseconds wait) override;

    // Called by the window.
    bool Hear(std::string_view message) const { return heard_ && heard_(message); }

private:
    std::wstring title_;
    Heard heard_;
    void* window_ = nullptr;
};

} // namespace brennix
