#include "platform/linux/LockFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brennix {

LockFile::Take LockFile::TryLock() {
    if (fd_ >= 0) {
        return Take::Taken;
    }
    for (;;) {
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            return Take::Unavailable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Take::Held : Take::Unavailable;
        }
        // The holder removes the file before it lets the lock go: a lock taken on a file that
        // was removed meanwhile marks nothing, and the path's new file is tried instead.
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0 || ::lstat(path_.c_str(), &named) != 0 ||
            opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        // The process's id is for people to read; the lock holds without it.
        const std::string text = std::to_string(::getpid()) + "\nbrennix\n";
        [[maybe_unused]] const bool written =
            ::ftruncate(fd, 0) == 0 &&
            ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
        fd_ = fd;
        return Take::Taken;
    }
}

void LockFile::Unlock() {
    if (fd_ < 0) {
        return;
    }
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

} // namespace brennix
