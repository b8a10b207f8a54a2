#include "platform/ExitHook.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using brennix::TExitHook;

namespace {

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)

void Touch(const std::string& path) {
    if (std::FILE* file = std::fopen(path.c_str(), "w")) {
        std::fclose(file);
    }
}

// The hook's action runs when the process ends through exit() while the hook lives, and
// not once the hook has ended. Each case ends a forked copy of this test program, which
// shares the folder with the test.
TEST(ExitHook, RunsOnlyWhileItLives) {
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        const char* what;
        void (*end)(const std::string& mark);
        bool ran;
    };
    const Case cases[] = {
        {"exit with status 1 while the hook lives",
         [](const std::string& mark) {
             TExitHook hook([mark] { Touch(mark); });
             std::exit(1);
         },
         true},
        {"a hook that ended",
         [](const std::string& mark) {
             {
                 TExitHook hook([mark] { Touch(mark); });
             }
             std::exit(1);
         },
         false},
        {"the latest of two hooks",
         [](const std::string& mark) {
             TExitHook first([mark] { Touch(mark + ".first"); });
             TExitHook second([mark] { Touch(mark); });
             std::exit(1);
         },
         true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string mark = dir.file("ran");
        std::filesystem::remove(mark);
        EXPECT_EXIT(c.end(mark), ::testing::ExitedWithCode(1), "") << c.what;
        EXPECT_EQ(std::filesystem::exists(mark), c.ran) << c.what;
        EXPECT_FALSE(std::filesystem::exists(mark + ".first")) << c.what;
    }
}

#endif

} // namespace
