/*
 * Locks the one byte at kByte with a Linux open-file-description lock; handle_ keeps the
 * descriptor, and with it the lock, until Release.
 */
#ifndef _WIN32
#include "history/sqlite/WriterLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace brennix::history {

bool WriterLock::Take(const std::string& path, std::string& problem) {
    const int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    handle_ = fd;
    // An open-file-description lock: it belongs to this descriptor alone.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // 1 << 62 still fits a signed 64-bit off_t, whose largest value is 2^63 - 1.
    lock.l_start = static_cast<off_t>(kByte);
    lock.l_len = 1;
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) {
        return true;
    }
    // F_OFD_SETLK does not wait, so a taken byte is reported at once.
    if (errno == EAGAIN || errno == EACCES) {
        problem = HeldByAnotherWriter(path);
        return false;
    }
    return true;
}

void WriterLock::Release() {
    if (handle_ >= 0) {
        close(static_cast<int>(handle_));
        handle_ = -1;
    }
}

} // namespace brennix::history
#endif
