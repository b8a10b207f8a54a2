#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brennix {

// What lstat tells of one entry of a path that the rule below needs.
struct EntryFacts {
    bool exists = true;
    bool isLink = false;
    std::uint32_t owner = 0;
    std::uint32_t mode = 0; // the permission bits, 07777
};

// One step of a walk along a path: an entry looked up in the folder that holds it.
struct PathStep {
    std::string path; // the entry as the walk reached it, for messages
    EntryFacts folder;
    EntryFacts entry;
};

// Whether a group or all users may add, remove or rename entries of `folder`.
bool OthersCanWrite(const EntryFacts& folder);

// Whether nobody but `user` and root can remove, replace or make the step's entry: its folder
// belongs to one of them and no one else may write it, or (a sticky folder such as /tmp) the
// entry exists and belongs to one of them, which keeps everyone else from renaming it.
bool EntryIsSteady(const PathStep& step, std::uint32_t user);

// Why a walk may not take the steps it took; empty when it may. A symbolic link is followed
// only when it belongs to `user` or root and every step up to it is steady, so that no other
// user can have made it or can swap it (or a folder on the way) for another; once a link is
// followed, every later step (the folders of the link's target, and the target) must be
// steady too. Steps that follow no link are not judged: a file in a shared folder is
// replaced by a rename there, which no link planted at its name can turn elsewhere.
std::string WhyWayIsRefused(const std::vector<PathStep>& steps, std::uint32_t user);

} // namespace brennix
