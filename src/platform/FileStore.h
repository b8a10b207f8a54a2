#pragma once

#include "platform/LineEnd.h"

#include <string>

namespace brennix {

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents);

// How a write ended: `error` is the system's code of the step that failed (errno; the last
// error on Windows), 0 when the file was written.
struct FileWriteResult {
    int error = 0;
    explicit operator bool() const { return error == 0; }
};

// Replaces the file with `contents` in one step: a temporary file in the same folder is
// written, flushed to disk and renamed over the old one, so a crash or a full disk leaves
// either the old or the new file, never a truncated one. Missing parent folders are made.
FileWriteResult WriteFileAtomically(const std::string& path, const std::string& contents);

// The system's words for an error code of FileWriteResult.
std::string FileErrorText(int error);

// Whether new files can be created in `folder`.
bool IsFolderWritable(const std::string& folder);

// The running executable's absolute path.
std::string ExecutablePath();

} // namespace brennix
