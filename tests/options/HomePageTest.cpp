/*
 * Checks which page texts HomePageLink returns as a link and which it answers with an empty
 * string, meaning no link.
 */
#include "options/HomePage.h"

#include <gtest/gtest.h>

using brennix::HomePageLink;

namespace {

TEST(HomePage, OnlyAPlainWebAddressIsLinked) {
    const struct {
        const char* page;
        const char* link;
    } cases[] = {
        {"", ""},
        {"https://brennix.example/", "https://brennix.example/"},
        {"HTTP://brennix.example/a?b=c#d", "HTTP://brennix.example/a?b=c#d"},
        {"https://", ""},
        {"brennix.example", ""},
        {"file:///C:/Windows/notepad.exe", ""},
        {"javascript:alert(1)", ""},
        {"https://brennix.example/ x", ""},
        {"https://brennix.example/\"x", ""},
        {"https://brennix.example/</a><a>", ""},
        {"https://br\xC3\xA9nnix.example/", ""},
        {"https://brennix.example/\n", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HomePageLink(c.page), c.link) << c.page;
    }
}

// A build names no project page unless told one: no link is better than a made-up one.
TEST(HomePage, TheDefaultBuildLinksNowhere) {
    // The expectation holds only for an empty default, so a build with a page skips it.
    if (!brennix::BuiltInHomePage().empty()) {
        GTEST_SKIP() << "built with a home page";
    }
    EXPECT_EQ(HomePageLink(brennix::BuiltInHomePage()), "");
}

} // namespace
