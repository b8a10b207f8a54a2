/*
 * Checks where the settings file goes: first the bare rule as a table of inputs and paths, then
 * the real lookup for the running test program. ChooseWindowsSettingsPath is given all it decides
 * on, so the folders in the table need not exist; WindowsSettingsPath finds those facts itself.
 * The last test puts a marker file beside the executable for a moment, so it needs a writable
 * folder and must not overlap another test that asks for the path.
 */
#include "platform/win/SettingsLocation.h"
#include "platform/FileStore.h"
#include "platform/win/WideText.h"

#include <windows.h>

#include <gtest/gtest.h>

using namespace brennix;

TEST(WindowsSettingsPath, BesideTheExecutableWhenWritableElseInAppData) {
    struct Case {
        const char* executable;
        bool writable;
        bool installed;
        // May end in a backslash, be empty or be relative; the rows with an empty or relative
        // folder end up beside the executable.
        const char* appData;
        const char* path;
    };
    // An extension is looked for in the last path component only: C:\My.Tools\netmon has none, so
    // .ini is appended to the name and the dot in the folder is left alone.
    const Case cases[] = {
        {R"(C:\Tools\brennix.exe)", true, false, R"(C:\Users\a\AppData\Roaming)",
         R"(C:\Tools\brennix.ini)"},
        {R"(C:\Tools\netmon.exe)", false, false, R"(C:\Users\a\AppData\Roaming)",
         R"(C:\Users\a\AppData\Roaming\Brennix\netmon.ini)"},
        {R"(C:\Tools\netmon.exe)", false, false, R"(C:\Users\a\AppData\Roaming\)",
         R"(C:\Users\a\AppData\Roaming\Brennix\netmon.ini)"},
        {R"(C:\Tools\netmon)", true, false, "", R"(C:\Tools\netmon.ini)"},
        {R"(C:\My.Tools\netmon)", true, false, "", R"(C:\My.Tools\netmon.ini)"},
        {R"(\\server\share\tools\brennix.exe)", true, false, "",
         R"(\\server\share\tools\brennix.ini)"},
        {R"(\\?\C:\deep\brennix.exe)", true, false, "", R"(\\?\C:\deep\brennix.ini)"},
        {"C:\\Müller\\日本\\brennix.exe", true, false, "", "C:\\Müller\\日本\\brennix.ini"},
        {R"(C:\Program Files\Brennix\brennix.exe)", false, false, "relative\\appdata",
         R"(C:\Program Files\Brennix\brennix.ini)"},
        // Installed by the setup program: in the profile, though the folder is writable, so
        // the settings outlive an uninstall.
        {R"(C:\Users\a\AppData\Local\Programs\Brennix\brennix.exe)", true, true,
         R"(C:\Users\a\AppData\Roaming)", R"(C:\Users\a\AppData\Roaming\Brennix\brennix.ini)"},
        {R"(D:\Apps\netmon.exe)", false, true, R"(C:\Users\a\AppData\Roaming\)",
         R"(C:\Users\a\AppData\Roaming\Brennix\netmon.ini)"},
        // With no usable profile folder, beside the executable is the only place left.
        {R"(C:\Users\a\AppData\Local\Programs\Brennix\brennix.exe)", true, true, "",
         R"(C:\Users\a\AppData\Local\Programs\Brennix\brennix.ini)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseWindowsSettingsPath(c.executable, c.writable, c.installed, c.appData),
                  c.path)
            << c.executable << (c.installed ? " installed" : "");
    }
}

TEST(WindowsSettingsPath, ThisProgramsFileIsNamedAfterIt) {
    const std::string executable = ExecutablePath();
    // A shorter path would make the substr below throw.
    ASSERT_GE(executable.size(), 4u);
    EXPECT_EQ(executable.substr(executable.size() - 4), ".exe");
    const std::string path = WindowsSettingsPath();
    // Without a backslash find_last_of gives npos, and npos + 1 is 0, so the whole text would be
    // taken as the name.
    const std::string stem = executable.substr(executable.find_last_of('\\') + 1);
    EXPECT_EQ(path.substr(path.find_last_of('\\') + 1), stem.substr(0, stem.size() - 4) + ".ini");
}

TEST(WindowsSettingsPath, TheSetupsMarkerMovesThisProgramsFileToTheProfile) {
    const std::string executable = ExecutablePath();
    const std::string folder = executable.substr(0, executable.find_last_of('\\'));
    const std::wstring marker = NativePath(folder + "\\" + kInstalledMarker);
    std::wstring appData(MAX_PATH, L'\0');
    // When the value fits, the call returns its length without the terminator, so resize trims the
    // buffer to the text; an unset variable returns 0 and leaves it empty.
    appData.resize(::GetEnvironmentVariableW(L"APPDATA", appData.data(), MAX_PATH));
    ASSERT_FALSE(appData.empty());
    // The 5 is the backslash after the folder plus the four characters of .exe: for
    // C:\T\netmon.exe, 15 - 4 - 5 leaves the 6 of netmon.
    const std::string profileFile =
        WideToUtf8(appData) + "\\Brennix\\" +
        executable.substr(folder.size() + 1, executable.size() - folder.size() - 5) + ".ini";

    EXPECT_EQ(WindowsSettingsPath().substr(0, folder.size()), folder);
    // CREATE_NEW fails when the marker exists already, so the test never deletes one it did not
    // make.
    HANDLE file = ::CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::CloseHandle(file);
    // The marker is deleted before this result is compared, so it is gone whatever the comparison
    // says.
    const std::string installed = WindowsSettingsPath();
    ::DeleteFileW(marker.c_str());
    EXPECT_EQ(installed, profileFile);
    // The answer follows the marker at once, so the path must not be remembered from an earlier
    // call.
    EXPECT_EQ(WindowsSettingsPath().substr(0, folder.size()), folder);
}
