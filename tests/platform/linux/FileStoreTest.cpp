#include "platform/FileStore.h"
#include "SystemCallFaults.h"
#include "platform/SettingsLocation.h"
#include "support/TempDir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

using namespace brennix;

namespace {

// Counts direct entries only; a subfolder is one entry whatever it holds. A folder that does not
// exist makes the iterator throw, which fails the test.
int EntriesIn(const std::string& folder) {
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) {
        ++entries;
    }
    return entries;
}

// The permission bits in octal, as chmod takes them.
std::string ModeOf(const std::string& path) {
    // stat follows symbolic links, so for a link this is the mode of the file it leads to.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return "missing";
    }
    // The masked value is at most 07777, four octal digits, so the text and its terminator fit.
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return text;
}

// Sets the process's file creation mask for one test.
class Umask {
public:
    // umask can only be read by setting it: the call returns the previous mask, which is kept for
    // the destructor. The mask belongs to the whole process, so objects that overlap must end in
    // reverse order.
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    // A copy would put the old mask back a second time, possibly over one set since.
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

} // namespace

TEST(FileStore, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    const auto path = dir.file("brennix.ini");
    ASSERT_TRUE(WriteFileAtomically(path, "old\n"));
    ::chmod(path.c_str(), 0600);
    // The chmod above chose a mode that a new file would not get under a usual umask of 022, so
    // finding 0600 afterwards means it was carried over.
    ASSERT_TRUE(WriteFileAtomically(path, "new contents\n"));
    std::string read;
    ASSERT_TRUE(ReadWholeFile(path, read));
    EXPECT_EQ(read, "new contents\n");
    EXPECT_EQ(ModeOf(path), "0600") << "permissions of the replaced file are kept";
    EXPECT_EQ(EntriesIn(dir.path()), 1);
}

TEST(FileStore, ANewFileGetsThePermissionsTheUmaskAllows) {
    struct Case {
        mode_t umask;
        const char* mode;
    };
    // A new file starts from 0666 less the bits of the mask: 0666 without 022 is 0644, and without
    // 002 it is 0664.
    const Case cases[] = {{022, "0644"}, {077, "0600"}, {002, "0664"}, {0, "0666"}};
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = dir.file("brennix.ini");
        {
            // This mask ends with the block, so the process has its own mask back before the next
            // one is set.
            Umask mask(c.umask);
            ASSERT_TRUE(WriteFileAtomically(path, "x"));
        }
        EXPECT_EQ(ModeOf(path), c.mode) << "umask " << std::oct << c.umask;
        // A replaced file keeps its permissions whatever the umask of the writer.
        Umask mask(077);
        // Under 077 a new file would be 0600, so in the 022 case a mode of 0644 can only come from
        // the file being replaced.
        ASSERT_TRUE(WriteFileAtomically(path, "y"));
        EXPECT_EQ(ModeOf(path), c.mode) << "umask " << std::oct << c.umask;
    }
}

TEST(FileStore, AFailureBeforeTheRenameLeavesTheOldFile) {
    struct Case {
        const char* call;
        int error;
    };
    // Both calls come before the rename. ENOSPC is tried as well because a full disk may show only
    // when the data is flushed.
    const Case cases[] = {{"fchmod", EPERM}, {"fsync", EIO}, {"fsync", ENOSPC}};
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = dir.file("brennix.ini");
        ASSERT_TRUE(WriteFileAtomically(path, "old\n"));
        ::chmod(path.c_str(), 0640);
        {
            // The fault lasts for this block alone, so the checks after it run with working system
            // calls.
            SystemCallFault fault(c.call, c.error);
            const FileWriteResult result = WriteFileAtomically(path, "new\n");
            EXPECT_FALSE(result) << c.call;
            // The cleanup makes system calls of its own that can change errno, so the code has to
            // be saved when the failure happens.
            EXPECT_EQ(result.error, c.error) << c.call << ": the cause is told";
            EXPECT_EQ(fault.Failed(), 1) << c.call;
        }
        std::string read;
        ASSERT_TRUE(ReadWholeFile(path, read));
        EXPECT_EQ(read, "old\n") << c.call;
        EXPECT_EQ(ModeOf(path), "0640") << c.call;
        EXPECT_EQ(EntriesIn(dir.path()), 1) << c.call << ": the temporary file is removed";
    }
}

