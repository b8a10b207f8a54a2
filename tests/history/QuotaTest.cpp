#include "history/Quota.h"
#include "history/LimitText.h"
#include "history/fake/MemoryHistorySource.h"
#include "platform/fake/RecordingNotifier.h"

#include <gtest/gtest.h>

using namespace brennix;
using namespace brennix::history;

namespace {

// The gigabyte of the program's quantity texts, in which limits are set.
constexpr std::uint64_t GB = kBytesPerGB;

struct ThresholdCase {
    std::uint64_t used;
    std::uint64_t limit;
    unsigned reached;
};

// Thresholds are bit flags, and a higher one includes those below it. In the last case the
// division comes first, so used is 14757395258967641288, four bytes short of 80 % of the limit.
// Multiplying such values by 100 in 64 bits would wrap around.
const ThresholdCase kThresholds[] = {
    {0, 100 * GB, 0},
    {80 * GB - 1, 100 * GB, 0},
    {80 * GB, 100 * GB, kThreshold80},
    {90 * GB, 100 * GB, kThreshold80 | kThreshold90},
    {100 * GB - 1, 100 * GB, kThreshold80 | kThreshold90},
    {100 * GB, 100 * GB, kThreshold80 | kThreshold90 | kThreshold100},
    {5, 0, 0}, // no limit, no warning
    // 80 % of 7 bytes is 5.6: the sixth byte reaches it, the fifth does not.
    {5, 7, 0},
    {6, 7, kThreshold80},
    // Limits near 2^64 do not overflow the comparison.
    {18446744073709551615ull, 18446744073709551615ull, kThreshold80 | kThreshold90 | kThreshold100},
    {18446744073709551615ull / 10 * 8, 18446744073709551615ull, 0},
};

TEST(QuotaThresholds, ReachedFromTheExactShareOfTheLimitOn) {
    for (const ThresholdCase& c : kThresholds) {
        EXPECT_EQ(ThresholdsReached(c.used, c.limit), c.reached) << c.used << " of " << c.limit;
    }
}

struct TextCase {
    QuotaStatus status;
    const char* text;
};

constexpr std::uint64_t MB = GB / 1024;

const TextCase kTexts[] = {
    {{{}, 41 * GB, 100 * GB, 12}, "41.00 GB / 100.00 GB · 12 days left · ≈ 4.92 GB/day"},
    // The figures are rounded; what the words say follows the byte counts: 99.999 GB show
    // as 100.00, but the limit is not reached yet.
    {{{}, 100 * GB - GB / 1000, 100 * GB, 1}, "100.00 GB / 100.00 GB · 1 day left · ≈ 1.02 MB/day"},
    {{{}, 100 * GB, 100 * GB, 3}, "100.00 GB / 100.00 GB · limit reached · 3 days left"},
    {{{}, 105 * GB + GB / 5, 100 * GB, 3},
     "105.20 GB / 100.00 GB · 5.20 GB over the limit · 3 days left"},
    {{{}, 400 * MB, 100 * GB, 30}, "400.00 MB / 100.00 GB · 30 days left · ≈ 3.32 GB/day"},
    {{{}, 0, 1500 * GB, 30}, "0.0 kB / 1.465 TB · 30 days left · ≈ 50.00 GB/day"},
    {{{}, 1536 * MB, 2 * GB, 10}, "1.50 GB / 2.00 GB · 10 days left · ≈ 51.20 MB/day"},
};

TEST(QuotaText, SaysUsedLimitDaysLeftAndTheDailyAllowance) {
    for (const TextCase& c : kTexts) {
        EXPECT_EQ(QuotaText(c.status, "."), c.text) << c.status.used;
    }
}

TEST(QuotaStatus, CountsTheDirectionWithinTheCurrentPeriodOnly) {
    const std::vector<DayRow> days = {
        {{2024, 2, 14}, {50 * GB, 5 * GB}}, // the period before
        {{2024, 2, 15}, {10 * GB, 1 * GB}},
        {{2024, 3, 1}, {20 * GB, 2 * GB}},
    };
    struct Case {
        QuotaDirection direction;
        std::uint64_t used;
    };
    // The rows of 15 February and 1 March count, 10 + 20 GB down and 1 + 2 GB up; the row of the
    // 14th would add 50 and 5. From 2 to 14 March, today included, 13 days are left.
    for (const Case& c : {Case{QuotaDirection::Down, 30 * GB}, Case{QuotaDirection::Up, 3 * GB},
                          Case{QuotaDirection::Total, 33 * GB}}) {
        const QuotaStatus status =
            ComputeQuotaStatus(QuotaSetting{100 * GB, c.direction, 15}, days, {2024, 3, 2});
        EXPECT_EQ(status.used, c.used);
        EXPECT_EQ(status.period, (DayRange{{2024, 2, 15}, {2024, 3, 14}}));
        EXPECT_EQ(status.daysLeft, 13);
    }
}

class QuotaCheck : public ::testing::Test {
protected:
    QuotaCheck() {
        source.AddAdapter(AdapterInfo{"eth0", "eth0", ""});
        source.AddAdapter(AdapterInfo{"wlan0", "wlan0", ""});
        // Only eth0 gets a quota. Start day 1 makes the periods calendar months, so 1 April begins
        // a new one.
        source.SetQuota("eth0", QuotaSetting{100 * GB, QuotaDirection::Total, 1});
    }
    // Adds download bytes only; under QuotaDirection::Total they count in full.
    void Use(LocalDate day, std::uint64_t bytes) { source.AddDay("eth0", day, {bytes, 0}); }

