/*
 * Locks the one byte at kByte through LockFileEx on a handle of its own, which handle_ keeps, and
 * with it the lock, until Release.
 */
#ifdef _WIN32
#include "history/sqlite/WriterLock.h"
#include "platform/win/WideText.h"

#include <windows.h>

namespace brennix::history {

bool WriterLock::Take(const std::string& path, std::string& problem) {
    // Shared for everything, as SQLite opens it: only the one byte is exclusive.
    const HANDLE file = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        problem = "cannot open " + path + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    OVERLAPPED at{};
    // The 64-bit offset goes in as two halves: for 1 << 62 the low one is 0 and the high one 1 <<
    // 30, or 0x40000000.
    at.Offset = static_cast<DWORD>(kByte & 0xffffffffu);
    at.OffsetHigh = static_cast<DWORD>(kByte >> 32);
    // The length is split likewise, low 1 and high 0. LOCKFILE_FAIL_IMMEDIATELY makes a taken byte
    // an error here instead of a wait.
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
        problem = HeldByAnotherWriter(path);
        return false;
    }
    return true;
}

void WriterLock::Release() {
    if (handle_ != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = -1;
    }
}

} // namespace brennix::history
#endif
