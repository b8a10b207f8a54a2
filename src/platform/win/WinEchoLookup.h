#pragma once

#include "platform/EchoLookup.h"

#include <memory>
#include <string>

struct HWND__;

namespace brennix {

// Asks an echo service for this machine's external address with one HTTPS (or HTTP) GET
// through WinHTTP on a worker thread, so the window that asked never waits. The lookup
// gives up after kEchoTimeoutMs. When it ends, `message` is posted to `window`; the window
// then takes the answer. One lookup at a time.
class WinEchoLookup {
public:
    WinEchoLookup();
    // Abandons a running lookup: its answer is never posted and nothing of this object is
    // touched by the worker afterwards.
    ~WinEchoLookup();
    WinEchoLookup(const WinEchoLookup&) = delete;
    WinEchoLookup& operator=(const WinEchoLookup&) = delete;

    // Starts a lookup of `url` (UTF-8); false when one is running or the URL cannot be used
    // (the answer then says why and is posted all the same).
    bool Start(const std::string& url, HWND__* window, unsigned message);
    bool Running() const;
    // The answer of the lookup that ended, once its message has arrived; empty before.
    EchoAnswer TakeAnswer();

    // How many lookups' workers, abandoned ones included, have not ended yet.
    static int WorkersRunning();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace brennix
