/*
 * Picks the folder for a user's sockets and puts a refusal into words. RuntimeFolder tries the
 * given directory first and falls back to a per-user name under the temporary folder. Both
 * candidates go through CheckPrivateFolder, whose verdict DescribeFolderProblem turns into text.
 */
#include "platform/linux/RuntimeFolder.h"

#include <sys/stat.h>

namespace brennix {

PrivateFolderProblem CheckPrivateFolder(const std::string& path, uid_t owner) {
    struct stat st {};
    // lstat does not follow a link, so a link to a folder fails the next test.
    if (::lstat(path.c_str(), &st) != 0) {
        return PrivateFolderProblem::Missing;
    }
    if (!S_ISDIR(st.st_mode)) {
        return PrivateFolderProblem::NotAFolder;
    }
    if (st.st_uid != owner) {
        return PrivateFolderProblem::OtherOwner;
    }
    // A mode of 0750 is refused for its group bits; 0700 passes.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return PrivateFolderProblem::OpenToOthers;
    }
    return PrivateFolderProblem::None;
}

RuntimeFolderChoice RuntimeFolder(const char* runtimeDir, uid_t uid, const std::string& tmp,
                                  bool create) {
    if (runtimeDir != nullptr && runtimeDir[0] == '/' &&
        CheckPrivateFolder(runtimeDir, uid) == PrivateFolderProblem::None) {
        return {runtimeDir, PrivateFolderProblem::None};
    }
    RuntimeFolderChoice own{tmp + "/brennix-" + std::to_string(uid), PrivateFolderProblem::None};
    // mkdir fails on any existing name, a link included; what exists is checked, never
    // changed: a folder someone else made first is not ours to trust.
    if (create) {
        ::mkdir(own.path.c_str(), S_IRWXU);
    }
    // The result of mkdir is not looked at: this check decides, whether the folder is new, old or
    // still absent.
    own.problem = CheckPrivateFolder(own.path, uid);
    return own;
}

std::string DescribeFolderProblem(const RuntimeFolderChoice& choice) {
    const std::string& folder = choice.path;
    switch (choice.problem) {
    case PrivateFolderProblem::None:
        return {};
    case PrivateFolderProblem::Missing:
        return folder + " cannot be made";
    case PrivateFolderProblem::NotAFolder:
        return folder + " is not a folder";
    case PrivateFolderProblem::OtherOwner:
        return folder + " belongs to another user";
    case PrivateFolderProblem::OpenToOthers:
        return folder + " is open to other users";
    }
    return {};
}

} // namespace brennix
