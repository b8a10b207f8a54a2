#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <functional>
#include <memory>
#include <string>

// One monitor per settings file: two writers of one file would lose totals. The first
// start takes a lock file beside the settings file and listens on a local socket named
// after the file; a later start with the same file asks it to show its options window and
// ends. A lock left by a killed monitor is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Start {
        First,     // this process holds the lock
        Running,   // another process holds it
        Unguarded, // no lock can be made there (read-only folder); runs all the same
    };

    explicit SingleInstance(const std::string& settingsPath);
    ~SingleInstance() override;

    Start TakeLock();

    // The running monitor is asked to show its options window; true once it answered.
    // Tries for `waitMs`, since that monitor may still be starting.
    bool AskRunningToShowOptions(int waitMs);

    // The whole of a later start: asks the running monitor, says on stderr when it does not
    // answer, and gives the exit status (0 once it answered, else 1).
    int HandOverToRunning(int argc, char** argv);

    // Answers later starts by calling `showOptions`. Only after TakeLock gave First.
    void Listen(std::function<void()> showOptions);

    // The socket's name for a settings path: stable, private to the user.
    static QString ServerName(const std::string& settingsPath);

private:
    void Answer(class QLocalSocket* socket);

    std::string settingsPath_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> showOptions_;
};