TEST(FileStore, AFailedFolderFlushAfterTheRenameStillCountsAsWritten) {
    // The new file is in place; the flush of the folder only makes the rename survive a
    // power cut, and without it the old, complete file comes back.
    TempDir dir;
    const auto path = dir.file("brennix.ini");
    ASSERT_TRUE(WriteFileAtomically(path, "old\n"));
    // The 1 lets the first fsync, that of the new file, succeed, so the failure hits the flush of
    // the folder. In the test above the same call fails at once and the write is refused.
    SystemCallFault fault("fsync", EIO, 1);
    EXPECT_TRUE(WriteFileAtomically(path, "new\n"));
    EXPECT_EQ(fault.Failed(), 1);
    std::string read;
    ASSERT_TRUE(ReadWholeFile(path, read));
    EXPECT_EQ(read, "new\n");
}

// A write makes no folder: only the program's own folder is made, by MakeOwnFolder, for the
// user alone, with any missing folder above it.
TEST(FileStore, AtomicWriteMakesNoFolderAndTheOwnFolderIsMadeApart) {
    TempDir dir;
    const auto path = dir.file("config/brennix/brennix.ini");
    EXPECT_EQ(WriteFileAtomically(path, "x").error, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(dir.file("config")));
    std::string problem;
    {
        Umask mask(0);
        ASSERT_TRUE(MakeOwnFolder(dir.file("config/brennix"), problem)) << problem;
    }
    EXPECT_EQ(ModeOf(dir.file("config")), "0700");
    EXPECT_EQ(ModeOf(dir.file("config/brennix")), "0700");
    ASSERT_TRUE(WriteFileAtomically(path, "x"));
    std::string read;
    ASSERT_TRUE(ReadWholeFile(path, read));
    EXPECT_EQ(read, "x");
    // An existing folder is left as it is.
    ::chmod(dir.file("config/brennix").c_str(), 0750);
    EXPECT_TRUE(MakeOwnFolder(dir.file("config/brennix"), problem)) << problem;
    EXPECT_EQ(ModeOf(dir.file("config/brennix")), "0750");
    // A file in the way is said.
    EXPECT_FALSE(MakeOwnFolder(path + "/below", problem));
    EXPECT_NE(problem.find(path), std::string::npos) << problem;
}

TEST(FileStore, FailuresAreReportedNotThrown) {
    // /proc refuses new files even to root.
    const FileWriteResult refused = WriteFileAtomically("/proc/brennix-test.ini", "x");
    EXPECT_FALSE(refused);
    // Just the presence of a code is checked, not which one the kernel chose for /proc.
    EXPECT_NE(refused.error, 0);
    EXPECT_FALSE(FileErrorText(refused.error).empty());
    EXPECT_EQ(FileErrorText(ENOSPC), std::strerror(ENOSPC));
    // A folder on the way that is a file: root cannot write there either.
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir.file("plain"), "x"));
    // The missing parent cannot be created because "plain" is a regular file, and the error from
    // that step has to reach the caller.
    EXPECT_EQ(WriteFileAtomically(dir.file("plain/brennix.ini"), "x").error, ENOTDIR);
    EXPECT_FALSE(IsFolderWritable("/proc"));
    std::string read = "kept";
    EXPECT_FALSE(ReadWholeFile("/nonexistent/brennix.ini", read));
}

// A settings file kept elsewhere through a symbolic link (dotfiles) stays a link: the write
// lands in the file the link leads to, through any chain of links, relative or absolute,
// and replaces that file in its own folder.
TEST(FileStore, AWriteThroughASymbolicLinkReplacesItsTarget) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links; // name -> where it points
        const char* target;                                     // relative to the folder
        bool targetExists;
    };
    const Case cases[] = {
        {"relative link", {{"brennix.ini", "dotfiles/real.ini"}}, "dotfiles/real.ini", true},
        {"absolute link", {{"brennix.ini", "@/dotfiles/real.ini"}}, "dotfiles/real.ini", true},
        {"chain of links",
         {{"brennix.ini", "dotfiles/step.ini"}, {"dotfiles/step.ini", "../store/real.ini"}},
         "store/real.ini",
         true},
        {"dangling link", {{"brennix.ini", "dotfiles/real.ini"}}, "dotfiles/real.ini", false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::filesystem::create_directories(dir.file("dotfiles"));
        std::filesystem::create_directories(dir.file("store"));
        if (c.targetExists) {
            ASSERT_TRUE(WriteFileAtomically(dir.file(c.target), "old\n")) << c.what;
            ::chmod(dir.file(c.target).c_str(), 0600);
        }
        for (const auto& [name, to] : c.links) {
            const std::string pointsTo = to[0] == '@' ? dir.path() + (to + 1) : std::string(to);
            std::filesystem::create_symlink(pointsTo, dir.file(name));
        }
        const auto path = dir.file("brennix.ini");
        ASSERT_TRUE(WriteFileAtomically(path, "new\n")) << c.what;
        EXPECT_TRUE(std::filesystem::is_symlink(path)) << c.what << ": the link stays";
        std::string read;
        ASSERT_TRUE(ReadWholeFile(dir.file(c.target), read)) << c.what;
        EXPECT_EQ(read, "new\n") << c.what;
        EXPECT_FALSE(std::filesystem::is_symlink(dir.file(c.target))) << c.what;
        if (c.targetExists) {
            EXPECT_EQ(ModeOf(dir.file(c.target)), "0600") << c.what;
        }
        const auto targetFolder = std::filesystem::path(dir.file(c.target)).parent_path();
        EXPECT_EQ(EntriesIn(targetFolder.string()), 1)
            << c.what << ": no temporary file left beside the target";
    }
}

