#include "settings/TotalsSaving.h"

#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>
#include <vector>

using namespace brennix;

namespace {

constexpr ByteTotals kInFile{1000, 10};
constexpr ByteTotals kMore{5000, 50};

TEST(TotalsSaving, UnchangedTotalsAreNeverWritten) {
    FakeClock clock;
    TTotalsSaving saving(clock, kInFile);
    for (int minute = 0; minute < 10; ++minute) {
        clock.Advance(TTotalsSaving::kIntervalMs);
        EXPECT_FALSE(saving.Due(kInFile, false)) << minute;
        EXPECT_FALSE(saving.Due(kInFile, true)) << "a history commit alone: " << minute;
    }
    EXPECT_FALSE(saving.Changed(kInFile));
}

// Changed totals are written once a minute has passed since the start or the last write,
// whatever asked for that write; a history commit takes them along at once.
TEST(TotalsSaving, ChangedTotalsAreDueAfterAMinuteOrWithTheHistorysCommit) {
    struct Step {
        std::uint64_t advanceMs;
        ByteTotals counted;
        bool historyCommitted;
        bool due;
    };
    const Step steps[] = {
        {1000, kInFile, true, false}, // nothing new to write
        {0, kMore, false, false},
        {0, kMore, true, true},        // a history commit takes them along at once
        {58'999, kMore, false, false}, // 59.999 s after the start
        {1, kMore, false, true},       // a minute
    };
    FakeClock clock;
    TTotalsSaving saving(clock, kInFile);
    int i = 0;
    for (const Step& s : steps) {
        clock.Advance(s.advanceMs);
        EXPECT_EQ(saving.Due(s.counted, s.historyCommitted), s.due) << "step " << i++;
    }

    // After a write the minute starts anew.
    EXPECT_FALSE(saving.Written(kMore, true));
    EXPECT_FALSE(saving.Changed(kMore));
    const ByteTotals evenMore{9000, 90};
    clock.Advance(TTotalsSaving::kIntervalMs - 1);
    EXPECT_FALSE(saving.Due(evenMore, false));
    clock.Advance(1);
    EXPECT_TRUE(saving.Due(evenMore, false));
    EXPECT_FALSE(saving.Due(kMore, false)) << "what the file holds";
}

// A failed write is tried again a minute later (or with the next history commit), not at
// every tick; the totals count as unwritten until a write works.
TEST(TotalsSaving, AFailedWriteIsTriedAgainAMinuteLater) {
    FakeClock clock;
    TTotalsSaving saving(clock, kInFile);
    clock.Advance(TTotalsSaving::kIntervalMs);
    ASSERT_TRUE(saving.Due(kMore, false));
    (void)saving.Written(kMore, false);
    EXPECT_TRUE(saving.Changed(kMore));
    clock.Advance(1000);
    EXPECT_FALSE(saving.Due(kMore, false));
    EXPECT_TRUE(saving.Due(kMore, true));
    clock.Advance(TTotalsSaving::kIntervalMs - 1000);
    EXPECT_TRUE(saving.Due(kMore, false));
}

// A disk that stays full fails every try: the failure is said once, and again only when a
// write worked in between.
TEST(TotalsSaving, AFailureIsSaidOnceUntilAWriteWorks) {
    struct Case {
        const char* what;
        std::vector<bool> writes; // ok or not, in order
        std::vector<bool> said;
    };
    const Case cases[] = {
        {"every write works", {true, true, true}, {false, false, false}},
        {"failures in a row", {false, false, false}, {true, false, false}},
        {"a write works, then fails",
         {false, false, true, false, false, true, true, false},
         {true, false, false, true, false, false, false, true}},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        TTotalsSaving saving(clock, kInFile);
        std::vector<bool> said;
        for (const bool ok : c.writes) {
            clock.Advance(TTotalsSaving::kIntervalMs);
            said.push_back(saving.Written(kMore, ok));
        }
        EXPECT_EQ(said, c.said) << c.what;
    }
}

TEST(TotalsSaving, TheFailureNamesTheFileAndTheReasonOnOneLine) {
    const std::string path = "/home/u/.config/brennix/brennix.ini";
    const std::string text = SaveFailureText(path, "No space left on device");
    EXPECT_NE(text.find(path + ": No space left on device"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
}

} // namespace
