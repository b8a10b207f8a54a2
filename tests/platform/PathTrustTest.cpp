/*
 * Checks, on made-up owners and modes, whether a path may be used when symbolic links lie on it;
 * no real files are touched. EntryIsSteady judges one entry together with the folder that holds
 * it, while WhyWayIsRefused takes a list of such steps and gives the refusal text, empty when the
 * way is taken. Small helpers build the facts, and Home puts the usual steps to a home folder in
 * front of a case's own.
 */
#include "platform/PathTrust.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brennix;

namespace {

constexpr std::uint32_t kUser = 1000;
// The refusal texts spell this number out as "uid 1001", so changing it breaks those cases.
constexpr std::uint32_t kOther = 1001;

// The mode is octal: the leading 1 in 01777 is the sticky bit, which leaves removing or renaming
// an entry to its owner, the folder's owner and root.
EntryFacts Folder(std::uint32_t owner, std::uint32_t mode) {
    return {true, false, owner, mode};
}
EntryFacts File(std::uint32_t owner) {
    return {true, false, owner, 0644};
}
// The second flag marks a link. The mode 0777 is not held against it: the user's own link in a
// 0700 folder is followed.
EntryFacts Link(std::uint32_t owner) {
    return {true, true, owner, 0777};
}
// Owner 0 means nothing here, since the first flag says there is no entry. Taken for root's, a
// missing entry in a sticky shared folder would count as steady, and the table expects the
// opposite.
const EntryFacts kMissing{false, false, 0, 0};

// The root's folders as most systems have them: / and /home of root, the home the user's.
std::vector<PathStep> Home(std::vector<PathStep> below) {
    // A step holds a path, the facts of the folder it lies in and its own facts, so one step's
    // entry is the next one's folder: /home/u is 0700 here, and a case's step right below it
    // repeats Folder(kUser, 0700).
    std::vector<PathStep> steps{
        {"/home", Folder(0, 0755), Folder(0, 0755)},
        {"/home/u", Folder(0, 0755), Folder(kUser, 0700)},
    };
    steps.insert(steps.end(), below.begin(), below.end());
    return steps;
}

TEST(PathTrust, AnEntryIsSteadyWhenNoOtherUserCanReplaceIt) {
    struct Case {
        const char* what;
        EntryFacts folder;
        EntryFacts entry;
        bool steady;
    };
    // The folder must be the user's or root's. If group or others may write to it, it must also be
    // sticky, and the entry must exist and be the user's or root's. In a folder closed to others
    // the entry's owner does not count.
    const Case cases[] = {
        {"the user's private folder", Folder(kUser, 0700), File(kOther), true},
        {"root's folder", Folder(0, 0755), File(kUser), true},
        {"another user's folder", Folder(kOther, 0755), File(kUser), false},
        {"a folder the group may write", Folder(kUser, 0775), File(kUser), false},
        {"a folder all may write", Folder(kUser, 0757), File(kUser), false},
        {"sticky and shared, the user's entry", Folder(0, 01777), File(kUser), true},
        {"sticky and shared, root's entry", Folder(0, 01777), File(0), true},
        {"sticky and shared, another user's entry", Folder(0, 01777), File(kOther), false},
        {"sticky and shared, no entry yet", Folder(0, 01777), kMissing, false},
        {"the user's folder, no entry yet", Folder(kUser, 0755), kMissing, true},
        {"sticky, another user's folder", Folder(kOther, 01777), File(kUser), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryIsSteady({"/f/e", c.folder, c.entry}, kUser), c.steady) << c.what;
    }
    // The sticky bit does not make a folder closed to others, and group write alone, as in 0770,
    // is enough to count as open.
    EXPECT_TRUE(OthersCanWrite(Folder(0, 01777)));
    EXPECT_TRUE(OthersCanWrite(Folder(kUser, 0770)));
    EXPECT_FALSE(OthersCanWrite(Folder(kUser, 0755)));
}

TEST(PathTrust, ALinkIsFollowedOnlyAlongAWayNoOtherUserCanChange) {
    struct Case {
        const char* what;
        std::vector<PathStep> steps;
        std::uint32_t user;
        std::string refusal; // empty: the way is taken
    };
    // An unsteady step matters once a link is on the way, whether before or after it. The link
    // /home/o/mine/b.ini lies in a 0700 folder, but /home/o/mine lies in another user's folder, so
    // the way is refused; with no link, /tmp/b.ini passes although another user owns it. Another
    // user's link is refused for its owner even in a private folder.
    const Case cases[] = {
        {"a plain file at home", Home({{"/home/u/b.ini", Folder(kUser, 0700), File(kUser)}}), kUser,
         ""},
        {"the user's link into the user's dotfiles",
         Home({{"/home/u/b.ini", Folder(kUser, 0700), Link(kUser)},
               {"/home/u/dotfiles", Folder(kUser, 0700), Folder(kUser, 0755)},
               {"/home/u/dotfiles/b.ini", Folder(kUser, 0755), File(kUser)}}),
         kUser, ""},
        {"root's link (a system's /etc alternatives)",
         {{"/etc/b.ini", Folder(0, 0755), Link(0)}, {"/opt/b.ini", Folder(0, 0755), File(0)}},
         kUser,
         ""},
        {"a plain file in a shared folder is not judged",
         {{"/tmp", Folder(0, 0755), Folder(0, 01777)},
          {"/tmp/b.ini", Folder(0, 01777), File(kOther)}},
         kUser,
         ""},
        {"a missing file in a shared folder is not judged",
         {{"/tmp", Folder(0, 0755), Folder(0, 01777)}, {"/tmp/b.ini", Folder(0, 01777), kMissing}},
         kUser,
         ""},
        {"another user's link in a sticky shared folder",
         {{"/tmp", Folder(0, 0755), Folder(0, 01777)},
          {"/tmp/b.ini", Folder(0, 01777), Link(kOther)},
          {"/home/u/rcdemo", Folder(kUser, 0700), File(kUser)}},
         kUser,
         "the symbolic link /tmp/b.ini belongs to another user (uid 1001) and is not followed"},
        {"another user's link, even for root",
         {{"/tmp/x.ini", Folder(0, 01777), Link(kOther)}},
         0,
         "the symbolic link /tmp/x.ini belongs to another user (uid 1001) and is not followed"},
        {"another user's link in the user's own folder",
         Home({{"/home/u/b.ini", Folder(kUser, 0700), Link(kOther)}}), kUser,
         "the symbolic link /home/u/b.ini belongs to another user (uid 1001) and is not "
         "followed"},
        {"the user's link in a sticky shared folder",
         {{"/tmp", Folder(0, 0755), Folder(0, 01777)},
          {"/tmp/b.ini", Folder(0, 01777), Link(kUser)},
          {"/home/u/b.ini", Folder(kUser, 0700), File(kUser)}},
         kUser,
         ""},
        {"the user's link in a folder all may write",
         {{"/srv/drop", Folder(0, 0755), Folder(0, 0777)},
          {"/srv/drop/b.ini", Folder(0, 0777), Link(kUser)}},
         kUser,
         "the symbolic link /srv/drop/b.ini is reached through /srv/drop, which other users can "
         "change, and is not followed"},
        {"the user's link below another user's folder",
         {{"/home/o", Folder(0, 0755), Folder(kOther, 0755)},
          {"/home/o/mine", Folder(kOther, 0755), Folder(kUser, 0700)},
          {"/home/o/mine/b.ini", Folder(kUser, 0700), Link(kUser)}},
         kUser,
         "the symbolic link /home/o/mine/b.ini is reached through /home/o, which other users "
         "can change, and is not followed"},
        {"a folder on the way is another user's link",
         {{"/home/u/cfg", Folder(kUser, 0700), Link(kOther)},
          {"/srv/cfg/b.ini", Folder(0, 0755), File(kUser)}},
         kUser,
         "the symbolic link /home/u/cfg belongs to another user (uid 1001) and is not followed"},
        {"the user's link into a shared folder",
         Home({{"/home/u/b.ini", Folder(kUser, 0700), Link(kUser)},
               {"/tmp", Folder(0, 0755), Folder(0, 01777)},
               {"/tmp/b.ini", Folder(0, 01777), File(kOther)}}),
         kUser,
         "/tmp/b.ini is reached through a symbolic link into /tmp, which other users can "
         "change, and is not used"},
        {"the user's dangling link into a sticky folder",
         Home({{"/home/u/b.ini", Folder(kUser, 0700), Link(kUser)},
               {"/tmp", Folder(0, 0755), Folder(0, 01777)},
               {"/tmp/new.ini", Folder(0, 01777), kMissing}}),
         kUser,
         "/tmp/new.ini is reached through a symbolic link into /tmp, which other users can "
         "change, and is not used"},
        {"the user's own file in a sticky folder, through the user's link",
         Home({{"/home/u/b.ini", Folder(kUser, 0700), Link(kUser)},
               {"/tmp", Folder(0, 0755), Folder(0, 01777)},
               {"/tmp/b.ini", Folder(0, 01777), File(kUser)}}),
         kUser, ""},
        {"a chain whose second link is another user's",
         Home({{"/home/u/b.ini", Folder(kUser, 0700), Link(kUser)},
               {"/home/u/step.ini", Folder(kUser, 0700), Link(kOther)}}),
         kUser,
         "the symbolic link /home/u/step.ini belongs to another user (uid 1001) and is not "
         "followed"},
    };
    for (const auto& c : cases) {
        // The whole text is compared, so the wording and the paths it names are fixed here too.
        EXPECT_EQ(WhyWayIsRefused(c.steps, c.user), c.refusal) << c.what;
    }
}

} // namespace
