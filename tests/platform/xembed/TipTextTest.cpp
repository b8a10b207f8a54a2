#include "platform/xembed/TipText.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

// The tip's quota line has a middle dot and an almost-equal sign, which the program's
// glyphs lack: shown as look-alikes, not as a question mark per byte.
TEST(TipGlyphText, OtherCharactersBecomeLookAlikesOrOneQuestionMark) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"DL: 1.0 kB/s\nUL: 2.0 kB/s", "DL: 1.0 kB/s\nUL: 2.0 kB/s"},
        {"41.00 GB / 100.00 GB \u00b7 12 days left \u00b7 \u2248 4.92 GB/day",
         "41.00 GB / 100.00 GB - 12 days left - ~ 4.92 GB/day"},
        {"wait\u2026", "wait..."},
        {"caf\u00e9 \u4e2d \U0001F600", "caf? ? ?"},
        {"tab\there", "tab?here"},
        {"broken \xC3", "broken ?"},
        {"stray \x80 byte", "stray ? byte"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TipGlyphText(c.text), c.shown) << c.text;
    }
}

} // namespace
