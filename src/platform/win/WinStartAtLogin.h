#pragma once

#include "platform/StartAtLogin.h"

namespace brennix {

// Windows starts this copy at sign-in when the user's Run value names it (StartWithWindows.h).
class WinStartAtLogin final : public IStartAtLogin {
public:
    bool Enabled() const override;
    std::string Set(bool on) override;
};

} // namespace brennix
