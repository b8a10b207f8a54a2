// The check of the file --settings names, which only the Linux program takes: its facts are
// the POSIX file kinds and permissions.
#ifndef _WIN32
#include "command/SettingsFileCheck.h"
#include "platform/FileStore.h"
#include "settings/ProfileFile.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace brennix;

namespace {

// The four leading flags are easy to swap, as the compiler takes them in any order: exists,
// isFolder, readable, folderWritable. The folder exists unless a case says otherwise.
SettingsFileFacts Facts(bool exists, bool isFolder, bool readable, bool folderWritable,
                        std::string text, bool folderExists = true) {
    SettingsFileFacts facts;
    facts.exists = exists;
    facts.isFolder = isFolder;
    facts.readable = readable;
    facts.folderWritable = folderWritable;
    facts.text = std::move(text);
    facts.folderExists = folderExists;
    return facts;
}

TEST(SettingsFileCheck, JudgesTheNamedFile) {
    struct Case {
        const char* what;
        SettingsFileFacts facts;
        SettingsFileProblem expected;
    };
    // Several cases fail more than one test and so fix which problem is named: a folder is also
    // unreadable but is reported as Folder, and a missing folder is also not writable but is
    // reported as FolderMissing. The unreadable file has empty text, which by itself would pass as
    // an empty file. An existing, readable settings file is still refused when its folder is
    // read-only.
    const Case cases[] = {
        {"new file", Facts(false, false, false, true, ""), SettingsFileProblem::None},
        {"new file, folder read-only", Facts(false, false, false, false, ""),
         SettingsFileProblem::FolderNotWritable},
        {"existing settings", Facts(true, false, true, true, "[Brennix]\nScreenX=1\n"),
         SettingsFileProblem::None},
        {"section in other case, blanks",
         Facts(true, false, true, true, "\xEF\xBB\xBF [ brennix ]\r\n"), SettingsFileProblem::None},
        {"empty file", Facts(true, false, true, true, ""), SettingsFileProblem::None},
        {"blank file", Facts(true, false, true, true, " \n\r\n"), SettingsFileProblem::None},
        {"folder", Facts(true, true, false, true, ""), SettingsFileProblem::Folder},
        {"unreadable", Facts(true, false, false, true, ""), SettingsFileProblem::Unreadable},
        {"someone else's file", Facts(true, false, true, true, "[Desktop Entry]\nName=x\n"),
         SettingsFileProblem::Foreign},
        {"text without sections", Facts(true, false, true, true, "important notes\n"),
         SettingsFileProblem::Foreign},
        {"settings in a read-only folder", Facts(true, false, true, false, "[Brennix]\n"),
         SettingsFileProblem::FolderNotWritable},
        {"new file, no such folder", Facts(false, false, false, false, "", false),
         SettingsFileProblem::FolderMissing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JudgeSettingsFile(c.facts), c.expected) << c.what;
    }
}

// The check and the settings reader agree on what a "[Brennix]" header is: a file the check
// lets through is read by the reader, and one it refuses holds nothing the reader would read.
TEST(SettingsFileCheck, AgreesWithTheSettingsReaderOnTheHeader) {
    struct Case {
        const char* header;
        // Whether the header opens the section, asked of both the reader and the check.
        bool section;
    };
    // Case, a byte order mark, blanks before the bracket and blanks just inside the brackets do
    // not matter, nor does text after the closing bracket, as in "[Brennix]x". A missing bracket,
    // a character before the opening one or a blank within the name does.
    const Case cases[] = {
        {"[Brennix]", true},   {"[Brennix] ; note", true}, {"[Brennix]; note", true},
        {"[ brennix ]", true}, {"  [BRENNIX]\t", true},    {"\xEF\xBB\xBF[Brennix]", true},
        {"[Brennix]\r", true}, {"[Brennix]x", true},       {"[Brennix", false},
        {"Brennix]", false},   {"x[Brennix]", false},      {"; [Brennix]", false},
        {"[Bren nix]", false}, {"[[Brennix]]", false},     {"[Brennixx]", false},
        {"[]", false},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(c.header) + "\nScreenX=7\n";
        // The value 7 comes back only if the line before it was taken as the section's header;
        // otherwise the reader falls back to the empty default.
        const bool read = brennix::ProfileFile(text).ReadString("Brennix", "ScreenX", "") == "7";
        EXPECT_EQ(read, c.section) << "the reader: " << c.header;
        EXPECT_EQ(HasSettingsSection(text), c.section) << "the check: " << c.header;
    }
}

TEST(SettingsFileCheck, GathersTheFactsFromTheFileSystem) {
    TempDir dir;
    // The temporary folder itself is named as if it were the settings file.
    EXPECT_EQ(JudgeSettingsFile(GatherSettingsFileFacts(dir.path())), SettingsFileProblem::Folder);
    // Folders are made only for the program's own settings file.
    EXPECT_EQ(JudgeSettingsFile(GatherSettingsFileFacts(dir.file("new/deeper/b.ini"))),
              SettingsFileProblem::FolderMissing);
    // Gathering facts must only look: two folder levels were missing above, and neither may have
    // been made.
    EXPECT_FALSE(std::filesystem::exists(dir.file("new")));
    // The file does not exist but its folder does, which is the normal first start with a new
    // settings file.
    EXPECT_EQ(JudgeSettingsFile(GatherSettingsFileFacts(dir.file("c.ini"))),
              SettingsFileProblem::None);
    ASSERT_TRUE(brennix::WriteFileAtomically(dir.file("notes.txt"), "shopping list\n"));
    EXPECT_EQ(JudgeSettingsFile(GatherSettingsFileFacts(dir.file("notes.txt"))),
              SettingsFileProblem::Foreign);
    ASSERT_TRUE(brennix::WriteFileAtomically(dir.file("b.ini"), "[Brennix]\nScreenX=5\n"));
    EXPECT_EQ(JudgeSettingsFile(GatherSettingsFileFacts(dir.file("b.ini"))),
              SettingsFileProblem::None);
    // /proc accepts no new files, even from root.
    EXPECT_EQ(JudgeSettingsFile(GatherSettingsFileFacts("/proc/brennix.ini")),
              SettingsFileProblem::FolderNotWritable);
    // Root reads files whatever their permission bits say, so as root the file would still count
    // as readable and the check is left out.
    if (::getuid() != 0) {
        // The same file has just been judged None, so the removed permissions are the only cause
        // of the new answer.
        std::filesystem::permissions(dir.file("b.ini"), std::filesystem::perms::none);
        EXPECT_EQ(JudgeSettingsFile(GatherSettingsFileFacts(dir.file("b.ini"))),
                  SettingsFileProblem::Unreadable);
    }
}

TEST(SettingsFileCheck, MessagesNameThePath) {
    // None is left out, as it is no problem to describe. The facts are left out of the call too,
    // so the path has to be named even without them.
    for (const auto problem :
         {SettingsFileProblem::Folder, SettingsFileProblem::Unreadable,
          SettingsFileProblem::FolderMissing, SettingsFileProblem::FolderNotWritable,
          SettingsFileProblem::Foreign}) {
        EXPECT_NE(DescribeSettingsFileProblem(problem, "/x/y.ini").find("/x/y.ini"),
                  std::string::npos);
    }
}

// Special files are refused before anything is read from them, with the reason: a named pipe
// would keep the open waiting for a writer, a device would be read without end.
TEST(SettingsFileCheck, SpecialFilesAreRefusedWithTheirReason) {
    TempDir dir;
    // Mode 0600 lets the owner read the pipe, so it is refused for its kind and not for its
    // permissions. No writer ever opens it: a check that opened it for reading in the usual way
    // would hang here.
    ASSERT_EQ(::mkfifo(dir.file("pipe.ini").c_str(), 0600), 0);
    // The header takes 10 bytes and the filling is as long as the limit, so the file is 10 bytes
    // too large. As the header is valid, only the size can get it refused.
    ASSERT_TRUE(brennix::WriteFileAtomically(
        dir.file("huge.ini"), "[Brennix]\n" + std::string(brennix::kOwnFileMostBytes, ';')));
    struct Case {
        std::string path;
        const char* reason;
    };
    // /dev/null reads as empty, and an empty regular file would be accepted, so the kind of file
    // has to decide before the content does.
    const Case cases[] = {
        {dir.file("pipe.ini"), "it is a named pipe, not a regular file"},
        {"/dev/zero", "it is a device, not a regular file"},
        {"/dev/null", "it is a device, not a regular file"},
        {dir.file("huge.ini"), "it is larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        const SettingsFileFacts facts = GatherSettingsFileFacts(c.path);
        EXPECT_EQ(JudgeSettingsFile(facts), SettingsFileProblem::Unreadable) << c.path;
        // Unreadable alone does not tell a pipe from a device or a large file; the reason comes
        // from the gathered facts, which must therefore be passed on.
        const std::string said =
            DescribeSettingsFileProblem(SettingsFileProblem::Unreadable, c.path, facts);
        EXPECT_NE(said.find(c.path + ": " + c.reason), std::string::npos) << said;
    }
}

// What --settings names in a missing folder is refused with the folder's name.
TEST(SettingsFileCheck, AMissingFolderIsNamed) {
    // Even the topmost folder, /no, is missing, yet the message names the whole folder part of the
    // path and not the first level that is absent.
    const SettingsFileFacts facts = GatherSettingsFileFacts("/no/such/folder/x.ini");
    EXPECT_EQ(JudgeSettingsFile(facts), SettingsFileProblem::FolderMissing);
    // The whole text is compared, and it ends without a line break.
    EXPECT_EQ(DescribeSettingsFileProblem(SettingsFileProblem::FolderMissing,
                                          "/no/such/folder/x.ini", facts),
              "brennix: cannot write the settings file /no/such/folder/x.ini: its folder "
              "/no/such/folder does not exist.");
}

} // namespace

#endif
