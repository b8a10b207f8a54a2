/*
 * Runs the file helpers against real folders and checks how the path of the settings file is
 * derived. A file test writes with WriteFileAtomically inside a temporary folder and reads back
 * with ReadWholeFile, so the two are checked against each other. The settings tests compare
 * returned paths with tables of expected ones.
 */
#include "platform/FileStore.h"
#include "platform/SettingsLocation.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace brennix;

TEST(FileStore, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    const auto path = dir.file("brennix.ini");
    ASSERT_TRUE(WriteFileAtomically(path, "old\n"));
    ::chmod(path.c_str(), 0600);
    // The mode was narrowed to 0600 after the first write, so a replacement that came with default
    // permissions would show in the stat below.
    ASSERT_TRUE(WriteFileAtomically(path, "new contents\n"));
    std::string read;
    ASSERT_TRUE(ReadWholeFile(path, read));
    EXPECT_EQ(read, "new contents\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "permissions of the replaced file are kept";
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    // The one entry is brennix.ini itself; a leftover temporary file would make it 2.
    EXPECT_EQ(entries, 1);
}

TEST(FileStore, AtomicWriteMakesMissingFolders) {
    TempDir dir;
    const auto path = dir.file("config/brennix/brennix.ini");
    ASSERT_TRUE(WriteFileAtomically(path, "x"));
    std::string read;
    ASSERT_TRUE(ReadWholeFile(path, read));
    EXPECT_EQ(read, "x");
}

TEST(FileStore, FailuresAreReportedNotThrown) {
    // /proc refuses new files even to root.
    EXPECT_FALSE(WriteFileAtomically("/proc/brennix-test.ini", "x"));
    EXPECT_FALSE(IsFolderWritable("/proc"));
    std::string read = "kept";
    EXPECT_FALSE(ReadWholeFile("/nonexistent/brennix.ini", read));
}

TEST(FileStore, ExecutablePathIsAbsolute) {
    const auto path = ExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::path(path).is_absolute());
}

TEST(SettingsLocation, NamedAfterTheExecutable) {
    struct Case {
        const char* exe;
        const char* ini;
    };
    // The last extension alone is swapped, so brennix.v2.bin becomes brennix.v2.ini, and a name
    // without one gets .ini added. The b/.. step is folded away.
    const Case cases[] = {{"/opt/tools/netmon.exe", "/opt/tools/netmon.ini"},
                          {"/usr/local/bin/brennix", "/usr/local/bin/brennix.ini"},
                          {"/a/b/../c/brennix", "/a/c/brennix.ini"},
                          {"/a/brennix.v2.bin", "/a/brennix.v2.ini"}};
    for (const auto& c : cases) {
        EXPECT_EQ(IniPathBesideExecutable(c.exe), c.ini) << c.exe;
    }
}

TEST(SettingsLocation, FallsBackToTheUserConfigFolder) {
    struct Case {
        bool writable;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A writable folder wins even when xdg is set. Otherwise an absolute xdg comes next, then
    // .config under home, and with neither the path beside the executable is all that is left.
    const Case cases[] = {
        {true, "/home/u/.cfg", "/home/u", "/usr/bin/brennix.ini"},
        {false, "/home/u/.cfg", "/home/u", "/home/u/.cfg/brennix/brennix.ini"},
        {false, "", "/home/u", "/home/u/.config/brennix/brennix.ini"},
        {false, "relative/cfg", "/home/u", "/home/u/.config/brennix/brennix.ini"},
        {false, "", "", "/usr/bin/brennix.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseSettingsPath("/usr/bin/brennix", c.writable, c.xdg, c.home), c.expected);
    }
}
