/*
 * Judges a recorded walk along a path by owners and modes alone and touches no file system.
 * WhyWayIsRefused puts each step to EntryIsSteady in order and carries two findings forward: the
 * first folder others could change, and whether a link was followed.
 */
#include "platform/PathTrust.h"

#include <filesystem>

namespace brennix {
namespace {

constexpr std::uint32_t kGroupOrOthersWrite = 0022;
constexpr std::uint32_t kSticky = 01000;

bool Trusted(std::uint32_t owner, std::uint32_t user) {
    return owner == user || owner == 0;
}

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

} // namespace

bool OthersCanWrite(const EntryFacts& folder) {
    return (folder.mode & kGroupOrOthersWrite) != 0;
}

bool EntryIsSteady(const PathStep& step, std::uint32_t user) {
    if (!Trusted(step.folder.owner, user)) {
        return false;
    }
    if (!OthersCanWrite(step.folder)) {
        return true;
    }
    // Under the sticky bit only root and the owners of the entry and the folder may rename or
    // remove an entry; a missing one could still be made by anyone.
    return (step.folder.mode & kSticky) != 0 && step.entry.exists &&
           Trusted(step.entry.owner, user);
}

std::string WhyWayIsRefused(const std::vector<PathStep>& steps, std::uint32_t user) {
    std::string firstOpenFolder; // the first folder others could change, once met
    bool linked = false;
    for (const PathStep& step : steps) {
        const bool steady = EntryIsSteady(step, user);
        // An unsteady step before any link is only remembered. It refuses the walk once a link
        // turns up at that step or later.
        if (!steady && firstOpenFolder.empty()) {
            firstOpenFolder = FolderOf(step.path);
        }
        if (step.entry.exists && step.entry.isLink) {
            if (!Trusted(step.entry.owner, user)) {
                return "the symbolic link " + step.path + " belongs to another user (uid " +
                       std::to_string(step.entry.owner) + ") and is not followed";
            }
            if (!firstOpenFolder.empty()) {
                return "the symbolic link " + step.path + " is reached through " + firstOpenFolder +
                       ", which other users can change, and is not followed";
            }
            linked = true;
        } else if (linked && !steady) {
            return step.path + " is reached through a symbolic link into " + firstOpenFolder +
                   ", which other users can change, and is not used";
        }
    }
    return {};
}

} // namespace brennix
