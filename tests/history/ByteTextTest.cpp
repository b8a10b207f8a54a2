/*
 * Checks byte counts written for people, in steps of 1000 with digits cut off, and with a decimal
 * separator chosen by the caller.
 */
#include "history/ByteText.h"

#include <gtest/gtest.h>

using namespace brennix::history;

namespace {

struct TextCase {
    std::uint64_t bytes;
    const char* text;
};

// Cut, never rounded up: one decimal below 10 units, whole units from 10 on.
const TextCase kTexts[] = {
    {0, "0 B"},
    {999, "999 B"},
    {1000, "1.0 kB"},
    {1999, "1.9 kB"},
    {9999, "9.9 kB"},
    {10000, "10 kB"},
    {999999, "999 kB"},
    {4916666666, "4.9 GB"},
    {99999999999, "99 GB"},
    {100000000000, "100 GB"},
    {1500000000000, "1.5 TB"},
    {18446744073709551615ull, "18446 PB"},
};

TEST(ByteText, DecimalUnitsCutToTheShownDigit) {
    for (const TextCase& c : kTexts) {
        EXPECT_EQ(ByteText(c.bytes, "."), c.text) << c.bytes;
    }
}

TEST(ByteText, UsesTheGivenDecimalSeparator) {
    EXPECT_EQ(ByteText(4916666666, ","), "4,9 GB");
    // The unit is picked from a larger amount, 100 GB, so 400 MB becomes 0.4 of that unit, and the
    // text carries no unit name.
    EXPECT_EQ(AmountIn(400000000, UnitFor(100000000000), ","), "0,4");
}

} // namespace
