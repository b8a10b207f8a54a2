#include "app/SingleInstance.h"

#include "platform/linux/RuntimeFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr char kShowOptions[] = "show-options\n";
constexpr char kDone[] = "ok\n";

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
      tmp_(std::move(tmp)), lock_(QString::fromStdString(SameFileKey(settingsPath) + ".lock")) {
    // Only a lock whose process has ended is stale; a monitor runs for days.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    // Later starts find no socket first, then the lock free.
    StopListening();
    if (lock_.isLocked()) {
        lock_.unlock();
    }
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
    if (lock_.tryLock(0)) {
        return Start::First;
    }
    return lock_.error() == QLockFile::LockFailedError ? Start::Running : Start::Unguarded;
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
        if (lock_.tryLock(0)) {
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
        QLocalServer::removeServer(name);
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        std::fprintf(stderr,
                     "brennix: cannot listen on %s (%s); a later start with this settings file "
                     "cannot reach this monitor.\n",
                     name.toLocal8Bit().constData(),
                     server_->errorString().toLocal8Bit().constData());
        server_.reset();
        return;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(socket); });
        }
    });
}

void SingleInstance::StopListening() {
    if (server_) {
        server_->close();
        server_.reset();
    }
}

void SingleInstance::Answer(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > 256) {
            socket->abort(); // not one of ours
        }
        return;
    }
    const QByteArray line = socket->readLine();
    if (line == kShowOptions && showOptions_) {
        showOptions_();
        socket->write(kDone);
        socket->flush();
    }
    socket->disconnectFromServer();
}
