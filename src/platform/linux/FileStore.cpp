#include "platform/FileStore.h"

#include "platform/PathTrust.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brennix {
namespace {

// A descriptor that is closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Reset(-1); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        Reset(std::exchange(other.fd_, -1));
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset(int fd) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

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

// Creates a new file in `folder` named `base` plus a random suffix, with the permissions any
// new file gets (0666 less the umask, or the folder's default ACL), and returns its
// descriptor, or -1. mkstemp would make it 0600 whatever the umask.
int CreateTemporary(int folder, const std::string& base, std::string& name) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The name only has to be new in the folder, and O_EXCL checks that (a link planted at
    // the name included: it is never followed).
    static std::atomic<std::uint64_t> calls{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::mt19937_64 random(static_cast<std::uint64_t>(now) ^
                           (static_cast<std::uint64_t>(::getpid()) << 32) ^ ++calls);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = base + ".";
        for (int i = 0; i < 8; ++i) {
            name.push_back(kLetters[pick(random)]);
        }
        const int fd = ::openat(folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

EntryFacts FactsOf(const struct stat& st) {
    return {true, S_ISLNK(st.st_mode), static_cast<std::uint32_t>(st.st_uid),
            static_cast<std::uint32_t>(st.st_mode & 07777)};
}

// The names of a path's parts, without the empty and "." ones.
void PushParts(const std::string& path, std::deque<std::string>& parts) {
    std::deque<std::string> own;
    for (const auto& part : std::filesystem::path(path).relative_path()) {
        const std::string name = part.string();
        if (!name.empty() && name != ".") {
            own.push_back(name);
        }
    }
    parts.insert(parts.begin(), own.begin(), own.end());
}

// Where a walk along a path ended: the open folder that holds the file and the file's name
// in it, or why it stopped.
struct Place {
    Descriptor folder;
    std::string name;
    std::string path; // the folder's path and the name, every link resolved
    EntryFacts folderFacts;
    int error = 0;
    std::string problem; // set for a refusal by the rule
};

// The path of a folder from its names below the root; empty for the root itself.
std::string Joined(const std::vector<std::string>& names) {
    std::string path;
    for (const auto& name : names) {
        path += "/" + name;
    }
    return path;
}

// Walks `given` from the root one entry at a time, through open folders, so that what is
// judged is what is used: each step is looked at without following it, and a symbolic link
// is followed only when the rule allows it (the rule's steadiness keeps a judged link from
// being swapped before it is read).
Place Walk(const std::string& given) {
    constexpr int kMostLinks = 40; // the kernel's own limit when it follows a path
    Place place;
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(given, ec);
    if (ec) {
        place.error = ec.value();
        return place;
    }
    std::deque<std::string> rest;
    PushParts(absolute.string(), rest);
    if (rest.empty()) {
        place.error = EISDIR;
        return place;
    }
    place.folder.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::vector<std::string> at; // the open folder's names from the root
    std::vector<PathStep> steps;
    const auto user = static_cast<std::uint32_t>(::geteuid());
    int links = 0;
    while (!rest.empty()) {
        if (!place.folder.Valid()) {
            place.error = errno != 0 ? errno : EIO;
            return place;
        }
        std::string name = std::move(rest.front());
        rest.pop_front();
        if (name == "..") {
            place.folder.Reset(
                ::openat(place.folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!at.empty()) {
                at.pop_back();
            }
            if (rest.empty()) {
                place.error = EISDIR;
                return place;
            }
            continue;
        }
        const bool last = rest.empty();
        struct stat folderStat {};
        struct stat st {};
        if (::fstat(place.folder.Get(), &folderStat) != 0) {
            place.error = errno;
            return place;
        }
        PathStep step{Joined(at) + "/" + name, FactsOf(folderStat), {}};
        const bool exists =
            ::fstatat(place.folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!exists && (errno != ENOENT || !last)) {
            place.error = errno;
            return place;
        }
        if (exists) {
            step.entry = FactsOf(st);
        } else {
            step.entry.exists = false;
        }
        steps.push_back(step);
        if (std::string why = WhyWayIsRefused(steps, user); !why.empty()) {
            place.error = EPERM;
            place.problem = std::move(why);
            return place;
        }
        if (exists && S_ISLNK(st.st_mode)) {
            if (++links > kMostLinks) {
                place.error = ELOOP;
                return place;
            }
            std::vector<char> target(PATH_MAX + 1);
            const ssize_t n =
                ::readlinkat(place.folder.Get(), name.c_str(), target.data(), target.size());
            if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
                place.error = n < 0 ? errno : ENAMETOOLONG;
                return place;
            }
            const std::string to(target.data(), static_cast<std::size_t>(n));
            const std::size_t before = rest.size();
            PushParts(to, rest);
            if (!to.empty() && to.front() == '/') {
                place.folder.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                at.clear();
            }
            if (rest.size() == before) {
                // A link to "/" or ".": a folder, not a file.
                place.error = EISDIR;
                return place;
            }
            continue;
        }
        if (last) {
            place.folderFacts = step.folder;
            place.name = name;
            place.path = step.path;
            return place;
        }
        if (!S_ISDIR(st.st_mode)) {
            place.error = ENOTDIR;
            return place;
        }
        place.folder.Reset(::openat(place.folder.Get(), name.c_str(),
                                    O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        at.push_back(name);
    }
    place.error = EISDIR;
    return place;
}

// How a special file is named in a refusal.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a plain file";
}

std::string NotRegular(mode_t mode) {
    return std::string("it is ") + KindOf(mode) + ", not a regular file";
}

std::string TooLarge() {
    return "it is larger than " + std::to_string(kOwnFileMostBytes >> 20) +
           " MiB, more than a settings file ever holds";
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

OwnFileRead ReadOwnFile(const std::string& path) {
    OwnFileRead result;
    const auto refuse = [&result](std::string problem) {
        result.state = OwnFileRead::State::Refused;
        result.problem = std::move(problem);
        result.text.clear();
        return result;
    };
    Place place = Walk(path);
    if (place.error == ENOENT) {
        return result; // a missing folder holds no file
    }
    if (place.error != 0) {
        return refuse(!place.problem.empty() ? place.problem : std::strerror(place.error));
    }
    result.folderShared = OthersCanWrite(place.folderFacts);
    result.folder = std::filesystem::path(place.path).parent_path().string();
    // Non-blocking, so that opening a named pipe returns at once and fstat can refuse it.
    Descriptor file(::openat(place.folder.Get(), place.name.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.Valid()) {
        if (errno == ENOENT) {
            return result;
        }
        if (errno == ELOOP) {
            return refuse("it became a symbolic link while it was read and is not followed");
        }
        return refuse(std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) {
        return refuse(std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return refuse(NotRegular(st.st_mode));
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kOwnFileMostBytes) {
        return refuse(TooLarge());
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return refuse(std::strerror(errno));
        }
        if (n == 0) {
            break;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
        if (result.text.size() > kOwnFileMostBytes) {
            return refuse(TooLarge()); // it grew while it was read
        }
    }
    result.state = OwnFileRead::State::Read;
    return result;
}

std::string ResolveOwnPath(const std::string& path, std::string& problem) {
    const Place place = Walk(path);
    if (place.error != 0) {
        problem = !place.problem.empty() ? place.problem : std::strerror(place.error);
        return {};
    }
    return place.path;
}

FileWriteResult WriteFileAtomically(const std::string& path, const std::string& contents) {
    // A settings file kept elsewhere through the user's own link stays a link: the file it
    // leads to is the one replaced, in its own folder, where the rename is atomic.
    Place place = Walk(path);
    if (place.error != 0) {
        return {place.error, place.problem};
    }
    const int folder = place.folder.Get();
    struct stat old {};
    const bool replaces = ::fstatat(folder, place.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (replaces && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
        return {EPERM, NotRegular(old.st_mode)};
    }
    std::string name;
    const int fd = CreateTemporary(folder, "." + place.name, name);
    if (fd < 0) {
        return {errno, {}};
    }
    // The first step that fails tells why; the steps after it are left out.
    int error = 0;
    const auto fail = [&error] {
        if (error == 0) {
            error = errno != 0 ? errno : EIO;
        }
    };
    // A replaced file keeps its permissions; a new one has those the creation gave it.
    if (replaces && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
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
    // The rename replaces whatever is at the name, a link planted there since the walk
    // included, and never follows it.
    if (error == 0 && ::renameat(folder, name.c_str(), folder, place.name.c_str()) != 0) {
        fail();
    }
    if (error != 0) {
        ::unlinkat(folder, name.c_str(), 0);
        return {error, {}};
    }
    // The new file is in place and complete. Flushing the folder makes the rename itself
    // survive a power cut; should that flush fail, a power cut can only bring back the old
    // file (or no file, where there was none), never a truncated one, and the caller can do
    // nothing better than what is done: the write counts as done.
    const Descriptor flush(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (flush.Valid()) {
        [[maybe_unused]] const int flushed = ::fsync(flush.Get());
    }
    return {};
}

std::string FileErrorText(int error) {
    return std::strerror(error);
}

std::string FileWriteFailureText(const FileWriteResult& result) {
    return !result.problem.empty() ? result.problem : FileErrorText(result.error);
}

bool MakeOwnFolder(const std::string& folder, std::string& problem) {
    std::error_code ec;
    const auto path = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec) {
        problem = folder + ": " + ec.message();
        return false;
    }
    // Each missing folder from the top down, as the XDG base directories ask (0700).
    std::filesystem::path made;
    for (const auto& part : path) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = "cannot make the folder " + made.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        problem = path.string() + " is not a folder";
        return false;
    }
    return true;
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
