#pragma once

#include <string>

// Makes one system call of this test program fail on purpose, for the error paths a real
// kernel almost never takes. Calls made through the C library's symbol (the code under test
// and the libraries it uses) are affected; the fault is cleared when the guard ends.
class SystemCallFault {
public:
    // The call named `function` (one of "fchmod", "fsync", "setsockopt", "sigaction") fails
    // with `error` after `skip` calls that still succeed.
    SystemCallFault(const std::string& function, int error, int skip = 0);
    ~SystemCallFault();
    SystemCallFault(const SystemCallFault&) = delete;
    SystemCallFault& operator=(const SystemCallFault&) = delete;

    // How many calls the fault made fail.
    int Failed() const;
};
