/*
 * Checks which pixels the level meter's bars and ticks set at the right edge of a 20 × 40 picture,
 * in the single and both twin layouts. Each table row gives a mode and the settings to vary;
 * MeterFixture turns a mode and one pair of rates into a ready stage, and Run draws that stage
 * into a new picture. The expected rows are written out, so the rounding from rate to height is
 * fixed by the tables. With a meter width of 4, columns 16 … 19 belong to the meter.
 */
#include "graph/LevelMeter.h"
#include "StageFixture.h"

#include <gtest/gtest.h>

using namespace brennix;
using namespace brennix::test;

namespace {

constexpr TColor kComb = 0x0A0A00;
constexpr TColor kDLAvg = 0x00EE00;
constexpr TColor kULAvg = 0x0000EE;
enum class Fill { DLAvg, ULAvg, Comb, PalDL, PalUL, PalComb };

struct RowRun {
    Fill fill;
    std::vector<int> rows;
};

struct MeterCase {
    const char* what;
    int drawmode;
    bool shaded;
    std::uint64_t dl, ul; // rates; maxima 100
    std::vector<RowRun> expected;
    // Rows next to the bars, so that a bar one row too tall or shifted is noticed.
    std::vector<int> untouched;
};

// Order matters here: Layout sets the drawmode and f.O, and the palettes depend on both and on
// iFancyState, so they are made after these are set. With iFancyState at 0 the palettes would get
// their size but no shades.
StageFixture MeterFixture(int drawmode, bool shaded, std::uint64_t dl, std::uint64_t ul) {
    StageFixture fx(20, 40);
    fx.Layout(40, drawmode);
    fx.s.LevelWidth = 4;
    fx.s.ColComb = kComb;
    fx.s.ColDLAvg = kDLAvg;
    fx.s.ColULAvg = kULAvg;
    fx.s.iFancyState = 1;
    fx.f.Shaded = shaded;
    MakeShadedPalettes(fx.pal, fx.s, fx.f.O);
    fx.Samples({{dl, ul}});
    return fx;
}

} // namespace

