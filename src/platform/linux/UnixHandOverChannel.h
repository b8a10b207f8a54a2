#pragma once

#include "platform/EventLoop.h"
#include "platform/HandOverChannel.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>

namespace brennix {

// The hand-over channel on a Unix socket named after the settings file, in a folder only
// this user can reach (see RuntimeFolder). One line each way; a connection from another user
// is closed unheard.
class UnixHandOverChannel final : public IHandOverChannel {
public:
    // `runtimeDir` is $XDG_RUNTIME_DIR (null or empty when unset), `tmp` the folder for the
    // fallback. The running side listens on `loop`.
    UnixHandOverChannel(IEventLoop& loop, const std::string& settingsPath, const char* runtimeDir,
                        std::string tmp = "/tmp");
    ~UnixHandOverChannel() override;
    UnixHandOverChannel(const UnixHandOverChannel&) = delete;
    UnixHandOverChannel& operator=(const UnixHandOverChannel&) = delete;

    // Only while this process holds the instance lock: a socket of the channel's name was
    // then left by a killed monitor and is replaced. A folder or socket that cannot be made
    // is said on stderr.
    bool Listen(Heard heard) override;
    void StopListening() override;
    bool Send(std::string_view message, std::chrono::milliseconds wait) override;

    // The socket's path for a settings path in `folder`: stable, one per settings file.
    static std::string SocketPath(const std::string& settingsPath, const std::string& folder);

    // At most this many later starts are heard at a time, each for at most kHandOverMs; an
    // older one gives way to a newer one. So idle connections cost neither processor time nor
    // file descriptors, and the socket keeps listening.
    static constexpr std::size_t kPendingLimit = 4;
    static constexpr int kHandOverMs = 2000;

private:
    struct Pending {
        int fd = -1;
        IEventLoop::Id watch = 0;
        IEventLoop::Id timer = 0;
        std::string line;
    };

    void Accept();
    void Read(int fd);
    void Drop(int fd);
    std::string ExistingSocketPath() const;

    IEventLoop& loop_;
    std::string settingsPath_;
    std::string runtimeDir_;
    std::string tmp_;
    Heard heard_;
    int listener_ = -1;
    std::string socketPath_;
    IEventLoop::Id watch_ = 0;
    // When no descriptor is left to accept with, listening pauses for a moment.
    IEventLoop::Id resume_ = 0;
    std::deque<Pending> pending_;
};

// The same file however it was named (relative, through a link).
std::string SameFileKey(const std::string& path);

} // namespace brennix
