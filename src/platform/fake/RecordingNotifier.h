/*
 * Collects notifications in a list instead of showing them; Notify copies both texts, so the
 * caller's views need not outlive the call.
 */
#pragma once

#include "platform/DesktopNotifier.h"

#include <string>
#include <vector>

namespace brennix {

// Keeps every notification, in order.
class RecordingNotifier final : public IDesktopNotifier {
public:
    struct Message {
        std::string summary;
        std::string body;
    };

    void Notify(std::string_view summary, std::string_view body) override {
        messages.push_back(Message{std::string(summary), std::string(body)});
    }

    std::vector<Message> messages;
};

} // namespace brennix
