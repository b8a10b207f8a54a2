/*
 * Reads and writes whole files through Win32 handles and words the errors that come up. Writing
 * goes through a temporary file beside the target, which is flushed and closed before it takes the
 * target's name. The folder probe creates its file the same way, so it tests the very step a later
 * write begins with. Win32 error codes travel as plain ints in the write result and become text
 * only when FileErrorText is asked.
 */
#include "platform/FileStore.h"

#include "platform/win/WideText.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <windows.h>

namespace brennix {
namespace {

// Owns one file handle and closes it at the end of the scope. INVALID_HANDLE_VALUE, which
// CreateFileW returns on failure, stands for holding nothing. Copying is barred because two owners
// would close the same handle.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return h_; }
    // The handle is forgotten even when closing fails, so the destructor does not close it a
    // second time. With nothing held it reports success.
    bool Close() {
        const bool ok = !Valid() || ::CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

// Empty data succeeds without a write.
bool WriteAll(HANDLE file, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // WriteFile counts in a DWORD, so large data goes out in pieces of at most 1 GiB: 2.5 GiB
        // takes pieces of 1, 1 and 0.5.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
        DWORD written = 0;
        // A write that succeeds with no bytes counts as a failure, or the loop might never end.
        if (!::WriteFile(file, data.data() + done, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

// A new file beside `target` with a name no other writer uses; CREATE_NEW checks that.
HANDLE CreateTemporary(const std::wstring& target, std::wstring& name) {
    // Shared by all threads, so two calls in one process never get the same number until it wraps.
    static std::atomic<std::uint32_t> calls{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For target "a.ini" this gives a name such as "a.ini.4120.51234.1.tmp": process, clock,
        // call number.
        name = target + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." +
               std::to_wstring(::GetTickCount64() % 100000) + L"." + std::to_wstring(++calls) +
               L".tmp";
        const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        // Only a name already taken is worth another try. Any other error ends the loop, with its
        // code left in GetLastError for the caller.
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

std::string TooLarge() {
    return "it is larger than " + std::to_string(kOwnFileMostBytes >> 20) +
           " MiB, more than a settings file ever holds";
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& contents) {
    // Sharing everything, deletion included, lets another process replace the file while it is
    // being read.
    Handle file(::CreateFileW(NativePath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        return false;
    }
    // Cleared only once the file is open: a failed open leaves the caller's text alone, while a
    // failed read leaves the part read so far.
    contents.clear();
    char buffer[16384];
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr)) {
            return false;
        }
        // A successful read of no bytes marks the end of the file.
        if (read == 0) {
            return true;
        }
        contents.append(buffer, read);
    }
}

OwnFileRead ReadOwnFile(const std::string& path) {
    OwnFileRead result;
    // Drops text already read, so a refused result never carries part of a file.
    const auto refuse = [&result](std::string problem) {
        result.state = OwnFileRead::State::Refused;
        result.problem = std::move(problem);
        result.text.clear();
        return result;
    };
    Handle file(::CreateFileW(NativePath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        const DWORD error = ::GetLastError();
        // A missing file or folder is not a refusal: the result goes back as constructed, without
        // a problem text.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return result;
        }
        return refuse(FileErrorText(static_cast<int>(error)));
    }
    // A pipe, a console or a device ("NUL", "CON", "\\.\pipe\x") is no settings file.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK) {
        return refuse("it is a device or a pipe, not a regular file");
    }
    LARGE_INTEGER size{};
    // Spares reading a file known to be too large. If the size cannot be had, the check in the
    // loop below still applies.
    if (::GetFileSizeEx(file.Get(), &size) &&
        static_cast<std::uint64_t>(size.QuadPart) > static_cast<std::uint64_t>(kOwnFileMostBytes)) {
        return refuse(TooLarge());
    }
    char buffer[16384];
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr)) {
            return refuse(FileErrorText(static_cast<int>(::GetLastError())));
        }
        if (read == 0) {
            break;
        }
        result.text.append(buffer, read);
        // The file may grow after its size was asked, so the limit is checked again; at most one
        // buffer is read beyond it.
        if (result.text.size() > kOwnFileMostBytes) {
            return refuse(TooLarge());
        }
    }
    result.state = OwnFileRead::State::Read;
    return result;
}

// The path is its own answer here, and the problem text is left untouched.
std::string ResolveOwnPath(const std::string& path, std::string&) {
    return path;
}

FileWriteResult WriteFileAtomically(const std::string& path, const std::string& contents) {
    // The temporary file is made in the target's folder and so on its volume, where taking the
    // target's name needs no copying of the data.
    const std::wstring target = NativePath(path);
    std::wstring name;
    Handle file(CreateTemporary(target, name));
    if (!file.Valid()) {
        return {static_cast<int>(::GetLastError()), {}};
    }
    // The first step that fails tells why; the steps after it are left out.
    DWORD error = 0;
    // Must be called right after the failing step, before another call changes GetLastError. A
    // zero code, as after a write of no bytes, becomes ERROR_WRITE_FAULT so that the failure is
    // not taken for success.
    const auto fail = [&error] {
        const DWORD code = ::GetLastError();
        if (error == 0) {
            error = code != 0 ? code : ERROR_WRITE_FAULT;
        }
    };
    if (!WriteAll(file.Get(), contents) || !::FlushFileBuffers(file.Get())) {
        fail();
    }
    // Done after a failed write too. The file was opened without sharing, so it can be neither
    // renamed nor deleted while this handle is open.
    if (!file.Close()) {
        fail();
    }
    // ReplaceFileW keeps the old file's attributes and security; it needs an existing file,
    // and some file systems refuse it, so a write-through move is the fallback.
    if (error == 0 &&
        !::ReplaceFileW(target.c_str(), name.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                        nullptr, nullptr) &&
        !::MoveFileExW(name.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail();
    }
    if (error != 0) {
        ::DeleteFileW(name.c_str());
    }
    return {static_cast<int>(error), {}};
}

std::string FileErrorText(int error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When the system has no text, `text` is still null and the number takes its place; LocalFree
    // accepts null.
    std::wstring words =
        length == 0 ? L"error " + std::to_wstring(error) : std::wstring(text, length);
    ::LocalFree(text);
    // The system's text ends with a line break (and often a full stop): one line is wanted.
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' ||
                              words.back() == L' ' || words.back() == L'.')) {
        words.pop_back();
    }
    return WideToUtf8(words);
}

std::string FileWriteFailureText(const FileWriteResult& result) {
    return !result.problem.empty() ? result.problem : FileErrorText(result.error);
}

bool MakeOwnFolder(const std::string& folder, std::string& problem) {
    std::error_code ec;
    const std::filesystem::path native(NativePath(folder));
    std::filesystem::create_directories(native, ec);
    // The return value of create_directories is not used, since it is also false for a folder that
    // already exists.
    if (ec || !std::filesystem::is_directory(native, ec)) {
        problem = "cannot make the folder " + folder + ": " +
                  (ec ? ec.message() : std::string("a file has its name"));
        return false;
    }
    return true;
}

bool IsFolderWritable(const std::string& folder) {
    // Permission bits and the read-only attribute say little for folders: try it.
    std::wstring base = NativePath(folder);
    // Avoids a doubled separator: "C:\" becomes "C:", and the probe then starts with
    // "C:\.brennix-probe".
    if (!base.empty() && base.back() == L'\\') {
        base.pop_back();
    }
    std::wstring name;
    Handle probe(CreateTemporary(base + L"\\.brennix-probe", name));
    if (!probe.Valid()) {
        return false;
    }
    // The probe was opened without sharing, so it must be closed before it can be deleted.
    probe.Close();
    ::DeleteFileW(name.c_str());
    return true;
}

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A path that does not fit is cut and the buffer's full size returned, so only a smaller
        // length proves it whole. Otherwise the buffer doubles: 260, 520, 1040 characters.
        if (length < path.size()) {
            path.resize(length);
            return WideToUtf8(path);
        }
        path.resize(path.size() * 2);
    }
}

LineEnd SystemLineEnd() {
    return LineEnd::CrLf;
}

} // namespace brennix
