/*
 * Checks the autostart entry in three parts: where its file lies, how an argument is quoted for
 * the Exec line, and the line that results.
 */
#include "app/AutostartEntry.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

TEST(AutostartEntry, PathPerSettingsFile) {
    EXPECT_EQ(AutostartEntryPath("", "/home/u/.cfg", "/home/u"),
              "/home/u/.cfg/autostart/brennix.desktop");
    EXPECT_EQ(AutostartEntryPath("", "", "/home/u"), "/home/u/.config/autostart/brennix.desktop");
    // A relative configuration folder is treated like an unset one.
    EXPECT_EQ(AutostartEntryPath("", "relative", "/home/u"),
              "/home/u/.config/autostart/brennix.desktop");
    // With neither folder known there is no place for the entry, told by an empty path.
    EXPECT_EQ(AutostartEntryPath("", "", ""), "");
    const auto a = AutostartEntryPath("/home/u/a.ini", "", "/home/u");
    const auto b = AutostartEntryPath("/home/u/b.ini", "", "/home/u");
    // Each settings file gets its own entry, and the same file gets the same name again, so an
    // existing entry can be found later.
    EXPECT_NE(a, b);
    EXPECT_EQ(a, AutostartEntryPath("/home/u/a.ini", "", "/home/u"));
    EXPECT_EQ(a.rfind("/home/u/.config/autostart/brennix-", 0), 0U) << a;
}

TEST(AutostartEntry, ExecArgumentsAreQuotedAsTheFormatWants) {
    struct Case {
        const char* argument;
        const char* exec;
    };
    // Two escapings stack up: quoting puts a backslash before a dollar sign, quote, backtick or
    // backslash, and the entry's string format doubles each backslash. One backslash in a path
    // thus becomes four.
    const Case cases[] = {
        {"/usr/bin/brennix", "/usr/bin/brennix"},
        {"/home/u/My Tools/brennix", "\"/home/u/My Tools/brennix\""},
        {"/tmp/100%.ini", "\"/tmp/100%%.ini\""},
        {"/tmp/$HOME.ini", "\"/tmp/\\\\$HOME.ini\""},
        {"/tmp/a\"b", "\"/tmp/a\\\\\"b\""},
        {"/tmp/a`b", "\"/tmp/a\\\\`b\""},
        {"/tmp/a\\b", "\"/tmp/a\\\\\\\\b\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteExecArgument(c.argument), c.exec) << c.argument;
    }
}

TEST(AutostartEntry, StartsTheProgramWithItsSettingsFile) {
    EXPECT_NE(AutostartEntryText("/usr/bin/brennix", "").find("\nExec=/usr/bin/brennix\n"),
              std::string::npos);
    EXPECT_NE(AutostartEntryText("/usr/bin/brennix", "/home/u/my net.ini")
                  .find("\nExec=/usr/bin/brennix --settings \"/home/u/my net.ini\"\n"),
              std::string::npos);
}

} // namespace
