#include "app/SettingsFileLocation.h"
#include "platform/FileStore.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QtGlobal>
#include <filesystem>
#include <gtest/gtest.h>

using namespace brennix;

namespace {

// Points XDG_CONFIG_HOME somewhere for one test.
class ConfigHome {
public:
    explicit ConfigHome(const std::string& path) : old_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(path));
    }
    ~ConfigHome() {
        if (old_.isEmpty()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", old_);
        }
    }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

private:
    QByteArray old_;
};

// The folders are writable to whoever runs the test, as /usr/bin is to root: being able to
// write there must not draw an installed program's settings into its folder.
TEST(SettingsFileLocation, InstalledProgramsUseTheUserFolderPortableOnesTheirOwn) {
    TempDir dir;
    const ConfigHome config(dir.file("config"));
    std::filesystem::create_directories(dir.file("prefix/bin"));
    std::filesystem::create_directories(dir.file("portable"));
    const std::string user = dir.file("config/brennix/brennix.ini");

    EXPECT_EQ(LocateSettingsFile(dir.file("prefix/bin/brennix")), user);
    EXPECT_EQ(LocateSettingsFile(dir.file("portable/brennix")), dir.file("portable/brennix.ini"));

    // A bin folder that already holds the file is used as a portable copy.
    ASSERT_TRUE(brennix::WriteFileAtomically(dir.file("prefix/bin/brennix.ini"), "[Brennix]\n"));
    EXPECT_EQ(LocateSettingsFile(dir.file("prefix/bin/brennix")),
              dir.file("prefix/bin/brennix.ini"));
}

TEST(SettingsFileLocation, TheBuildsInstallFolderCountsAsInstalled) {
    const std::string bin = InstallBinFolder();
    ASSERT_FALSE(bin.empty());
    EXPECT_TRUE(std::filesystem::path(bin).is_absolute()) << bin;
}

} // namespace
