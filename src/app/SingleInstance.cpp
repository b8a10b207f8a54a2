#include "app/SingleInstance.h"

#include "platform/linux/RuntimeFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr char kShowOptions[] = "show-options\n";
constexpr char kDone[] = "ok\n";
// How long listening pauses when the process has no descriptor left.
constexpr int kResumeMs = 200;

// A listening socket at `path`, or -1 with errno set.
int ListenAt(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool FromThisUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

// The same file however it was named (relative, through a link).
std::string SameFileKey(const std::string& path) {
    std::error_code error;
    const auto canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

bool Ask(const QString& name, int waitMs) {
    if (name.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(std::min(waitMs, 500))) {
        return false;
    }
    const QDeadlineTimer deadline(waitMs);
    socket.write(kShowOptions);
    socket.waitForBytesWritten(1000);
    while (socket.bytesAvailable() < static_cast<qint64>(sizeof kDone - 1) &&
           socket.waitForReadyRead(
               static_cast<int>(std::max<qint64>(deadline.remainingTime(), 100)))) {
    }
    return socket.readAll() == kDone;
}

} // namespace

SingleInstance::SingleInstance(const std::string& settingsPath, const char* runtimeDir,
                               std::string tmp)
    : settingsPath_(settingsPath), runtimeDir_(runtimeDir != nullptr ? runtimeDir : ""),
      tmp_(std::move(tmp)), lock_(SameFileKey(settingsPath) + ".lock") {}

SingleInstance::~SingleInstance() {
    // Later starts find no socket first, then the lock free.
    StopListening();
    lock_.Unlock();
}

QString SingleInstance::ServerName(const std::string& settingsPath, const std::string& folder) {
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray::fromStdString(SameFileKey(settingsPath)), QCryptographicHash::Sha256);
    return QString::fromStdString(folder) + QStringLiteral("/brennix-") +
           QString::fromLatin1(hash.toHex().left(24));
}

SingleInstance::Start SingleInstance::TakeLock() {
    // No folder is made for the lock: the settings file's folder exists (the program's own
    // is made at the start, another one must be there), or the monitor runs unguarded.
    switch (lock_.TryLock()) {
    case brennix::LockFile::Take::Taken:
        return Start::First;
    case brennix::LockFile::Take::Held:
        return Start::Running;
    case brennix::LockFile::Take::Unavailable:
        break;
    }
    return Start::Unguarded;
}

QString SingleInstance::ExistingServerName() const {
    // Only looked up: the running monitor made the folder, and a start that finds none has
    // no one to ask.
    const auto folder = brennix::RuntimeFolder(runtimeDir_.c_str(), ::getuid(), tmp_, false);
    return folder.problem == brennix::PrivateFolderProblem::None
               ? ServerName(settingsPath_, folder.path)
               : QString();
}

bool SingleInstance::AskRunningOnce(int waitMs) {
    return Ask(ExistingServerName(), waitMs);
}

SingleInstance::Asked SingleInstance::AskRunningToShowOptions(int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        // Looked up each time: a monitor that is starting makes its folder.
        if (Ask(ExistingServerName(),
                static_cast<int>(std::max<qint64>(deadline.remainingTime(), 100)))) {
            return Asked::Answered;
        }
        // A monitor that is ending stops answering before it lets the lock go.
        if (lock_.TryLock() == brennix::LockFile::Take::Taken) {
            return Asked::LockTaken;
        }
        if (deadline.hasExpired()) {
            return Asked::NoAnswer;
        }
        QThread::msleep(100);
    }
}

void SingleInstance::Listen(std::function<void()> showOptions) {
    showOptions_ = std::move(showOptions);
    const auto folder = brennix::RuntimeFolder(runtimeDir_.c_str(), ::getuid(), tmp_, true);
    if (folder.problem != brennix::PrivateFolderProblem::None) {
        std::fprintf(stderr,
                     "brennix: %s, so no socket is made there; a later start with this settings "
                     "file cannot reach this monitor.\n",
                     brennix::DescribeFolderProblem(folder).c_str());
        return;
    }
    const QString name = ServerName(settingsPath_, folder.path);
    // This process holds the lock, so a socket of that name was left by a killed monitor;
    // the folder is this user's alone, so it is ours.
    struct stat st {};
    if (::lstat(name.toLocal8Bit().constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
        st.st_uid == ::getuid()) {
        ::unlink(name.toLocal8Bit().constData());
    }
    const std::string path = name.toLocal8Bit().toStdString();
    listener_ = ListenAt(path);
    if (listener_ < 0) {
        std::fprintf(stderr,
                     "brennix: cannot listen on %s (%s); a later start with this settings file "
                     "cannot reach this monitor.\n",
                     path.c_str(), std::strerror(errno));
        return;
    }
    socketPath_ = path;
    notifier_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
    resume_.setSingleShot(true);
    resume_.setInterval(kResumeMs);
    connect(&resume_, &QTimer::timeout, this, [this] {
        if (notifier_) {
            notifier_->setEnabled(true);
        }
    });
}

void SingleInstance::Accept() {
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
                    Drop(pending_.front());
                    continue;
                }
                notifier_->setEnabled(false);
                resume_.start();
            }
            return;
        }
        if (!FromThisUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            continue;
        }
        if (pending_.size() >= kPendingLimit) {
            Drop(pending_.front());
        }
        pending_.push_back(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
        QTimer::singleShot(kHandOverMs, socket, [this, socket] { Drop(socket); });
    }
}

void SingleInstance::Drop(QLocalSocket* socket) {
    const auto found = std::find(pending_.begin(), pending_.end(), socket);
    if (found == pending_.end()) {
        return;
    }
    pending_.erase(found);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::StopListening() {
    resume_.stop();
    notifier_.reset();
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
        ::unlink(socketPath_.c_str());
    }
    while (!pending_.empty()) {
        Drop(pending_.front());
    }
}

void SingleInstance::Answer(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > 256) {
            Drop(socket); // not one of ours
        }
        return;
    }
    const QByteArray line = socket->readLine();
    if (line == kShowOptions && showOptions_) {
        showOptions_();
        socket->write(kDone);
        socket->flush();
    }
    Drop(socket);
}
