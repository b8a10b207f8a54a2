/*
 * Defines four C library functions anew for the test program; each either fails on request or
 * passes the call on to the real one. A SystemCallFault fills the one shared record, Inject
 * consults it at each wrapped call, and the destructor clears it. There is room for one fault at a
 * time: a second guard replaces the first.
 */
#include "SystemCallFaults.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plain data, so that it is in place before any constructor runs: libraries call these
// functions while the program starts.
struct Fault {
    const char* function;
    int error;
    int skip;
    int failed;
};

Fault g_fault{};
// Owns the characters g_fault.function points to. Until a guard is made that pointer is null, so
// Inject does not touch this string during start-up.
std::string g_name;

// Whether the call named `function` is to fail now; sets errno when it is.
bool Inject(const char* function) {
    if (g_fault.function == nullptr || std::strcmp(g_fault.function, function) != 0) {
        return false;
    }
    // Only calls of the named function count. With skip 1 the first passes and lowers skip to 0;
    // the second and all later ones fail.
    if (g_fault.skip > 0) {
        --g_fault.skip;
        return false;
    }
    ++g_fault.failed;
    errno = g_fault.error;
    return true;
}

template <typename F> F Next(const char* name) {
    static_assert(sizeof(F) == sizeof(void*));
    // RTLD_NEXT searches behind this program's own definition. A default look-up would find the
    // wrapper again, which would then call itself without end.
    void* symbol = ::dlsym(RTLD_NEXT, name);
    F function{};
    // Copies the bytes because standard C++ does not promise a cast from an object pointer to a
    // function pointer.
    __builtin_memcpy(&function, &symbol, sizeof function);
    return function;
}

} // namespace

SystemCallFault::SystemCallFault(const std::string& function, int error, int skip) {
    g_name = function;
    g_fault = Fault{g_name.c_str(), error, skip, 0};
}

SystemCallFault::~SystemCallFault() {
    g_fault = Fault{};
}

int SystemCallFault::Failed() const {
    return g_fault.failed;
}

extern "C" {

int fchmod(int fd, mode_t mode) {
    static const auto real = Next<int (*)(int, mode_t)>("fchmod");
    return Inject("fchmod") ? -1 : real(fd, mode);
}

int fsync(int fd) {
    static const auto real = Next<int (*)(int)>("fsync");
    return Inject("fsync") ? -1 : real(fd);
}

int setsockopt(int fd, int level, int name, const void* value, socklen_t length) noexcept {
    static const auto real = Next<int (*)(int, int, int, const void*, socklen_t)>("setsockopt");
    return Inject("setsockopt") ? -1 : real(fd, level, name, value, length);
}

int sigaction(int number, const struct sigaction* action, struct sigaction* old) noexcept {
    static const auto real =
        Next<int (*)(int, const struct sigaction*, struct sigaction*)>("sigaction");
    return Inject("sigaction") ? -1 : real(number, action, old);
}

} // extern "C"
