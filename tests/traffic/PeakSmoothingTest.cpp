#include "traffic/PeakSmoothing.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

constexpr int kWidth = 1920;

// A catalogue of `count` entries whose download histories are `values` from slot 1 on.
std::vector<std::unique_ptr<TIfObj>> Histories(int count,
                                               const std::vector<std::uint64_t>& values) {
    std::vector<std::unique_ptr<TIfObj>> entries;
    for (int k = 0; k < count; ++k) {
        auto entry = std::make_unique<TIfObj>();
        entry->SArr.resize(kWidth + 10);
        for (std::size_t i = 0; i < values.size(); ++i) {
            entry->SArr[i + 1].DLSpeed = values[i];
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::uint64_t> Download(const TIfObj& entry, std::size_t from, std::size_t to) {
    std::vector<std::uint64_t> out;
    for (std::size_t i = from; i <= to; ++i) {
        out.push_back(entry.SArr[i].DLSpeed);
    }
    return out;
}

PeakScope Scope(int speedCounter, long double maxAll = 1000) {
    return {speedCounter, false, 160, kWidth, maxAll};
}

TEST(PeakSmoothing, WorkedExample) {
    auto entries = Histories(1, {10, 20, 1000, 30, 40});
    EXPECT_TRUE(DeletePeaks(entries, 0, 0, entries[0]->SArr, Scope(5)));
    // The peak at slot 3 is averaged with both neighbours; the second peak is the newest
    // sample, averaged with the still-empty slot 6.
    EXPECT_EQ(Download(*entries[0], 1, 6), (std::vector<std::uint64_t>{10, 20, 350, 30, 23, 0}));
}

TEST(PeakSmoothing, NothingToSmoothLeavesTheHistoryAndAsksNoRedraw) {
    struct Case {
        const char* what;
        std::vector<std::uint64_t> values;
        int speedCounter;
        long double maxAll;
    };
    const Case cases[] = {
        {"all zero", {0, 0, 0}, 3, 0},
        {"largest rate of the picture below 0.1", {10, 500, 10}, 3, 0.05L},
        {"right after start", {}, 0, 0},
    };
    for (const Case& c : cases) {
        auto entries = Histories(1, c.values);
        const auto before = entries[0]->SArr;
        EXPECT_FALSE(DeletePeaks(entries, 0, 0, entries[0]->SArr, Scope(c.speedCounter, c.maxAll)))
            << c.what;
        EXPECT_EQ(entries[0]->SArr, before) << c.what;
    }
}

TEST(PeakSmoothing, APeakInTheSecondNewestSlotIsAveragedWithItsOlderNeighbourOnly) {
    auto entries = Histories(1, {10, 20, 30, 999, 40});
    DeletePeaks(entries, 0, 0, entries[0]->SArr, Scope(5));
    EXPECT_EQ(entries[0]->SArr[4].DLSpeed, (999u + 30u) / 2);
}

TEST(PeakSmoothing, UploadPeaksAreFoundOnTheirOwn) {
    auto entries = Histories(1, {0, 0, 0, 0, 0});
    entries[0]->SArr[2].ULSpeed = 600;
    entries[0]->SArr[2].DLSpeed = 90;
    DeletePeaks(entries, 0, 0, entries[0]->SArr, Scope(5));
    EXPECT_EQ(entries[0]->SArr[2].ULSpeed, 200u);
    EXPECT_EQ(entries[0]->SArr[2].DLSpeed, 30u);
}

TEST(PeakSmoothing, AllAdaptersSmoothsEveryEntryAtTheSlotsOfTheShownHistory) {
    auto entries = Histories(3, {10, 20, 1000, 30, 40});
    entries[2]->SArr[1].DLSpeed = 5000; // a peak only entry 2 has is not looked for
    const auto shown = entries[0]->SArr;
    DeletePeaks(entries, 0, 2, shown, Scope(5));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(entries[k]->SArr[3].DLSpeed, 350u) << "entry " << k;
    }
    EXPECT_EQ(entries[2]->SArr[1].DLSpeed, 5000u);

    auto single = Histories(3, {10, 20, 1000, 30, 40});
    DeletePeaks(single, 1, 1, single[1]->SArr, Scope(5));
    EXPECT_EQ(single[0]->SArr[3].DLSpeed, 1000u);
    EXPECT_EQ(single[1]->SArr[3].DLSpeed, 350u);
    EXPECT_EQ(single[2]->SArr[3].DLSpeed, 1000u);
}

TEST(PeakSmoothing, RepeatingLowersThePeaksFurther) {
    auto entries = Histories(1, {10, 20, 1000, 30, 40});
    std::uint64_t last = 1000;
    for (int i = 0; i < 3; ++i) {
        DeletePeaks(entries, 0, 0, entries[0]->SArr, Scope(5));
        EXPECT_LT(entries[0]->SArr[3].DLSpeed, last);
        last = entries[0]->SArr[3].DLSpeed;
    }
}

TEST(PeakSmoothing, OnlyTheSamplesInThePictureAreScanned) {
    // Wrapped ring, picture 3 samples wide, newest sample at slot 2: the walk sees slots
    // 2, 1, 0 and the last slot of the ring, and stops before slot width - 1.
    auto entries = Histories(1, {});
    auto& s = entries[0]->SArr;
    s[0].DLSpeed = 50;
    s[1].DLSpeed = 10;
    s[2].DLSpeed = 20;
    s[kWidth - 1].DLSpeed = 9000; // older than the picture
    PeakScope scope{2, true, 3, kWidth, 9000};
    DeletePeaks(entries, 0, 0, s, scope);
    EXPECT_EQ(s[kWidth - 1].DLSpeed, 9000u);
    EXPECT_EQ(s[0].DLSpeed, 50u) << "slot 0 is never changed";
    EXPECT_EQ(s[2].DLSpeed, (10u + 20u + 0u) / 3) << "the second peak, newest";
}

TEST(PeakSmoothing, AWalkWhoseStopSlotLiesOutsideTheRingEnds) {
    // Newest sample in the last slot and a picture of no width: the stop slot lies just
    // past the end of the ring and the backward walk would never meet it.
    auto entries = Histories(1, {});
    entries[0]->SArr[7].DLSpeed = 700;
    PeakScope scope{kWidth, true, 0, kWidth, 700};
    EXPECT_TRUE(DeletePeaks(entries, 0, 0, entries[0]->SArr, scope));
    EXPECT_EQ(entries[0]->SArr[7].DLSpeed, 233u);
}

TEST(PeakSmoothing, HugeRatesDoNotOverflowTheAverage) {
    const std::uint64_t big = 0xF000000000000000ULL;
    auto entries = Histories(1, {big, big + 3, big});
    DeletePeaks(entries, 0, 0, entries[0]->SArr, Scope(2, 1e19L));
    EXPECT_EQ(entries[0]->SArr[2].DLSpeed, big + 1) << "three-point average without overflow";
}

} // namespace
