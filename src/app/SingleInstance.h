#pragma once

#include <QObject>
#include <QTimer>

#include "platform/linux/LockFile.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

// One monitor per settings file: two writers of one file would lose totals. The first
// start takes a lock file beside the settings file and listens on a local socket named
// after the file, in a folder only this user can reach (see RuntimeFolder); a later start
// with the same file asks it to show its options window and ends. A lock left by a killed
// monitor is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Start {
        First,     // this process holds the lock
        Running,   // another process holds it
        Unguarded, // no lock can be made there (read-only folder); runs all the same
    };

    enum class Asked {
        Answered,  // the running monitor shows its options window
        LockTaken, // it ended meanwhile, and this process holds the lock now
        NoAnswer,
    };

    // `runtimeDir` is $XDG_RUNTIME_DIR (null or empty when unset), `tmp` the folder for the
    // fallback.
    SingleInstance(const std::string& settingsPath, const char* runtimeDir,
                   std::string tmp = "/tmp");
    ~SingleInstance() override;

    Start TakeLock();

    // The running monitor is asked to show its options window. Tries for `waitMs`, since
    // that monitor may still be starting, or be ending and about to let the lock go: each
    // time it cannot be reached the lock is tried again.
    Asked AskRunningToShowOptions(int waitMs);

    // One try to reach a running monitor, which neither makes nor takes anything: true once
    // it answered.
    bool AskRunningOnce(int waitMs);

    // Answers later starts by calling `showOptions`. Only after TakeLock gave First. A socket
    // that cannot be made is said on stderr; the monitor runs all the same.
    void Listen(std::function<void()> showOptions);

    // Later starts are no longer answered (they take the lock once it is let go).
    void StopListening();

    // The socket's path for a settings path in `folder`: stable, one per settings file.
    static QString ServerName(const std::string& settingsPath, const std::string& folder);

    // At most this many later starts are heard at a time, each for at most kHandOverMs; an
    // older one gives way to a newer one. So idle connections cost neither processor time nor
    // file descriptors, and the socket keeps listening.
    static constexpr std::size_t kPendingLimit = 4;
    static constexpr int kHandOverMs = 2000;

private:
    void Accept();
    void Drop(class QLocalSocket* socket);
    void Answer(class QLocalSocket* socket);
    QString ExistingServerName() const;

    std::string settingsPath_;
    std::string runtimeDir_;
    std::string tmp_;
    brennix::LockFile lock_;
    int listener_ = -1;
    std::string socketPath_;
    std::unique_ptr<class QSocketNotifier> notifier_;
    // When no descriptor is left to accept with, listening pauses for a moment.
    QTimer resume_;
    std::deque<class QLocalSocket*> pending_;
    std::function<void()> showOptions_;
};
