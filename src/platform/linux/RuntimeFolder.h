#pragma once

#include <string>
#include <sys/types.h>

namespace brennix {

// Why a folder cannot hold a user's private files (the single-instance socket): another
// user could put files there, take names first or read what is in it.
enum class PrivateFolderProblem {
    None,
    Missing,
    NotAFolder,   // a file, or a symbolic link (which another user may have planted)
    OtherOwner,   // owned by another user
    OpenToOthers, // group or others have any access
};

PrivateFolderProblem CheckPrivateFolder(const std::string& path, uid_t owner);

struct RuntimeFolderChoice {
    std::string path;                                          // the folder, or the one refused
    PrivateFolderProblem problem = PrivateFolderProblem::None; // why `path` is not used
};

// The folder for the user's sockets: $XDG_RUNTIME_DIR (`runtimeDir`) when it is an absolute
// path to a private folder, otherwise `<tmp>/brennix-<uid>`; with `create`, that folder is
// made with mode 0700 when missing. A fallback that exists but is not private is refused and
// left as it is.
RuntimeFolderChoice RuntimeFolder(const char* runtimeDir, uid_t uid, const std::string& tmp,
                                  bool create);

// Why the folder of `choice` is not used, as part of a sentence; empty when it is used.
std::string DescribeFolderProblem(const RuntimeFolderChoice& choice);

} // namespace brennix
