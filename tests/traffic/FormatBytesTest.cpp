#include "traffic/FormatBytes.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace brennix;

namespace {

struct FormatRow {
    double value;
    const char* full;
    const char* shortText;
    const char* number;
    const char* rounded;
};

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

// Restores the default locale after a test that changes it.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(saved_); }

private:
    QLocale saved_ = QLocale();
};

TEST(FormatBytes, TheLocaleDecidesTheDecimalSeparator) {
    {
        LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(FormatBytes(1048576), "1,00 MB");
        EXPECT_EQ(FormatBytesShort(1e12), "0,909T");
        EXPECT_EQ(FormatBytesNumber(999999), "976,6");
        EXPECT_EQ(FormatBytesRounded(2500000), "2") << "no separator without decimals";
        EXPECT_EQ(FormatBytes(1234.5 * 1099511627776.0), "1234,500 TB")
            << "no thousands separators";
    }
    LocaleGuard c(QLocale::c());
    EXPECT_EQ(FormatBytes(1048576), "1.00 MB");
}

TEST(FormatBytes, HalvesRoundAwayFromZeroWherePrintfWouldRoundToEven) {
    EXPECT_EQ(FormatBytesRounded(2.5 * 1024, "."), "3");
    EXPECT_EQ(FormatBytesShort(0.5 * 1024, "."), "1k");
    EXPECT_EQ(FormatBytes(0.25 * 1024, "."), "0.3 kB");
}

TEST(FormatBytes, TotalsBeyondFourGibibytesAreShownWhole) {
    EXPECT_EQ(FormatBytes(5.0 * 1073741824.0, "."), "5.00 GB");
    EXPECT_EQ(FormatBytes(3.0 * 1099511627776.0, "."), "3.000 TB");
}

} // namespace
