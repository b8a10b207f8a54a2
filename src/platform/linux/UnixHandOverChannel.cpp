/*
 * Lets a later start pass one line of text to the monitor already running with the same settings
 * file, over a Unix stream socket named after that file's path. The sending side blocks: Send
 * connects, writes the line and waits for the answer. The listening side runs on the event loop:
 * Listen makes the socket, Accept puts connections into pending_ with a watch and a timer, Read
 * gathers the line and asks the callback. Connections leave pending_ through Drop, which releases
 * all that belongs to them.
 */
#include "platform/linux/UnixHandOverChannel.h"

#include "platform/linux/RuntimeFolder.h"
#include "platform/linux/Sha256.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace brennix {
namespace {

constexpr char kDone[] = "ok\n";
// How long listening pauses when the process has no descriptor left.
constexpr auto kResume = std::chrono::milliseconds(200);
// A line longer than this is not one of ours.
constexpr std::size_t kLongestLine = 256;
// How long a later start waits for the socket to take its connection.
constexpr long kConnectMs = 500;

// Refuses a path that does not fit together with its NUL: sun_path has 108 bytes on Linux, so 107
// characters are the most.
bool AddressOf(const std::string& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A listening socket at `path`, or -1 with errno set.
int ListenAt(const std::string& path) {
    sockaddr_un address{};
    if (!AddressOf(path, address)) {
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // Nobody can connect before listen, so the mode is already 0600 when the first connection
    // arrives.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        // close may change errno, which the caller prints.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The kernel records the peer's credentials at the connect, so the peer has no say in them. A
// failed lookup counts as a stranger.
bool FromThisUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

// Held at 0 once the deadline has passed, because poll takes a negative time-out to mean no limit.
long LeftMs(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return std::max<long>(static_cast<long>(left.count()), 0);
}

// Connects within `ms`: a socket whose queue is full takes the connection once there is room.
int ConnectTo(const std::string& path, long ms) {
    sockaddr_un address{};
    if (!AddressOf(path, address)) {
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // Linux applies SO_SNDTIMEO to connect as well. 500 ms becomes 0 s and 500,000 µs.
    const timeval timeout{.tv_sec = ms / 1000, .tv_usec = (ms % 1000) * 1000};
    if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0 ||
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// Resolves symbolic links and dots, so that different spellings of one file can give the same key;
// parts that do not exist yet are allowed. On an error the path is used as given.
std::string SameFileKey(const std::string& path) {
    std::error_code error;
    const auto canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

UnixHandOverChannel::UnixHandOverChannel(IEventLoop& loop, const std::string& settingsPath,
                                         const char* runtimeDir, std::string tmp)
    : loop_(loop), settingsPath_(settingsPath),
      runtimeDir_(runtimeDir != nullptr ? runtimeDir : ""), tmp_(std::move(tmp)) {}

UnixHandOverChannel::~UnixHandOverChannel() {
    StopListening();
}

// Both sides have to derive the same name, so a change here cuts them off from each other. 24
// hexadecimal digits are 96 bits, enough to keep files apart, and the name adds just 33 characters
// to the folder, which helps it fit sun_path.
std::string UnixHandOverChannel::SocketPath(const std::string& settingsPath,
                                            const std::string& folder) {
    return folder + "/brennix-" + Sha256Hex(SameFileKey(settingsPath)).substr(0, 24);
}

std::string UnixHandOverChannel::ExistingSocketPath() const {
    // Only looked up: the running monitor made the folder, and a start that finds none has
    // no one to ask.
    const auto folder = RuntimeFolder(runtimeDir_.c_str(), ::getuid(), tmp_, false);
    return folder.problem == PrivateFolderProblem::None ? SocketPath(settingsPath_, folder.path)
                                                        : std::string();
}

bool UnixHandOverChannel::Send(std::string_view message, std::chrono::milliseconds wait) {
    // Looked up each time: a monitor that is starting makes its folder.
    const std::string path = ExistingSocketPath();
    if (path.empty()) {
        return false;
    }
    const int fd = ConnectTo(path, std::min<long>(static_cast<long>(wait.count()), kConnectMs));
    if (fd < 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // The newline ends the message for Read, so the message itself must not contain one: what
    // follows it would be ignored.
    const std::string line = std::string(message) + "\n";
    std::string answer;
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE, which by default ends
    // the process.
    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size())) {
        for (;;) {
            pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
            const int n =
                ::poll(&ready, 1, static_cast<int>(std::max<long>(LeftMs(deadline), 100)));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            char buffer[64];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            // A monitor whose callback refuses the line closes without an answer; recv then
            // returns 0 and the result is false.
            if (got <= 0 || answer.size() > kLongestLine) {
                break;
            }
            answer.append(buffer, static_cast<std::size_t>(got));
            // sizeof counts the NUL, so three bytes are awaited. A stream may deliver them in
            // pieces, hence the loop.
            if (answer.size() >= sizeof kDone - 1) {
                break;
            }
        }
    }
    ::close(fd);
    return answer == kDone;
}

bool UnixHandOverChannel::Listen(Heard heard) {
    heard_ = std::move(heard);
    const auto folder = RuntimeFolder(runtimeDir_.c_str(), ::getuid(), tmp_, true);
    if (folder.problem != PrivateFolderProblem::None) {
        std::fprintf(stderr,
                     "brennix: %s, so no socket is made there; a later start with this settings "
                     "file cannot reach this monitor.\n",
                     DescribeFolderProblem(folder).c_str());
        return false;
    }
    const std::string path = SocketPath(settingsPath_, folder.path);
    // This process holds the lock, so a socket of that name was left by a killed monitor;
    // the folder is this user's alone, so it is ours.
    struct stat st {};
    // A socket file left in place would make bind fail. lstat does not follow a symbolic link, so
    // only a socket of this user is removed; anything else stays and bind reports it.
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid()) {
        ::unlink(path.c_str());
    }
    listener_ = ListenAt(path);
    if (listener_ < 0) {
        std::fprintf(stderr,
                     "brennix: cannot listen on %s (%s); a later start with this settings file "
                     "cannot reach this monitor.\n",
                     path.c_str(), std::strerror(errno));
        return false;
    }
    socketPath_ = path;
    watch_ = loop_.WatchFd(listener_, IEventLoop::Readable, [this](unsigned) { Accept(); });
    return true;
}

// Takes connections until the queue is empty, when accept4 fails with EAGAIN and the function
// returns to the event loop.
void UnixHandOverChannel::Accept() {
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The connection waits in the queue; the oldest one heard makes room, or a
                // moment passes. Never given up: later starts must find this monitor.
                if (!pending_.empty()) {
                    Drop(pending_.front().fd);
                    continue;
                }
                // The waiting connection keeps the listener readable, so a watch left in place
                // would call Accept over and over. It is made anew when the pause ends.
                loop_.Remove(watch_);
                watch_ = 0;
                resume_ = loop_.AddTimer(kResume, [this] {
                    // The timer has done its work, so its number is forgotten and StopListening
                    // does not remove it later.
                    resume_ = 0;
                    watch_ = loop_.WatchFd(listener_, IEventLoop::Readable,
                                           [this](unsigned) { Accept(); });
                    return false;
                });
            }
            return;
        }
        if (!FromThisUser(fd)) {
            ::close(fd);
            continue;
        }
        // At the limit the oldest connection goes, so that silent ones cannot keep a new start
        // out.
        if (pending_.size() >= kPendingLimit) {
            Drop(pending_.front().fd);
        }
        Pending heard{.fd = fd, .watch = 0, .timer = 0, .line = {}};
        // The callbacks hold the descriptor and not a pointer to the entry, as entries may move
        // when pending_ changes; Read and Drop look it up again.
        heard.watch = loop_.WatchFd(fd, IEventLoop::Readable, [this, fd](unsigned) { Read(fd); });
        heard.timer = loop_.AddTimer(std::chrono::milliseconds(kHandOverMs), [this, fd] {
            Drop(fd);
            return false;
        });
        pending_.push_back(std::move(heard));
    }
}

void UnixHandOverChannel::Read(int fd) {
    const auto found = std::find_if(pending_.begin(), pending_.end(),
                                    [fd](const Pending& p) { return p.fd == fd; });
    if (found == pending_.end()) {
        return;
    }
    char buffer[128];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    // Nothing to read for now: the entry stays and the watch calls again.
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    if (got <= 0) {
        Drop(fd);
        return;
    }
    // A line may arrive in pieces, so it is gathered over several calls until its newline comes.
    found->line.append(buffer, static_cast<std::size_t>(got));
    const auto end = found->line.find('\n');
    if (end == std::string::npos) {
        if (found->line.size() > kLongestLine) {
            Drop(fd); // not one of ours
        }
        return;
    }
    // A copy, so that the text stays valid even if the callback causes the entry to be dropped.
    const std::string line = found->line.substr(0, end);
    // Only a line the callback accepts is answered; otherwise the bare close tells the sender no.
    if (heard_ && heard_(line)) {
        [[maybe_unused]] const ssize_t sent = ::send(fd, kDone, sizeof kDone - 1, MSG_NOSIGNAL);
    }
    Drop(fd);
}

// A descriptor that is no longer listed is ignored, so a second Drop does nothing. Watch and timer
// go before the close, because the system may give the same number to the next connection, which
// they would then hit.
void UnixHandOverChannel::Drop(int fd) {
    const auto found = std::find_if(pending_.begin(), pending_.end(),
                                    [fd](const Pending& p) { return p.fd == fd; });
    if (found == pending_.end()) {
        return;
    }
    loop_.Remove(found->watch);
    loop_.Remove(found->timer);
    ::close(found->fd);
    pending_.erase(found);
}

// The destructor calls this, so the event loop has to outlive the channel; no callback that
// captured `this` may stay behind. The pause timer goes too, since it would otherwise watch a
// closed listener.
void UnixHandOverChannel::StopListening() {
    loop_.Remove(resume_);
    resume_ = 0;
    loop_.Remove(watch_);
    watch_ = 0;
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
        ::unlink(socketPath_.c_str());
    }
    while (!pending_.empty()) {
        Drop(pending_.front().fd);
    }
}

} // namespace brennix
