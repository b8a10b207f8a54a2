#include "platform/linux/LockFile.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using brennix::LockFile;

std::string FirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

TEST(LockFile, OneHolderAtATimeWhoseIdTheFileNames) {
    TempDir dir;
    const std::string path = dir.file("brennix.ini.lock");
    LockFile first(path);
    ASSERT_EQ(first.TryLock(), LockFile::Take::Taken);
    EXPECT_EQ(FirstLine(path), std::to_string(::getpid()));
    LockFile second(path);
    EXPECT_EQ(second.TryLock(), LockFile::Take::Held);
    EXPECT_FALSE(second.Locked());
    first.Unlock();
    EXPECT_FALSE(std::filesystem::exists(path)) << "a monitor that ends removes its lock file";
    EXPECT_EQ(second.TryLock(), LockFile::Take::Taken);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(LockFile, OneLeftBehindByAKilledProcessIsTakenOver) {
    TempDir dir;
    const std::string path = dir.file("brennix.ini.lock");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LockFile held(path);
        ::_exit(held.TryLock() == LockFile::Take::Taken ? 0 : 1); // no destructor runs
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(std::filesystem::exists(path)) << "left behind";
    EXPECT_EQ(FirstLine(path), std::to_string(child));
    LockFile next(path);
    EXPECT_EQ(next.TryLock(), LockFile::Take::Taken);
    EXPECT_EQ(FirstLine(path), std::to_string(::getpid()));
}

TEST(LockFile, NoneCanBeMadeInAFolderThatIsNotThereOrThroughALink) {
    TempDir dir;
    LockFile missing(dir.file("no/such/brennix.ini.lock"));
    EXPECT_EQ(missing.TryLock(), LockFile::Take::Unavailable);
    std::filesystem::create_symlink(dir.file("elsewhere"), dir.file("linked.lock"));
    LockFile linked(dir.file("linked.lock"));
    EXPECT_EQ(linked.TryLock(), LockFile::Take::Unavailable);
    EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere")));
}

} // namespace