    MemoryHistorySource source;
    RecordingNotifier notifier;
    // Passed to every check on this fixture's notifier, as it carries what has been announced from
    // one call to the next.
    AnnouncedThresholds announced;
};

TEST_F(QuotaCheck, EachThresholdIsAnnouncedOncePerPeriod) {
    struct Step {
        LocalDate today;
        std::uint64_t addBytes;
        unsigned announced;
        const char* summary; // nullptr: no message
    };
    const Step steps[] = {
        {{2024, 3, 1}, 79 * GB, 0, nullptr},
        {{2024, 3, 2}, 1 * GB, kThreshold80, "80 % of the data limit used on eth0"},
        {{2024, 3, 2}, 0, 0, nullptr},
        {{2024, 3, 3}, 5 * GB, 0, nullptr},
        // 85 → 101 GB at once: one message, both thresholds recorded.
        {{2024, 3, 4}, 16 * GB, kThreshold90 | kThreshold100, "Data limit reached on eth0"},
        {{2024, 3, 31}, 50 * GB, 0, nullptr},
        // A new period starts without any fired threshold.
        {{2024, 4, 1}, 85 * GB, kThreshold80, "80 % of the data limit used on eth0"},
    };
    for (const Step& step : steps) {
        Use(step.today, step.addBytes);
        const std::size_t before = notifier.messages.size();
        EXPECT_EQ(CheckQuota(source, notifier, "eth0", step.today, announced), step.announced)
            << step.today.month << "-" << step.today.day;
        if (step.summary == nullptr) {
            EXPECT_EQ(notifier.messages.size(), before);
        } else {
            ASSERT_EQ(notifier.messages.size(), before + 1);
            EXPECT_EQ(notifier.messages.back().summary, step.summary);
        }
    }
    EXPECT_EQ(notifier.messages[1].body,
              "101.00 GB / 100.00 GB · 1.00 GB over the limit · 28 days left");
}

// The fired state lives in the store: a second checker (the program after a restart) says
// nothing more for the same period.
TEST_F(QuotaCheck, ARestartDoesNotRepeatAnAnnouncement) {
    Use({2024, 3, 5}, 91 * GB);
    ASSERT_EQ(CheckQuota(source, notifier, "eth0", {2024, 3, 5}, announced),
              kThreshold80 | kThreshold90);
    RecordingNotifier afterRestart;
    // Empty, as at the start of a run, so only the store can keep the second check silent.
    AnnouncedThresholds nothingYet;
    EXPECT_EQ(CheckQuota(source, afterRestart, "eth0", {2024, 3, 5}, nothingYet), 0u);
    EXPECT_TRUE(afterRestart.messages.empty());
    // Fired thresholds are filed under the first day of the period, not the day of the check.
    EXPECT_EQ(source.FiredThresholds("eth0", {2024, 3, 1}), kThreshold80 | kThreshold90);
    EXPECT_EQ(announced.unrecorded, 0u);
}

// A store that cannot record an announcement: it is made once in the run all the same, and
// the failure is counted for the monitor to report, not repeated at every check.
TEST_F(QuotaCheck, AnAnnouncementTheStoreCannotRecordIsMadeOnce) {
    source.refuseWrites = true;
    Use({2024, 3, 5}, 85 * GB);
    // 85 GB passes only the first threshold. The store keeps nothing, so the silence of the next
    // call rests on announced alone.
    EXPECT_EQ(CheckQuota(source, notifier, "eth0", {2024, 3, 5}, announced), kThreshold80);
    EXPECT_EQ(CheckQuota(source, notifier, "eth0", {2024, 3, 5}, announced), 0u);
    Use({2024, 3, 6}, 6 * GB);
    // 85 + 6 = 91 GB. Only the new threshold is returned, although the store still has no record
    // of the earlier one.
    EXPECT_EQ(CheckQuota(source, notifier, "eth0", {2024, 3, 6}, announced), kThreshold90);
    EXPECT_EQ(CheckQuota(source, notifier, "eth0", {2024, 3, 6}, announced), 0u);
    ASSERT_EQ(notifier.messages.size(), 2u);
    EXPECT_EQ(notifier.messages[1].summary, "90 % of the data limit used on eth0");
    // One failure for each of the two announcements; the repeated checks in between add none.
    EXPECT_EQ(announced.unrecorded, 2u);
    EXPECT_EQ(source.FiredThresholds("eth0", {2024, 3, 1}), 0u);
}

TEST_F(QuotaCheck, AdaptersWithoutAQuotaAreNeverAnnouncedNorShown) {
    source.AddDay("wlan0", {2024, 3, 5}, {500 * GB, 0});
    CheckQuotas(source, notifier, {2024, 3, 5}, announced);
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(QuotaTipLine(source, "wlan0", {2024, 3, 5}), "");
    EXPECT_EQ(QuotaTipLine(source, "eth0", {2024, 3, 5}),
              "0.0 kB / 100.00 GB · 27 days left · ≈ 3.70 GB/day");
    EXPECT_EQ(QuotaTipLines(source, {2024, 3, 5}),
              "eth0: 0.0 kB / 100.00 GB · 27 days left · ≈ 3.70 GB/day");
}

} // namespace
