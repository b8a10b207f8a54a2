// The current user's Run value that starts brennix.exe at sign-in, in wine's registry.
#include "platform/win/StartWithWindows.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

TEST(StartWithWindows, TheCommandIsTheQuotedPath) {
    EXPECT_EQ(RunCommandFor("C:\\Users\\Jo Bloggs\\Brennix\\brennix.exe"),
              "\"C:\\Users\\Jo Bloggs\\Brennix\\brennix.exe\"");
    EXPECT_EQ(RunCommandFor("C:\\P\\\xC3\xA9t\xC3\xA9\\brennix.exe"),
              "\"C:\\P\\\xC3\xA9t\xC3\xA9\\brennix.exe\"");
}

// Whatever the user had there is put back, so no later start of the session runs a test's path.
class RunValue : public ::testing::Test {
protected:
    void SetUp() override { before_ = StartWithWindowsCommand(); }
    void TearDown() override {
        if (before_.empty()) {
            SetStartWithWindows(false, "");
        } else {
            SetStartWithWindows(true, before_.substr(1, before_.size() - 2));
        }
    }

private:
    std::string before_;
};

TEST_F(RunValue, OnWritesItOffRemovesIt) {
    const std::string exe =
        "C:\\Users\\Jo Bloggs\\AppData\\Local\\Programs\\Br\xC3\xA9nnix\\brennix.exe";
    ASSERT_EQ(SetStartWithWindows(true, exe), 0);
    EXPECT_EQ(StartWithWindowsCommand(), "\"" + exe + "\"");
    ASSERT_EQ(SetStartWithWindows(true, "D:\\brennix.exe"), 0) << "a second on replaces it";
    EXPECT_EQ(StartWithWindowsCommand(), "\"D:\\brennix.exe\"");
    ASSERT_EQ(SetStartWithWindows(false, ""), 0);
    EXPECT_EQ(StartWithWindowsCommand(), "");
    EXPECT_EQ(SetStartWithWindows(false, ""), 0) << "off when it is off already";
}

} // namespace
