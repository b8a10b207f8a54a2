#pragma once

#include "platform/LineEnd.h"

#include <cstddef>
#include <string>

namespace brennix {

// Reads a whole file; false when it cannot be opened or read. For files of the system
// (/sys, /run); the program's own files are read with ReadOwnFile.
bool ReadWholeFile(const std::string& path, std::string& contents);

// The most a file the program keeps for itself (the settings file) may hold: far more than
// any settings file, and little enough that no special file can make the program read on
// without end.
inline constexpr std::size_t kOwnFileMostBytes = std::size_t{1} << 20;

// How a read of one of the program's own files ended.
struct OwnFileRead {
    enum class State {
        Read,    // `text` holds the file
        Missing, // no such file (or no such folder): it reads as empty
        Refused, // `problem` says why: not a regular file, too large, a link not followed...
    };
    State state = State::Missing;
    std::string text;
    std::string problem; // one line, to follow the file's path and a colon
    // Other users may add or rename entries of `folder`, the one that holds the file (every
    // link resolved).
    bool folderShared = false;
    std::string folder;
};

// Reads a file the program keeps for the user: a symbolic link is followed only where no
// other user can have made it or can change it (see PathTrust.h), only a regular file is
// read, and at most kOwnFileMostBytes of it. Never blocks on a named pipe or a device.
OwnFileRead ReadOwnFile(const std::string& path);

// The path of such a file with every symbolic link on the way resolved as ReadOwnFile
// resolves them, for a library that opens the file itself without following links; empty,
// with `problem` set (the rule's words, or the system's), when the way is refused or a
// folder on it is missing.
std::string ResolveOwnPath(const std::string& path, std::string& problem);

// How a write ended: `error` is the system's code of the step that failed (errno; the last
// error on Windows), 0 when the file was written. `problem`, when not empty, says in words
// why the path was refused before anything was written.
struct FileWriteResult {
    int error = 0;
    std::string problem;
    explicit operator bool() const { return error == 0; }
};

// Replaces the file with `contents` in one step: a temporary file in the same folder is
// written, flushed to disk and renamed over the old one, so a crash or a full disk leaves
// either the old or the new file, never a truncated one. Links on the way are followed as
// ReadOwnFile follows them; anything but a regular file at the path is refused, and no
// folder is made (see MakeOwnFolder).
FileWriteResult WriteFileAtomically(const std::string& path, const std::string& contents);

// The system's words for an error code of FileWriteResult.
std::string FileErrorText(int error);

// Why a write failed, in one line: the refusal's words, else the system's.
std::string FileWriteFailureText(const FileWriteResult& result);

// Makes `folder`, one of the program's own (its settings folder, the desktop's autostart
// folder), with any missing folder above it, readable by the user alone; an existing one is
// left as it is. False, with `problem` set, when it cannot be made.
bool MakeOwnFolder(const std::string& folder, std::string& problem);

// Whether new files can be created in `folder`.
bool IsFolderWritable(const std::string& folder);

// The running executable's absolute path.
std::string ExecutablePath();

} // namespace brennix
