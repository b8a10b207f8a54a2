// The data limit as a person types it in gigabytes, and as the editor shows it again.
#include "history/LimitText.h"

#include <gtest/gtest.h>

using namespace brennix::history;

// Spaces around the number are ignored, at most one decimal is taken, and the value is scaled by
// 10^9, so "2.5" gives 2,500,000,000 bytes. Zero is refused just like malformed text. The last
// case has 20 digits and exceeds 2^64 - 1 even before scaling.
TEST(LimitText, TypedGigabytesAreWholeTenths) {
    const struct {
        const char* text;
        const char* point;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"100", ".", 100 * kBytesPerGB},
        {" 2.5 ", ".", 2'500'000'000},
        {"2,5", ",", 2'500'000'000},
        {"2.5", ",", 2'500'000'000}, // a dot is always understood
        {"0.1", ".", 100'000'000},
        {"0", ".", std::nullopt},
        {"0.0", ".", std::nullopt},
        {"", ".", std::nullopt},
        {"-3", ".", std::nullopt},
        {"2.55", ".", std::nullopt},
        {"2.", ".", std::nullopt},
        {".5", ".", std::nullopt},
        {"1e3", ".", std::nullopt},
        {"abc", ".", std::nullopt},
        {"99999999999999999999", ".", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LimitBytesFromText(c.text, c.point), c.bytes) << "'" << c.text << "'";
    }
}

TEST(LimitText, ShownWithOneDecimalAndReadBackAlike) {
    EXPECT_EQ(LimitText(100 * kBytesPerGB, "."), "100.0");
    EXPECT_EQ(LimitText(2'500'000'000, ","), "2,5");
    // These are whole tenths of a gigabyte, so the single decimal loses nothing and each value
    // must come back exactly.
    for (const std::uint64_t bytes :
         {std::uint64_t{100'000'000}, std::uint64_t{2'500'000'000}, 1234 * kBytesPerGB}) {
        EXPECT_EQ(LimitBytesFromText(LimitText(bytes, ","), ","), bytes);
    }
}
