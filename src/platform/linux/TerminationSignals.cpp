/*
 * Turns signals into bytes on a non-blocking socket pair: the handler writes the number into one
 * end and TakeSignal reads it from the other. The pair belongs to the process and is reused by a
 * later object, while the list of installed handlers belongs to the object and tells its
 * destructor what to reset.
 */
#include "platform/linux/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace brennix {
namespace {

// Made once and kept for the life of the process: a handler may still run while an object
// ends.
int g_pipe[2] = {-1, -1};

struct Named {
    int number;
    const char* name;
};
constexpr Named kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

void OnSignal(int number) {
    // write may change errno, which the interrupted code could be about to read.
    const auto saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // The end does not block, so with a full queue the byte is dropped instead of hanging the
    // handler.
    [[maybe_unused]] auto n = ::write(g_pipe[0], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals() {
    std::string missing;
    if (g_pipe[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        missing = "SIGTERM SIGINT SIGHUP";
    } else {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const auto& [number, name] : kSignals) {
            if (::sigaction(number, &action, nullptr) == 0) {
                installed_.push_back(number);
            } else {
                missing += std::string(missing.empty() ? "" : " ") + name;
            }
        }
    }
    // Such a signal still ends the program, but without saving the settings.
    if (!missing.empty()) {
        std::fprintf(stderr, "brennix: no handler for termination signals: %s\n", missing.c_str());
    }
}

TerminationSignals::~TerminationSignals() {
    for (const int number : installed_) {
        std::signal(number, SIG_DFL);
    }
}

int TerminationSignals::Descriptor() const {
    return g_pipe[1];
}

int TerminationSignals::TakeSignal() {
    unsigned char byte = 0;
    // A queued SIGTERM gives 15; on an empty queue read fails and the answer is 0.
    return g_pipe[1] >= 0 && ::read(g_pipe[1], &byte, 1) == 1 ? byte : 0;
}

} // namespace brennix