// The user's own link into a folder that does not exist makes no folder there.
TEST(FileStore, ALinkIntoAMissingFolderMakesNoFolder) {
    TempDir dir;
    std::filesystem::create_symlink("new/folder/real.ini", dir.file("brennix.ini"));
    EXPECT_EQ(WriteFileAtomically(dir.file("brennix.ini"), "x").error, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(dir.file("new")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("brennix.ini")));
}

// Links the user made are followed only where nobody else can change them or the folders on
// their way: in a folder others may write (sticky or not), the user's own link is followed
// only when the folder is sticky, and never into a folder others may write.
TEST(FileStore, OwnLinksAreFollowedOnlyWhereNoOtherUserCanChangeTheWay) {
    struct Case {
        const char* what;
        mode_t linkFolderMode;
        mode_t targetFolderMode;
        const char* refusal; // empty: followed
        const char* names;   // the entry the refusal names
    };
    const Case cases[] = {
        {"private folders", 0700, 0700, "", ""},
        {"a sticky shared folder holds the link", 01777, 0755, "", ""},
        {"a shared folder holds the link", 0777, 0755, "which other users can change",
         "links/brennix.ini"},
        {"a group may write the link's folder", 0770, 0755, "which other users can change",
         "links/brennix.ini"},
        {"the target is in a shared folder", 0700, 0777, "is reached through a symbolic link",
         "targets/real.ini"},
        // The user's own file there cannot be renamed by anyone else.
        {"the target is in a sticky shared folder", 0700, 01777, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto links = dir.file("links");
        const auto targets = dir.file("targets");
        std::filesystem::create_directory(links);
        std::filesystem::create_directory(targets);
        ASSERT_TRUE(WriteFileAtomically(targets + "/real.ini", "[Brennix]\nold\n"));
        std::filesystem::create_symlink(targets + "/real.ini", links + "/brennix.ini");
        ::chmod(links.c_str(), c.linkFolderMode);
        ::chmod(targets.c_str(), c.targetFolderMode);
        const FileWriteResult written = WriteFileAtomically(links + "/brennix.ini", "new\n");
        const OwnFileRead read = ReadOwnFile(links + "/brennix.ini");
        std::string problem;
        const std::string resolved = ResolveOwnPath(links + "/brennix.ini", problem);
        std::string target;
        ASSERT_TRUE(ReadWholeFile(targets + "/real.ini", target));
        if (std::string(c.refusal).empty()) {
            EXPECT_TRUE(written) << written.problem;
            EXPECT_EQ(target, "new\n");
            EXPECT_EQ(read.state, OwnFileRead::State::Read);
            EXPECT_EQ(read.text, "new\n");
            EXPECT_EQ(resolved, targets + "/real.ini");
        } else {
            EXPECT_EQ(written.error, EPERM);
            EXPECT_NE(written.problem.find(c.refusal), std::string::npos) << written.problem;
            EXPECT_NE(written.problem.find(dir.file(c.names)), std::string::npos)
                << written.problem;
            EXPECT_EQ(FileWriteFailureText(written), written.problem);
            EXPECT_EQ(target, "[Brennix]\nold\n");
            EXPECT_EQ(read.state, OwnFileRead::State::Refused);
            EXPECT_EQ(read.problem, written.problem);
            EXPECT_EQ(resolved, "");
            EXPECT_EQ(problem, written.problem);
        }
        EXPECT_TRUE(std::filesystem::is_symlink(links + "/brennix.ini"));
        ::chmod(links.c_str(), 0700);
        ::chmod(targets.c_str(), 0700);
    }
}

// Another user's link is never followed, not even by root and not even in a folder that
// nobody else may write: nothing is written or made where it leads. Only root can give a
// link to another user, so the test runs as root (the end-to-end tests plant one as nobody).
TEST(FileStore, AnotherUsersLinkIsNeverFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a link to another user";
    }
    for (const mode_t folderMode : {mode_t{0700}, mode_t{01777}}) {
        SCOPED_TRACE(folderMode);
        TempDir dir;
        const auto shared = dir.file("shared");
        std::filesystem::create_directory(shared);
        ::chmod(shared.c_str(), folderMode);
        ASSERT_TRUE(WriteFileAtomically(dir.file("victim.rc"), "export A=1\n"));
        std::filesystem::create_symlink(dir.file("victim.rc"), shared + "/b.ini");
        std::filesystem::create_symlink(dir.file("planted.conf"), shared + "/x.ini");
        std::filesystem::create_symlink(dir.file("planted.sqlite"), shared + "/x-history.sqlite");
        for (const char* link : {"/b.ini", "/x.ini", "/x-history.sqlite"}) {
            ASSERT_EQ(::lchown((shared + link).c_str(), 65534, 65534), 0);
        }
        for (const char* link : {"/b.ini", "/x.ini"}) {
            const FileWriteResult written = WriteFileAtomically(shared + link, "[Brennix]\n");
            EXPECT_EQ(written.error, EPERM) << link;
            EXPECT_EQ(written.problem, "the symbolic link " + shared + link +
                                           " belongs to another user (uid 65534) and is not "
                                           "followed");
            EXPECT_EQ(ReadOwnFile(shared + link).state, OwnFileRead::State::Refused) << link;
        }
        std::string problem;
        EXPECT_EQ(ResolveOwnPath(shared + "/x-history.sqlite", problem), "");
        EXPECT_NE(problem.find("belongs to another user"), std::string::npos) << problem;
        std::string victim;
        ASSERT_TRUE(ReadWholeFile(dir.file("victim.rc"), victim));
        EXPECT_EQ(victim, "export A=1\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file("planted.conf")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("planted.sqlite")));
    }
}

// Only a regular file is read, never more than the cap, and a named pipe or a device is
// refused at once instead of keeping the read waiting or going on without end.
TEST(FileStore, OwnFilesAreRegularFilesOfASettingsFilesSize) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.ini").c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomically(dir.file("fine.ini"), "[Brennix]\n"));
    ASSERT_TRUE(WriteFileAtomically(dir.file("full.ini"), std::string(kOwnFileMostBytes, ';')));
    ASSERT_TRUE(WriteFileAtomically(dir.file("over.ini"), std::string(kOwnFileMostBytes + 1, ';')));
    struct Case {
        std::string path;
        OwnFileRead::State state;
        const char* problem;
    };
    const Case cases[] = {
        {dir.file("fine.ini"), OwnFileRead::State::Read, ""},
        {dir.file("full.ini"), OwnFileRead::State::Read, ""},
        {dir.file("missing.ini"), OwnFileRead::State::Missing, ""},
        {dir.file("missing/folder.ini"), OwnFileRead::State::Missing, ""},
        {dir.file("pipe.ini"), OwnFileRead::State::Refused,
         "it is a named pipe, not a regular file"},
        {"/dev/zero", OwnFileRead::State::Refused, "it is a device, not a regular file"},
        {dir.path(), OwnFileRead::State::Refused, "it is a folder, not a regular file"},
        {dir.file("over.ini"), OwnFileRead::State::Refused,
         "it is larger than 1 MiB, more than a settings file ever holds"},
    };
    for (const auto& c : cases) {
        const OwnFileRead read = ReadOwnFile(c.path);
        EXPECT_EQ(read.state, c.state) << c.path;
        EXPECT_EQ(read.problem, c.problem) << c.path;
    }
    EXPECT_FALSE(ReadOwnFile(dir.file("fine.ini")).folderShared);
    // Nor is anything but a regular file replaced.
    const FileWriteResult written = WriteFileAtomically(dir.file("pipe.ini"), "x");
    EXPECT_EQ(written.error, EPERM);
    EXPECT_EQ(written.problem, "it is a named pipe, not a regular file");
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("pipe.ini")));
    // A folder others may write in is told.
    ::chmod(dir.path().c_str(), 01777);
    const OwnFileRead shared = ReadOwnFile(dir.file("fine.ini"));
    EXPECT_TRUE(shared.folderShared);
    EXPECT_EQ(shared.folder, dir.path());
    ::chmod(dir.path().c_str(), 0700);
}

