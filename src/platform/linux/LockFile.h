#pragma once

#include "platform/InstanceLock.h"

#include <string>

namespace brennix {

// A lock file that marks one running process: an advisory lock (flock) on an open file that
// holds the process's id on its first line. The kernel lets the lock go when the process ends
// however it ends, so a file left behind by a killed process is taken over by the next one.
class LockFile final : public IInstanceLock {
public:
    using Take = IInstanceLock::Take;

    explicit LockFile(std::string path) : path_(std::move(path)) {}
    ~LockFile() override { Unlock(); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Never waits.
    Take TryLock();
    bool Locked() const { return fd_ >= 0; }
    // Removes the file, then lets the lock go.
    void Unlock();

    Take TryTake() override { return TryLock(); }
    void Release() override { Unlock(); }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace brennix
