#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace brennix {

// How a later start reaches the process that holds the instance lock: one short message
// each way, the later start's line and the running one's answer.
class IHandOverChannel {
public:
    // Given each message heard; true when it was acted on, which the sender is told.
    using Heard = std::function<bool(std::string_view message)>;

    virtual ~IHandOverChannel() = default;

    // The running side: hears later starts from the loop the program waits in. False when
    // there is no channel to listen on; the reason has been said.
    virtual bool Listen(Heard heard) = 0;
    // Later starts are no longer heard.
    virtual void StopListening() = 0;

    // The starting side: sends `message` and waits at most `wait` for the running one to
    // say it acted on it. Makes nothing; false when no one listens or no answer came.
    virtual bool Send(std::string_view message, std::chrono::milliseconds wait) = 0;
};

} // namespace brennix
