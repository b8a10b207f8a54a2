#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <filesystem>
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

} // namespace

SingleInstance::SingleInstance(const std::string& settingsPath)
    : settingsPath_(settingsPath),
      lock_(QString::fromStdString(SameFileKey(settingsPath) + ".lock")) {
    // Only a lock whose process has ended is stale; a monitor runs for days.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (server_) {
        server_->close();
    }
    if (lock_.isLocked()) {
        lock_.unlock();
    }
}

QString SingleInstance::ServerName(const std::string& settingsPath) {
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray::fromStdString(SameFileKey(settingsPath)), QCryptographicHash::Sha256);
    return QStringLiteral("brennix-%1-%2")
        .arg(::getuid())
        .arg(QString::fromLatin1(hash.toHex().left(24)));
}

SingleInstance::Start SingleInstance::TakeLock() {
    std::error_code error;
    std::filesystem::create_directories(
        std::filesystem::path(SameFileKey(settingsPath_)).parent_path(), error);
    if (lock_.tryLock(0)) {
        return Start::First;
    }
    return lock_.error() == QLockFile::LockFailedError ? Start::Running : Start::Unguarded;
}

bool SingleInstance::AskRunningToShowOptions(int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    const QString name = ServerName(settingsPath_);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(500)) {
            socket.write(kShowOptions);
            socket.waitForBytesWritten(1000);
            while (socket.bytesAvailable() < static_cast<qint64>(sizeof kDone - 1) &&
                   socket.waitForReadyRead(
                       static_cast<int>(std::max<qint64>(deadline.remainingTime(), 100)))) {
            }
            if (socket.readAll() == kDone) {
                return true;
            }
        }
        QThread::msleep(100);
    }
    return false;
}

int SingleInstance::HandOverToRunning(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    // The running monitor may still be starting; it listens once its windows exist.
    if (AskRunningToShowOptions(10000)) {
        return 0;
    }
    std::fprintf(stderr, "brennix: another Brennix uses %s but does not answer.\n",
                 settingsPath_.c_str());
    return 1;
}

void SingleInstance::Listen(std::function<void()> showOptions) {
    showOptions_ = std::move(showOptions);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = ServerName(settingsPath_);
    // This process holds the lock, so a socket of that name was left by a killed monitor.
    QLocalServer::removeServer(name);
    server_->listen(name);
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(socket); });
        }
    });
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
