/*
 * Checks which folder RuntimeFolder picks when it is given a runtime folder and a place for the
 * fallback, and which problem it reports when the fallback cannot be used. The first test walks a
 * table: for each row it lays out a new temporary directory with Make, asks on behalf of a user
 * id, and compares the path and the problem. A result without a problem must also pass
 * CheckPrivateFolder, and one with a problem must have a description. The second test passes false
 * as the last argument and expects that nothing is created.
 */
#include "platform/linux/RuntimeFolder.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brennix;

namespace {

// What lies at a path before the folder is chosen.
enum class Given { Nothing, PrivateFolder, OpenFolder, Link, File };

// The assertions end only this helper, because it is a function of its own: after a failed one the
// calling test is marked as failed but goes on. linkTarget matters only for Given::Link.
void Make(const std::string& path, Given given, const std::string& linkTarget) {
    switch (given) {
    case Given::Nothing:
        break;
    case Given::PrivateFolder:
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        break;
    case Given::OpenFolder:
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        // mkdir applies the process's umask to its mode, so a strict umask could turn 0755 into
        // 0700. chmod ignores the umask and makes the folder open to others for certain.
        ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
        break;
    case Given::Link:
        ASSERT_EQ(::symlink(linkTarget.c_str(), path.c_str()), 0);
        break;
    case Given::File:
        // If creat fails it returns -1, and close(-1) fails too, so one assertion covers both
        // calls.
        ASSERT_EQ(::close(::creat(path.c_str(), 0600)), 0);
        break;
    }
}

TEST(RuntimeFolder, ThePrivateRuntimeFolderOrAFolderOfTheUsersOwn) {
    const uid_t me = ::getuid();
    struct Case {
        const char* what;
        const char* runtimeDir; // relative to the test's folder; null: unset
        Given runtime;
        Given fallback;
        uid_t owner;        // the user asking
        // Compared in the failing rows as well: the refused fallback's path is still returned
        // along with the problem.
        const char* chosen; // relative to the test's folder
        PrivateFolderProblem problem;
    };
    // The fallback lies in "tmp", named after the user asking.
    const std::string fallback = "tmp/brennix-" + std::to_string(me);
    // Giving a folder to another user needs root. The test instead makes the folder itself and
    // asks as user me + 1, for whom the owner is then the wrong one.
    const std::string otherFallback = "tmp/brennix-" + std::to_string(me + 1);
    // The rows hold pointers into fallback and otherFallback, so both strings must outlive the
    // table and stay unchanged.
    const Case cases[] = {
        {"runtime folder set", "run", Given::PrivateFolder, Given::Nothing, me, "run",
         PrivateFolderProblem::None},
        {"runtime folder unset", nullptr, Given::Nothing, Given::Nothing, me, fallback.c_str(),
         PrivateFolderProblem::None},
        {"runtime folder empty", "", Given::Nothing, Given::Nothing, me, fallback.c_str(),
         PrivateFolderProblem::None},
        {"runtime folder missing", "run", Given::Nothing, Given::Nothing, me, fallback.c_str(),
         PrivateFolderProblem::None},
        {"runtime folder open to others", "run", Given::OpenFolder, Given::Nothing, me,
         fallback.c_str(), PrivateFolderProblem::None},
        {"runtime folder a link", "run", Given::Link, Given::Nothing, me, fallback.c_str(),
         PrivateFolderProblem::None},
        {"fallback made before", nullptr, Given::Nothing, Given::PrivateFolder, me,
         fallback.c_str(), PrivateFolderProblem::None},
        {"fallback owned by another user", nullptr, Given::Nothing, Given::PrivateFolder, me + 1,
         otherFallback.c_str(), PrivateFolderProblem::OtherOwner},
        {"fallback a link", nullptr, Given::Nothing, Given::Link, me, fallback.c_str(),
         PrivateFolderProblem::NotAFolder},
        {"fallback a file", nullptr, Given::Nothing, Given::File, me, fallback.c_str(),
         PrivateFolderProblem::NotAFolder},
        {"fallback with the wrong mode", nullptr, Given::Nothing, Given::OpenFolder, me,
         fallback.c_str(), PrivateFolderProblem::OpenToOthers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each row, so no folder made by an earlier row is found by a later
        // one.
        TempDir dir;
        std::filesystem::create_directory(dir.file("tmp"));
        // The target of the rows with a link. It must exist, so that the link leads to a real
        // folder and is turned down for being a link, not for leading nowhere.
        std::filesystem::create_directory(dir.file("elsewhere"));
        Make(dir.file("run"), c.runtime, dir.file("elsewhere"));
        // The fallback is made as the user asking would find it; for another user's
        // folder, under that user's name.
        Make(dir.file(c.owner == me ? fallback : otherFallback), c.fallback, dir.file("elsewhere"));
        // Keeps null, empty and set apart: the empty row must pass "" itself, since dir.file("")
        // would name a place inside the test's folder.
        const std::string runtime =
            c.runtimeDir != nullptr && c.runtimeDir[0] != '\0' ? dir.file(c.runtimeDir) : "";
        const auto choice = RuntimeFolder(c.runtimeDir == nullptr ? nullptr : runtime.c_str(),
                                          c.owner, dir.file("tmp"), true);
        EXPECT_EQ(choice.path, dir.file(c.chosen));
        EXPECT_EQ(choice.problem, c.problem);
        if (c.problem == PrivateFolderProblem::None) {
            // Looks at the disk again, which also covers the rows where the fallback was not there
            // before the call.
            EXPECT_EQ(CheckPrivateFolder(choice.path, c.owner), PrivateFolderProblem::None);
        } else {
            EXPECT_FALSE(DescribeFolderProblem(choice).empty());
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("elsewhere")))
            << "a link's target is never used";
    }
}

TEST(RuntimeFolder, OnlyLookingUpMakesNothing) {
    TempDir dir;
    // The test's folder itself takes the place of "tmp", so the emptiness check below sees
    // whatever the call might have made.
    const auto choice = RuntimeFolder(nullptr, ::getuid(), dir.path(), false);
    EXPECT_EQ(choice.problem, PrivateFolderProblem::Missing);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
