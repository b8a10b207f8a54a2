#pragma once

#include <cstdint>
#include <string>

namespace brennix::history {

// The lock on a database file that marks its one writer: an exclusive lock on one byte far
// past the end of the file, which SQLite's own locks (1 GiB to 1 GiB + 512) never touch. It
// is held by a handle of its own, so SQLite opening and closing the file leaves it in place,
// and it ends with the process however that ends.
class WriterLock {
public:
    static constexpr std::uint64_t kByte = std::uint64_t{1} << 62;

    WriterLock() = default;
    ~WriterLock() { Release(); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // False, with `problem` set, when the file cannot be opened or another writer holds the
    // lock. A file system without such locks counts as locked.
    bool Take(const std::string& path, std::string& problem);
    // Only once SQLite is done with the file: closing any descriptor of it drops every POSIX
    // lock the process holds on it, SQLite's among them.
    void Release();

private:
    std::intptr_t handle_ = -1;
};

// What Take says when another writer holds the file.
inline std::string HeldByAnotherWriter(const std::string& path) {
    return path + " is being written by another running brennix";
}

} // namespace brennix::history
