// The data limit as a person types it in gigabytes, and as the editor shows it again.
#include "history/LimitText.h"

#include <gtest/gtest.h>

using namespace brennix::history;

TEST(LimitText, TypedGigabytesAreWholeTenths) {
    const struct {
        const char* text;
        const char* point;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"100", ".", 100 * kBytesPerGB},
        {" 2.5 ", ".", 5 * kBytesPerGB / 2},
        {"2,5", ",", 5 * kBytesPerGB / 2},
        {"2.5", ",", 5 * kBytesPerGB / 2}, // a dot is always understood
        // A tenth of 2^30 bytes is no whole number: the nearest byte.
        {"0.1", ".", 107'374'182},
        {"0.3", ".", 322'122'547},
        {"8.2", ".", 8'804'682'957},
        {"17179869182.9", ".", 17179869182 * kBytesPerGB + 966'367'642},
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
        {"17179869183", ".", std::nullopt}, // more than a byte count holds
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LimitBytesFromText(c.text, c.point), c.bytes) << "'" << c.text << "'";
    }
}

TEST(LimitText, ShownWithOneDecimalAndReadBackAlike) {
    EXPECT_EQ(LimitText(100 * kBytesPerGB, "."), "100.0");
    EXPECT_EQ(LimitText(5 * kBytesPerGB / 2, ","), "2,5");
    // A stored limit keeps its byte count, shown to the nearest tenth of the unit.
    EXPECT_EQ(LimitText(100'000'000'000, "."), "93.1");
    EXPECT_EQ(LimitText(18446744073709551615ull, "."), "17179869184.0");
    for (const std::uint64_t bytes : {std::uint64_t{107'374'182}, 5 * kBytesPerGB / 2,
                                      1234 * kBytesPerGB, std::uint64_t{8'804'682'957}}) {
        EXPECT_EQ(LimitBytesFromText(LimitText(bytes, ","), ","), bytes);
    }
}
