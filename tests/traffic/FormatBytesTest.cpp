/*
 * Checks the four byte formatters against one table of quantities, then covers what the table
 * leaves out: the display separator, the C library's locale, exact halves and totals beyond 4 GiB.
 * The table's calls pass their separator, so they do not depend on the display separator, which is
 * shared by the calls that pass none. Tests that change that separator or LC_NUMERIC do so through
 * guards that put the old value back at the end of the scope, so later tests start from the same
 * state.
 */
#include "traffic/FormatBytes.h"
#include "support/RequiredPart.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

using namespace brennix;

namespace {

struct FormatRow {
    double value;
    const char* full;
    const char* shortText;
    const char* number;
    const char* rounded;
};

// The unit changes between 999999 and 1000000, although the divisors are powers of 1024: 999999 /
// 1024 gives 976.6 kB, while 1000000 / 1048576 already gives 0.95 MB. The full text has one
// decimal for kB, two for MB and GB and three for TB.
const FormatRow kRows[] = {
    {0, "0.0 kB", "0k", "0.0", "0"},
    {51, "0.0 kB", "0k", "0.0", "0"},
    {512, "0.5 kB", "1k", "0.5", "1"},
    {1536, "1.5 kB", "2k", "1.5", "2"},
    {999999, "976.6 kB", "977k", "976.6", "977"},
    {1000000, "0.95 MB", "0.95M", "0.95", "1"},
    {1048576, "1.00 MB", "1.00M", "1.00", "1"},
    {2500000, "2.38 MB", "2.38M", "2.38", "2"},
    {1000000000, "0.93 GB", "0.93G", "0.93", "1"},
    {4294967295.0, "4.00 GB", "4.00G", "4.00", "4"},
    {1e12, "0.909 TB", "0.909T", "0.909", "1"},
};

class FormatBytesTable : public ::testing::TestWithParam<FormatRow> {};

TEST_P(FormatBytesTable, EveryFunctionGivesTheTextOfItsColumn) {
    const FormatRow& row = GetParam();
    EXPECT_EQ(FormatBytes(row.value, "."), row.full);
    EXPECT_EQ(FormatBytesShort(row.value, "."), row.shortText);
    EXPECT_EQ(FormatBytesNumber(row.value, "."), row.number);
    EXPECT_EQ(FormatBytesRounded(row.value, "."), row.rounded);
}

INSTANTIATE_TEST_SUITE_P(Quantities, FormatBytesTable, ::testing::ValuesIn(kRows));

// Restores the display separator after a test that changes it.
class DisplayDecimalPointGuard {
public:
    explicit DisplayDecimalPointGuard(std::string_view decimalPoint) {
        SetDisplayDecimalPoint(decimalPoint);
    }
    ~DisplayDecimalPointGuard() { SetDisplayDecimalPoint(saved_); }

private:
    // Initialized before the constructor's body runs, so it holds the separator from before the
    // change, as a copy of its own.
    std::string saved_{DisplayDecimalPoint()};
};

TEST(FormatBytes, TheDisplaySeparatorServesTheTextsThatAreNotGivenOne) {
    EXPECT_EQ(FormatBytes(1048576), "1.00 MB") << "a point until the shell says otherwise";
    {
        DisplayDecimalPointGuard comma(",");
        EXPECT_EQ(FormatBytes(1048576), "1,00 MB");
        EXPECT_EQ(FormatBytesShort(1e12), "0,909T");
        EXPECT_EQ(FormatBytesNumber(999999), "976,6");
        EXPECT_EQ(FormatBytesRounded(2500000), "2") << "no separator without decimals";
        EXPECT_EQ(FormatBytes(1234.5 * 1099511627776.0), "1234,500 TB")
            << "no thousands separators";
        EXPECT_EQ(FormatBytes(1048576, "."), "1.00 MB") << "a given separator wins";
    }
    // The comma guard has already put the point back at the end of its block, so this guard saves
    // and later restores the point.
    DisplayDecimalPointGuard arabic("\u066B");
    EXPECT_EQ(FormatBytesNumber(2500000), "2\u066B38") << "a separator of several bytes";
}

// Switches the C library's number formatting for the test's duration.
class NumericLocaleGuard {
public:
    // A null name only asks for the current locale. The answer is copied because a later setlocale
    // call may overwrite the string it points to.
    explicit NumericLocaleGuard(const char* name) : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
        // A locale the C library does not know gives null and leaves the current one in force.
        switched_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocaleGuard() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    bool Switched() const { return switched_; }

private:
    std::string saved_;
    bool switched_ = false;
};

TEST(FormatBytes, TheCLibrarysNumberFormatHasNoSay) {
    // A Qt program takes LC_NUMERIC from the environment; a German one writes "1,5".
    NumericLocaleGuard german("de_DE.UTF-8");
    if (!german.Switched()) {
#ifdef _WIN32
        // The Windows C library names its locales otherwise; the Linux run covers this.
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not known to this C library";
#else
        SKIP_UNLESS_IN_CI("the de_DE.UTF-8 locale is not installed");
#endif
    }
    for (const FormatRow& row : kRows) {
        EXPECT_EQ(FormatBytes(row.value, "."), row.full);
        EXPECT_EQ(FormatBytesNumber(row.value, "."), row.number);
    }
    // Without a given separator the display one applies, and it must stay a point even under the
    // German locale.
    EXPECT_EQ(FormatBytes(1536), "1.5 kB");
}

TEST(FormatBytes, HalvesRoundAwayFromZeroWherePrintfWouldRoundToEven) {
    // These products are exact in binary, so they are true ties: 2.5 becomes 3 and 0.25 becomes
    // 0.3, where printf would give 2 and 0.2.
    EXPECT_EQ(FormatBytesRounded(2.5 * 1024, "."), "3");
    EXPECT_EQ(FormatBytesShort(0.5 * 1024, "."), "1k");
    EXPECT_EQ(FormatBytes(0.25 * 1024, "."), "0.3 kB");
}

TEST(FormatBytes, TotalsBeyondFourGibibytesAreShownWhole) {
    EXPECT_EQ(FormatBytes(5.0 * 1073741824.0, "."), "5.00 GB");
    EXPECT_EQ(FormatBytes(3.0 * 1099511627776.0, "."), "3.000 TB");
}

} // namespace
