#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace brennix {

// The most of an echo service's answer that is read; an address is far shorter.
inline constexpr std::size_t kEchoAnswerLimit = 4096;
// How long the lookup may take before it counts as failed.
inline constexpr int kEchoTimeoutMs = 5000;

// How one lookup of the external address ended: the start of the answer's body (at most
// kEchoAnswerLimit bytes, `whole` when it is all of it) and, when it failed, why, in words
// for the user; the words may hold text from the server. A failed lookup's body is what had
// come of a 2xx answer's body when the service stalled.
struct EchoAnswer {
    bool ok = false;
    std::string body;
    std::string error;
    bool whole = false;
};

// One GET to an echo service that answers with the asker's external address, bounded in time
// and in what it takes in, its connection ended with it. The asking thread never waits: the
// answer comes through `ended` on that thread, at the latest after kEchoTimeoutMs.
class IEchoLookup {
public:
    virtual ~IEchoLookup() = default;
    // Asks `url` (UTF-8); does nothing while a lookup runs. A URL that cannot be asked ends
    // the lookup at once, possibly before Start returns.
    virtual void Start(const std::string& url, std::function<void(const EchoAnswer&)> ended) = 0;
    virtual bool Running() const = 0;
};

} // namespace brennix
