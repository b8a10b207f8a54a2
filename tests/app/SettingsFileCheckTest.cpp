/*
 * Checks how a path meant for the settings file is judged. GatherSettingsFileFacts looks at the
 * file system, JudgeSettingsFile turns the facts into one SettingsFileProblem, and
 * DescribeSettingsFileProblem puts it into words. Judging needs nothing but the facts, so the
 * first test feeds it made-up ones, while a later one runs gathering and judging together on real
 * files. HasSettingsSection is held against ProfileFile, so that both recognise the same section
 * header.
 */
#include "command/SettingsFileCheck.h"
#include "platform/FileStore.h"
#include "platform/ProfileFile.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(SettingsFileCheck, JudgesTheNamedFile) {
    struct Case {
        const char* what;
        SettingsFileFacts facts;
        SettingsFileProblem expected;
    };
    // The facts read in this order: the file exists, it is a folder, it can be read, its folder
    // can be written, and its text. Existing text must hold a [Brennix] header or be blank;
    // anything else counts as someone else's file. Valid settings are still refused when the
    // folder is read-only.
    const Case cases[] = {
        {"new file", {false, false, false, true, ""}, SettingsFileProblem::None},
        {"new file, folder read-only",
         {false, false, false, false, ""},
         SettingsFileProblem::FolderNotWritable},
        {"existing settings",
         {true, false, true, true, "[Brennix]\nScreenX=1\n"},
         SettingsFileProblem::None},
        {"section in other case, blanks",
         {true, false, true, true, "\xEF\xBB\xBF [ brennix ]\r\n"},
         SettingsFileProblem::None},
        {"empty file", {true, false, true, true, ""}, SettingsFileProblem::None},
        {"blank file", {true, false, true, true, " \n\r\n"}, SettingsFileProblem::None},
        {"folder", {true, true, false, true, ""}, SettingsFileProblem::Folder},
        {"unreadable", {true, false, false, true, ""}, SettingsFileProblem::Unreadable},
        {"someone else's file",
         {true, false, true, true, "[Desktop Entry]\nName=x\n"},
         SettingsFileProblem::Foreign},
        {"text without sections",
         {true, false, true, true, "important notes\n"},
         SettingsFileProblem::Foreign},
        {"settings in a read-only folder",
         {true, false, true, false, "[Brennix]\n"},
         SettingsFileProblem::FolderNotWritable},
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
        bool section;
    };
    // Case, blanks around the name and a byte order mark do not matter, and what follows the
    // closing bracket is ignored, so "[Brennix]x" counts. Other text before the opening bracket,
    // or a missing bracket, makes it no header.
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
        // The default is empty, so "7" comes back only if the reader took the line above ScreenX
        // as the section's header.
        const bool read = brennix::ProfileFile(text).ReadString("Brennix", "ScreenX", "") == "7";
        EXPECT_EQ(read, c.section) << "the reader: " << c.header;
        EXPECT_EQ(HasSettingsSection(text), c.section) << "the check: " << c.header;
    }
}

TEST(SettingsFileCheck, GathersTheFactsFromTheFileSystem) {
    TempDir dir;
    EXPECT_EQ(JudgeSettingsFile(GatherSettingsFileFacts(dir.path())), SettingsFileProblem::Folder);
    // Neither "new" nor "deeper" exists yet: missing parent folders must not be taken for a folder
    // that cannot be written.
    EXPECT_EQ(JudgeSettingsFile(GatherSettingsFileFacts(dir.file("new/deeper/b.ini"))),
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
    // Root reads a file whatever its permission bits say, so the unreadable case can only be set
    // up for other users.
    if (::getuid() != 0) {
        std::filesystem::permissions(dir.file("b.ini"), std::filesystem::perms::none);
        EXPECT_EQ(JudgeSettingsFile(GatherSettingsFileFacts(dir.file("b.ini"))),
                  SettingsFileProblem::Unreadable);
    }
}

TEST(SettingsFileCheck, MessagesNameThePath) {
    // None is left out, as it stands for no problem to describe.
    for (const auto problem :
         {SettingsFileProblem::Folder, SettingsFileProblem::Unreadable,
          SettingsFileProblem::FolderNotWritable, SettingsFileProblem::Foreign}) {
        EXPECT_NE(DescribeSettingsFileProblem(problem, "/x/y.ini").find("/x/y.ini"),
                  std::string::npos);
    }
}

} // namespace
