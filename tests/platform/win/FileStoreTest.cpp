#include "platform/FileStore.h"
#include "platform/win/WideText.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsFile.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <windows.h>

using namespace brennix;

namespace {

int FilesIn(const std::string& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(NativePath(folder)))) {
        ++n;
    }
    return n;
}

} // namespace

// Folder names a user may have: wide characters, blanks, the long-path prefix.
TEST(WindowsFileStore, WritesReplacesAndReadsBackUnderAnyName) {
    TempDir dir;
    const std::string folders[] = {
        dir.file("plain"),
        dir.file("Zürich Ördner"),
        dir.file("日本語 😀"),
        R"(\\?\)" + std::string(dir.file("long prefix")),
    };
    for (std::string folder : folders) {
        if (folder.starts_with(R"(\\?\)")) {
            // The long-path prefix passes the name to the file system as it is.
            for (char& c : folder) {
                c = c == '/' ? '\\' : c;
            }
        }
        const std::string path = folder + "\\sub\\brennix.ini";
        EXPECT_FALSE(WriteFileAtomically(path, "first")) << folder << ": no folder made";
        std::string problem;
        ASSERT_TRUE(MakeOwnFolder(folder + "\\sub", problem)) << folder << ": " << problem;
        ASSERT_TRUE(MakeOwnFolder(folder + "\\sub", problem)) << folder << ": made already";
        ASSERT_TRUE(WriteFileAtomically(path, "first")) << folder;
        std::string text;
        ASSERT_TRUE(ReadWholeFile(path, text)) << folder;
        EXPECT_EQ(text, "first");
        const std::string large(200000, 'x');
        ASSERT_TRUE(WriteFileAtomically(path, large)) << folder;
        ASSERT_TRUE(ReadWholeFile(path, text));
        EXPECT_EQ(text, large) << folder << ": replaced, not appended";
        ASSERT_TRUE(WriteFileAtomically(path, "")) << folder;
        ASSERT_TRUE(ReadWholeFile(path, text));
        EXPECT_EQ(text, "") << folder;
        EXPECT_EQ(FilesIn(folder + "\\sub"), 1) << folder << ": no temporary file left";
        EXPECT_TRUE(IsFolderWritable(folder)) << folder;
        EXPECT_EQ(FilesIn(folder + "\\sub"), 1) << folder << ": no probe left";
    }
    std::string text;
    EXPECT_FALSE(ReadWholeFile(dir.file("missing.ini"), text));
}

// The settings file is read only when it is a file on a disk, never more than the cap: a
// device or a pipe is refused instead of keeping the read waiting or going on without end.
TEST(WindowsFileStore, OwnFilesAreFilesOfASettingsFilesSize) {
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir.file("fine.ini"), "[Brennix]\n"));
    ASSERT_TRUE(WriteFileAtomically(dir.file("over.ini"), std::string(kOwnFileMostBytes + 1, ';')));
    struct Case {
        std::string path;
        OwnFileRead::State state;
        const char* problem;
    };
    const Case cases[] = {
        {dir.file("fine.ini"), OwnFileRead::State::Read, ""},
        {dir.file("missing.ini"), OwnFileRead::State::Missing, ""},
        {dir.file("missing\\folder.ini"), OwnFileRead::State::Missing, ""},
        {"NUL", OwnFileRead::State::Refused, "it is a device or a pipe, not a regular file"},
        {dir.file("over.ini"), OwnFileRead::State::Refused,
         "it is larger than 1 MiB, more than a settings file ever holds"},
    };
    for (const auto& c : cases) {
        const OwnFileRead read = ReadOwnFile(c.path);
        EXPECT_EQ(read.state, c.state) << c.path;
        EXPECT_EQ(read.problem, c.problem) << c.path;
    }
    EXPECT_EQ(ReadOwnFile(dir.file("fine.ini")).text, "[Brennix]\n");
    EXPECT_EQ(ReadOwnFile(dir.path()).state, OwnFileRead::State::Refused) << "a folder";
    std::string problem;
    EXPECT_FALSE(MakeOwnFolder(dir.file("fine.ini") + "\\below", problem));
    EXPECT_FALSE(problem.empty());
}

// A reader that holds the file open (as an editor or a virus scanner may) sees the whole
// old file; the replacement is whole once it is in place.
TEST(WindowsFileStore, AReaderHoldingTheFileSeesTheOldOrTheNewFile) {
    TempDir dir;
    const std::string path = dir.file("brennix.ini");
    ASSERT_TRUE(WriteFileAtomically(path, "old contents"));
    HANDLE reader = ::CreateFileW(NativePath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const bool replaced = static_cast<bool>(WriteFileAtomically(path, "new contents"));
    char buffer[64] = {};
    DWORD read = 0;
    ASSERT_TRUE(::ReadFile(reader, buffer, sizeof buffer, &read, nullptr));
    ::CloseHandle(reader);
    EXPECT_EQ(std::string(buffer, read), "old contents");
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    EXPECT_EQ(text, replaced ? "new contents" : "old contents");
    EXPECT_EQ(FilesIn(dir.path()), 1) << "no temporary file left";
}

TEST(WindowsFileStore, MissingFolderIsNotWritable) {
    EXPECT_FALSE(IsFolderWritable(R"(C:\no such folder\below)"));
}

// A failed write says why, in one line of the system's words.
TEST(WindowsFileStore, AFailedWriteTellsWhy) {
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir.file("plain"), "x"));
    const FileWriteResult result = WriteFileAtomically(dir.file("plain/brennix.ini"), "x");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error, 0);
    const std::string words = FileErrorText(result.error);
    EXPECT_FALSE(words.empty());
    EXPECT_EQ(words.find('\n'), std::string::npos) << words;
}

// The settings of a whole program run: written in one piece to a folder with a wide name
// (made as the program makes its own) and read back the same.
TEST(WindowsFileStore, SettingsSurviveAWriteAndRead) {
    TempDir dir;
    std::string problem;
    ASSERT_TRUE(MakeOwnFolder(dir.file("Einstellungen für 日本"), problem)) << problem;
    const std::string path = dir.file("Einstellungen für 日本\\brennix.ini");
    TSettingsFields fields;
    fields.ColBG = 0x123456;
    fields.PixelWidth = 3;
    StoredValues stored;
    stored.totalDL = 6'000'000'000ULL;
    stored.bounds = {10, 20, 300, 90};
    ProfileFile out;
    WriteSettings(out, fields, stored);
    ASSERT_TRUE(WriteFileAtomically(path, out.Text(SystemLineEnd())));

    const OwnFileRead read = ReadOwnFile(path);
    ASSERT_EQ(read.state, OwnFileRead::State::Read) << read.problem;
    const std::string& text = read.text;
    // Windows' own INI files and editors expect CR LF at the end of every line.
    EXPECT_EQ(SystemLineEnd(), LineEnd::CrLf);
    EXPECT_NE(text.find("[Brennix]\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    TSettingsFields readFields;
    StoredValues readStored;
    ReadSettings(ProfileFile(text), {1920, 1080}, readFields, readStored);
    EXPECT_EQ(readFields.ColBG, 0x123456u);
    EXPECT_EQ(readFields.PixelWidth, 3);
    EXPECT_EQ(readStored, stored);
}
