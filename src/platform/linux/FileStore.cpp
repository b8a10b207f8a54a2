#include "platform/FileStore.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brennix {
namespace {

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Creates a new file named `base` plus a random suffix, with the permissions any new file
// gets (0666 less the umask, or the folder's default ACL), and returns its descriptor, or
// -1. mkstemp would make it 0600 whatever the umask.
int CreateTemporary(const std::filesystem::path& base, std::string& name) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The name only has to be new in the folder, and O_EXCL checks that.
    static std::atomic<std::uint64_t> calls{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::mt19937_64 random(static_cast<std::uint64_t>(now) ^
                           (static_cast<std::uint64_t>(::getpid()) << 32) ^ ++calls);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = base.string() + ".";
        for (int i = 0; i < 8; ++i) {
            name.push_back(kLetters[pick(random)]);
        }
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The file a write of `path` replaces: symbolic links followed to where they end, a relative
// one read from its own folder. That file need not exist yet. ELOOP in `error` for a chain
// of links that does not end.
std::filesystem::path FinalTarget(std::filesystem::path path, int& error) {
    constexpr int kMostLinks = 40; // the kernel's own limit when it follows a path
    for (int followed = 0; followed < kMostLinks; ++followed) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(path, ec)) {
            return path;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec) {
            error = ec.value();
            return path;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    error = ELOOP;
    return path;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& contents) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    contents.clear();
    char buffer[16384];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

FileWriteResult WriteFileAtomically(const std::string& path, const std::string& contents) {
    // A settings file kept elsewhere through a link stays a link: the file it leads to is
    // the one replaced, in its own folder, where the rename is atomic.
    int linkError = 0;
    const std::filesystem::path target = FinalTarget(path, linkError);
    if (linkError != 0) {
        return {linkError};
    }
    const auto folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    std::string name;
    const int fd = CreateTemporary(folder / ("." + target.filename().string()), name);
    if (fd < 0) {
        return {errno};
    }
    // The first step that fails tells why; the steps after it are left out.
    int error = 0;
    const auto fail = [&error] {
        if (error == 0) {
            error = errno != 0 ? errno : EIO;
        }
    };
    // A replaced file keeps its permissions; a new one has those the creation gave it.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) {
        fail();
    }
    if (error == 0 && !WriteAll(fd, contents)) {
        fail();
    }
    if (error == 0 && ::fsync(fd) != 0) {
        fail();
    }
    if (::close(fd) != 0) {
        fail();
    }
    if (error == 0 && ::rename(name.c_str(), target.c_str()) != 0) {
        fail();
    }
    if (error != 0) {
        ::unlink(name.c_str());
        return {error};
    }
    // The new file is in place and complete. Flushing the folder makes the rename itself
    // survive a power cut; should that flush fail, a power cut can only bring back the old
    // file (or no file, where there was none), never a truncated one, and the caller can do
    // nothing better than what is done: the write counts as done.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        [[maybe_unused]] const int flushed = ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

std::string FileErrorText(int error) {
    return std::strerror(error);
}

bool IsFolderWritable(const std::string& folder) {
    // Permission bits say nothing for root or on a read-only mount: try it.
    std::string pattern = folder + "/.brennix-probe.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(name.data());
    return true;
}

std::string ExecutablePath() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

LineEnd SystemLineEnd() {
    return LineEnd::Lf;
}

} // namespace brennix
