#pragma once

// A private message bus with nothing on it but what a test puts there, so the test neither
// depends on nor disturbs the desktop it runs in; and a way to run a D-Bus command line
// tool against it while the program's loop serves the bus.
#include "platform/linux/EpollEventLoop.h"
#include "support/RequiredPart.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace brennix::test {

class PrivateBusDaemon {
public:
    // Empty address when dbus-daemon cannot be started. No service is started on demand:
    // the bus has only what the test puts there.
    PrivateBusDaemon() {
        char folder[] = "/tmp/brennix-bus.XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            return;
        }
        folder_ = folder;
        const std::string config = folder_ + "/bus.conf";
        if (FILE* file = std::fopen(config.c_str(), "w")) {
            std::fprintf(file,
                         "<busconfig><type>session</type><listen>unix:dir=%s</listen>"
                         "<policy context=\"default\"><allow send_destination=\"*\"/>"
                         "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                         "</busconfig>",
                         folder);
            std::fclose(file);
        }
        const std::string configOption = "--config-file=" + config;
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execlp("dbus-daemon", "dbus-daemon", configOption.c_str(), "--nofork",
                   "--print-address", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') {
            address_.push_back(c);
        }
        close(out[0]);
    }
    ~PrivateBusDaemon() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }
    PrivateBusDaemon(const PrivateBusDaemon&) = delete;
    PrivateBusDaemon& operator=(const PrivateBusDaemon&) = delete;

    const std::string& Address() const { return address_; }

private:
    std::string folder_;
    pid_t pid_ = -1;
    std::string address_;
};

// Runs the shell command with DBUS_SESSION_BUS_ADDRESS set to `address` while the loop
// serves the program's connections; its standard output.
inline std::string RunServing(EpollEventLoop& loop, const std::string& address,
                              const std::string& command) {
    std::atomic<bool> done{false};
    std::string output;
    std::thread runner([&] {
        const std::string line = "DBUS_SESSION_BUS_ADDRESS='" + address + "' " + command;
        if (FILE* pipe = popen(line.c_str(), "r")) {
            char buffer[4096];
            std::size_t n = 0;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
                output.append(buffer, n);
            }
            pclose(pipe);
        }
        done = true;
    });
    loop.AddTimer(std::chrono::milliseconds(2), [&] {
        if (done) {
            loop.Quit();
        }
        return !done;
    });
    loop.Run();
    runner.join();
    return output;
}

// Lets the loop run until `ready` holds or the time is up; whether it holds.
template <typename Ready>
bool ServeUntil(EpollEventLoop& loop, Ready ready,
                std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    loop.AddTimer(std::chrono::milliseconds(2), [&] {
        const bool stop = ready() || std::chrono::steady_clock::now() > end;
        if (stop) {
            loop.Quit();
        }
        return !stop;
    });
    loop.Run();
    return ready();
}

inline bool HaveTool(const char* tool) {
    const std::string line = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}

} // namespace brennix::test