TEST(FileStore, ALoopOfLinksIsAFailure) {
    TempDir dir;
    std::filesystem::create_symlink("b.ini", dir.file("a.ini"));
    std::filesystem::create_symlink("a.ini", dir.file("b.ini"));
    // The two links point at each other, so following them never reaches a file. The write has to
    // give up with ELOOP and leave the link in place.
    EXPECT_EQ(WriteFileAtomically(dir.file("a.ini"), "x").error, ELOOP);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("a.ini")));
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
    // These cover a replaced extension, a name without one, a path with .. in it and a name with
    // two dots, where just the part after the last dot goes.
    const Case cases[] = {{"/opt/tools/netmon.exe", "/opt/tools/netmon.ini"},
                          {"/usr/local/bin/brennix", "/usr/local/bin/brennix.ini"},
                          {"/a/b/../c/brennix", "/a/c/brennix.ini"},
                          {"/a/brennix.v2.bin", "/a/brennix.v2.ini"}};
    for (const auto& c : cases) {
        EXPECT_EQ(IniPathBesideExecutable(c.exe), c.ini) << c.exe;
    }
}

TEST(SettingsLocation, PortableCopiesKeepTheFileBesideInstalledOnesInTheUserFolder) {
    // root can write into /usr/bin; an installed program must not, whoever runs it.
    struct Case {
        const char* what;
        const char* exe;
        // The three flags are, in order: the folder already holds the ini file, it is an install
        // folder, and it can be written to.
        ExecutableFolder folder;
        const char* xdg;
        const char* expected;
    };
    // The file stays beside the program when the folder is writable and either holds the file
    // already or is no install folder. For {true, true, true} that gives /home/u/bin/brennix.ini,
    // while {false, true, true} goes to the user's folder although root could write there. A
    // read-only folder is passed over even if it holds the file.
    const Case cases[] = {
        {"installed, run as root",
         "/usr/bin/brennix",
         {false, true, true},
         "",
         "/home/u/.config/brennix/brennix.ini"},
        {"installed, run as a user",
         "/usr/bin/brennix",
         {false, true, false},
         "",
         "/home/u/.config/brennix/brennix.ini"},
        {"installed, XDG_CONFIG_HOME set",
         "/usr/local/bin/brennix",
         {false, true, true},
         "/home/u/.cfg",
         "/home/u/.cfg/brennix/brennix.ini"},
        {"bin folder that already holds the file",
         "/home/u/bin/brennix",
         {true, true, true},
         "",
         "/home/u/bin/brennix.ini"},
        {"read-only folder holding the file",
         "/media/cd/brennix",
         {true, false, false},
         "",
         "/home/u/.config/brennix/brennix.ini"},
        {"portable copy",
         "/home/u/tools/brennix",
         {false, false, true},
         "",
         "/home/u/tools/brennix.ini"},
        {"portable copy, named otherwise",
         "/opt/mon/netmon",
         {false, false, true},
         "",
         "/opt/mon/netmon.ini"},
        {"read-only portable folder",
         "/opt/mon/brennix",
         {false, false, false},
         "",
         "/home/u/.config/brennix/brennix.ini"},
        {"relative XDG_CONFIG_HOME is ignored",
         "/usr/bin/brennix",
         {false, true, false},
         "relative/cfg",
         "/home/u/.config/brennix/brennix.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseSettingsPath(c.exe, c.folder, c.xdg, "/home/u"), c.expected) << c.what;
    }
    // Without any home folder there is nowhere else to go.
    EXPECT_EQ(ChooseSettingsPath("/usr/bin/brennix", {false, true, false}, "", ""),
              "/usr/bin/brennix.ini");
}

TEST(SettingsLocation, InstallFolders) {
    struct Case {
        const char* folder;
        const char* installBin;
        bool expected;
    };
    // A folder counts when its last part is exactly bin or when it equals installBin, with
    // trailing slashes and .. steps evened out first. So binaries does not match, and neither does
    // /bin/brennix, where bin is not the last part.
    const Case cases[] = {
        {"/usr/bin", "", true},
        {"/usr/local/bin/", "", true},
        {"/home/u/.local/bin", "/usr/bin", true},
        {"/opt/brennix/programs", "/opt/brennix/programs/", true},
        {"/opt/brennix/programs/../programs", "/opt/brennix/programs", true},
        {"/home/u/src/brennix/build/release", "/usr/bin", false},
        {"/home/u/binaries", "/usr/bin", false},
        {"/bin/brennix", "/usr/bin", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsInstallFolder(c.folder, c.installBin), c.expected) << c.folder;
    }
}
