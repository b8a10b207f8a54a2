#pragma once

#include <string_view>

namespace brennix {

// Shows a short message on the desktop (a notification bubble). Texts are UTF-8. Where no
// notification service runs, nothing is shown and nothing fails: a notification is a
// courtesy, never a condition for going on.
class IDesktopNotifier {
public:
    virtual ~IDesktopNotifier() = default;
    virtual void Notify(std::string_view summary, std::string_view body) = 0;
};

} // namespace brennix
