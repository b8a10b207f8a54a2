#pragma once

#include "platform/EchoLookup.h"
#include "platform/win/WinEchoLookup.h"

#include <functional>
#include <string>

struct HWND__;

namespace brennix {

// The external address lookup of the Windows program: WinEchoLookup's worker, its answer
// handed over on the thread that asked through a message-only window of its own.
class WinEchoService final : public IEchoLookup {
public:
    WinEchoService();
    ~WinEchoService() override;
    WinEchoService(const WinEchoService&) = delete;
    WinEchoService& operator=(const WinEchoService&) = delete;

    void Start(const std::string& url, std::function<void(const EchoAnswer&)> ended) override;
    bool Running() const override { return static_cast<bool>(ended_); }

    // The answer's message arrived.
    void Arrived();

private:
    HWND__* window_ = nullptr;
    WinEchoLookup lookup_;
    std::function<void(const EchoAnswer&)> ended_;
};

} // namespace brennix
