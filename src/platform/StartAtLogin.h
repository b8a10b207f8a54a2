#pragma once

#include <string>

namespace brennix {

// The system's own record of the programs it starts when the user signs in, for this copy
// of Brennix. The record is the truth: no settings file holds it.
class IStartAtLogin {
public:
    virtual ~IStartAtLogin() = default;
    // Whether the system starts this copy at sign-in now.
    virtual bool Enabled() const = 0;
    // Records (on) or removes (off) the start; empty when done, else why not (UTF-8).
    virtual std::string Set(bool on) = 0;
};

} // namespace brennix
