#include "platform/win/SettingsLocation.h"
#include "platform/FileStore.h"

#include <gtest/gtest.h>

using namespace brennix;

TEST(WindowsSettingsPath, BesideTheExecutableWhenWritableElseInAppData) {
    struct Case {
        const char* executable;
        bool writable;
        const char* appData;
        const char* path;
    };
    const Case cases[] = {
        {R"(C:\Tools\brennix.exe)", true, R"(C:\Users\a\AppData\Roaming)",
         R"(C:\Tools\brennix.ini)"},
        {R"(C:\Tools\netmon.exe)", false, R"(C:\Users\a\AppData\Roaming)",
         R"(C:\Users\a\AppData\Roaming\brennix\netmon.ini)"},
        {R"(C:\Tools\netmon.exe)", false, R"(C:\Users\a\AppData\Roaming\)",
         R"(C:\Users\a\AppData\Roaming\brennix\netmon.ini)"},
        {R"(C:\Tools\netmon)", true, "", R"(C:\Tools\netmon.ini)"},
        {R"(C:\My.Tools\netmon)", true, "", R"(C:\My.Tools\netmon.ini)"},
        {R"(\\server\share\tools\brennix.exe)", true, "", R"(\\server\share\tools\brennix.ini)"},
        {R"(\\?\C:\deep\brennix.exe)", true, "", R"(\\?\C:\deep\brennix.ini)"},
        {"C:\\Müller\\日本\\brennix.exe", true, "", "C:\\Müller\\日本\\brennix.ini"},
        {R"(C:\Program Files\Brennix\brennix.exe)", false, "relative\\appdata",
         R"(C:\Program Files\Brennix\brennix.ini)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseWindowsSettingsPath(c.executable, c.writable, c.appData), c.path)
            << c.executable;
    }
}

TEST(WindowsSettingsPath, ThisProgramsFileIsNamedAfterIt) {
    const std::string executable = ExecutablePath();
    ASSERT_GE(executable.size(), 4u);
    EXPECT_EQ(executable.substr(executable.size() - 4), ".exe");
    const std::string path = WindowsSettingsPath();
    const std::string stem = executable.substr(executable.find_last_of('\\') + 1);
    EXPECT_EQ(path.substr(path.find_last_of('\\') + 1), stem.substr(0, stem.size() - 4) + ".ini");
}