// With heights 3 and 8 the flat "d ≤ u" case expects combined rows 38 … 39, download row 37 and
// upload rows 31 … 36. That is one row more than the reverse case, whose bar ends at row 32.
// Shaded bars in single mode leave the bottom row 39 untouched.
TEST(LevelMeterBars, FillTheRowsOfEachMode) {
    // Single: O = 40, rate 20 → 8 rows, 8 → 3. Twin: O = 20, rate 25 → 5, 20 → 4.
    const MeterCase cases[] = {
        {"single flat d > u",
         1,
         false,
         20,
         8,
         {{Fill::Comb, Range(37, 39)}, {Fill::DLAvg, Range(32, 36)}},
         {31}},
        {"single flat d ≤ u",
         1,
         false,
         8,
         20,
         {{Fill::Comb, Range(38, 39)}, {Fill::DLAvg, {37}}, {Fill::ULAvg, Range(31, 36)}},
         {30}},
        {"single shaded d > u",
         1,
         true,
         20,
         8,
         {{Fill::PalDL, Range(33, 37)}, {Fill::PalComb, {38}}},
         {32, 39}},
        {"single shaded d ≤ u",
         1,
         true,
         8,
         20,
         {{Fill::PalComb, {38}}, {Fill::PalUL, Range(33, 37)}},
         {32, 39}},
        {"twin flat",
         0,
         false,
         25,
         20,
         {{Fill::DLAvg, Range(15, 19)}, {Fill::ULAvg, {38}}},
         {14, 20, 37, 39}},
        {"twin flat, no upload: only row N − 1", 0, false, 25, 0, {{Fill::ULAvg, {39}}}, {38}},
        {"twin 2 flat",
         2,
         false,
         25,
         20,
         {{Fill::DLAvg, Range(15, 19)}, {Fill::ULAvg, Range(21, 23)}},
         {20, 24}},
        {"twin shaded",
         0,
         true,
         25,
         20,
         {{Fill::PalDL, Range(16, 19)}, {Fill::PalUL, Range(37, 38)}},
         {15, 20, 36, 39}},
        {"twin 2 shaded",
         2,
         true,
         25,
         20,
         {{Fill::PalDL, Range(16, 19)}, {Fill::PalUL, Range(21, 25)}},
         {20, 26}},
    };
    for (const MeterCase& c : cases) {
        StageFixture fx = MeterFixture(c.drawmode, c.shaded, c.dl, c.ul);
        Picture p(20, 40);
        fx.Run(p, DrawLevelMeterBars);
        const int O = fx.f.O;
        for (const RowRun& run : c.expected) {
            for (int y : run.rows) {
                TColor colour = 0;
                switch (run.fill) {
                case Fill::DLAvg:
                    colour = kDLAvg;
                    break;
                case Fill::ULAvg:
                    colour = kULAvg;
                    break;
                case Fill::Comb:
                    colour = kComb;
                    break;
                // Shaded rows take their expected colour from the palette the stage drew with, so
                // these cases check which entry lands on which row, not the shades themselves.
                case Fill::PalDL:
                    colour = fx.pal.PalDL[y];
                    break;
                case Fill::PalComb:
                    colour = fx.pal.PalComb[y];
                    break;
                case Fill::PalUL:
                    // In twin modes the upload section starts at row O, and its palette counts
                    // from there: with O = 20, row 37 shows entry 17.
                    colour = fx.pal.PalUL[c.drawmode == 1 ? y : y - O];
                    break;
                }
                for (int x = 16; x < 20; ++x) {
                    EXPECT_EQ(p.At(x, y), ToPixel(colour)) << c.what << " at " << x << "," << y;
                }
                EXPECT_TRUE(p.Is(15, y, kUntouched)) << c.what << " left of the meter";
            }
        }
        for (int y : c.untouched) {
            EXPECT_TRUE(p.Is(17, y, kUntouched)) << c.what << " row " << y;
        }
    }
}

TEST(LevelMeterTicks, MarkTheNewestHeightsOfEachMode) {
    struct Case {
        const char* what;
        int drawmode;
        bool filled;
        int levelWidth;
        int dlRow, ulRow; // −1: no tick visible
    };
    const Case cases[] = {
        {"single filled", 1, true, 4, 40 - 8, 40 - 3},
        {"single lines: download one row higher", 1, false, 4, 40 - 8 - 1, 40 - 3},
        {"twin", 0, true, 4, 20 - 5, 40 - 4 + 2},
        {"twin 2", 2, true, 4, 20 - 5, 20 + 4},
        {"no meter", 1, true, 0, -1, -1},
    };
    for (const Case& c : cases) {
        // The rates give the same heights as in the bar test: 8 and 3 in single mode, 5 and 4 in
        // twin.
        const bool single = c.drawmode == 1;
        StageFixture fx = MeterFixture(c.drawmode, false, single ? 20 : 25, single ? 8 : 20);
        fx.s.bFilledGraph = c.filled;
        fx.s.LevelWidth = c.levelWidth;
        Picture p(20, 40);
        fx.Run(p, DrawLevelMeterTicks);
        // A negative row stands for the whole case: nothing in the picture may change, and there
        // are no tick rows left to compare.
        if (c.dlRow < 0) {
            EXPECT_EQ(p.Count(kUntouched), 20 * 40) << c.what;
            continue;
        }
        for (int x = 16; x < 20; ++x) {
            // Comparing the full list of rows also proves that the tick is one row high and
            // appears once.
            EXPECT_EQ(p.RowsOf(x, kDLAvg), std::vector<int>({c.dlRow})) << c.what;
            EXPECT_EQ(p.RowsOf(x, kULAvg), std::vector<int>({c.ulRow})) << c.what;
        }
        EXPECT_TRUE(p.RowsOf(15, kDLAvg).empty()) << c.what;
    }
}
