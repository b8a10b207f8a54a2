/*
 * Checks the 32 × 32 tray picture pixel by pixel, and the text of its tip. Each case feeds samples
 * through the stage fixture, draws once and compares the listed columns, with the newest sample at
 * column 31 and older ones to its left. Both directions share the scale MaxAll, so rows that both
 * reach take the combined colour.
 */
#include "graph/TrayMiniature.h"
#include "StageFixture.h"

#include <gtest/gtest.h>

using namespace brennix;
using namespace brennix::test;

namespace {

constexpr TColor kDLAvg = 0x00EE00;
constexpr TColor kULAvg = 0x0000EE;
constexpr TColor kComb = 0x00EEEE;
constexpr TColor kBlack = 0;

struct TrayColumn {
    int x;
    // Rows in none of the three lists are expected to be black.
    std::vector<int> dl, ul, comb; // rows of each colour
};

} // namespace

TEST(TrayMiniature, DrawsOneColumnPerSampleOnCommonScale) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> samples; // newest last
        int W, PW, LW;
        int columns; // non-black columns from the right
        std::vector<TrayColumn> expected;
    };
    // Heights are cut to whole rows: 10 of 100 gives 3.2, so rows 29 … 31, and 40 gives 12.8, so
    // rows 20 … 31. In the PW 6 case the ninth step fits only partly but still gets a column, so
    // columns 23 … 31 are coloured and 22 is black.
    const Case cases[] = {
        {"download at the maximum fills column 31",
         {{100, 0}},
         160,
         1,
         0,
         1,
         {{31, Range(0, 31), {}, {}}}},
        {"overlap in the combined colour on top",
         {{100, 50}},
         160,
         1,
         0,
         1,
         {{31, Range(0, 15), {}, Range(16, 31)}}},
        {"upload above download keeps its own colour",
         {{25, 100}, {100, 0}},
         160,
         1,
         0,
         2,
         {{31, Range(0, 31), {}, {}}, {30, {}, Range(0, 23), Range(24, 31)}}},
        {"few samples: the rest stays black",
         {{10, 0}, {20, 0}, {40, 0}},
         160,
         1,
         0,
         3,
         {{29, Range(29, 31), {}, {}}, {31, Range(20, 31), {}, {}}}},
        {"PW 6 in a 50-pixel body: 9 columns",
         std::vector<std::pair<std::uint64_t, std::uint64_t>>(40, {100, 100}),
         54,
         6,
         3,
         9,
         {{23, {}, {}, Range(0, 31)}, {22, {}, {}, {}}}},
        {"at most 32 columns",
         std::vector<std::pair<std::uint64_t, std::uint64_t>>(40, {100, 0}),
         160,
         1,
         0,
         32,
         {{0, Range(0, 31), {}, {}}}},
    };
    for (const Case& c : cases) {
        StageFixture fx(c.W, 40);
        fx.s.ColDLAvg = kDLAvg;
        fx.s.ColULAvg = kULAvg;
        fx.s.ColComb = kComb;
        fx.s.PixelWidth = c.PW;
        fx.s.LevelWidth = c.LW;
        fx.Samples(c.samples);
        fx.f.MaxAll = 100;
        TPixelImage tray(32, 32);
        // Opaque red is none of the colours drawn here, so a pixel that DrawTrayMiniature skips
        // shows up in the loop below.
        tray.Fill(0xFFFF0000u);
        DrawTrayMiniature(tray, fx.s, fx.f);
        int coloured = 0;
        for (int x = 0; x < 32; ++x) {
            bool any = false;
            for (int y = 0; y < 32; ++y) {
                any = any || tray.Pixel(x, y) != ToPixel(kBlack);
                ASSERT_NE(tray.Pixel(x, y), 0xFFFF0000u) << c.what << ": every pixel set";
            }
            coloured += any ? 1 : 0;
            // This holds only while each visible sample is high enough for one row; a new case
            // with a tiny rate would leave its column black and be counted as missing.
            EXPECT_EQ(any, x >= 32 - c.columns) << c.what << " column " << x;
        }
        EXPECT_EQ(coloured, c.columns) << c.what;
        for (const TrayColumn& col : c.expected) {
            for (int y = 0; y < 32; ++y) {
                TColor expected = kBlack;
                const auto has = [y](const std::vector<int>& rows) {
                    return std::find(rows.begin(), rows.end(), y) != rows.end();
                };
                if (has(col.dl)) {
                    expected = kDLAvg;
                } else if (has(col.ul)) {
                    expected = kULAvg;
                } else if (has(col.comb)) {
                    expected = kComb;
                }
                EXPECT_EQ(tray.Pixel(col.x, y), ToPixel(expected))
                    << c.what << " at " << col.x << "," << y;
            }
        }
    }
}

TEST(TrayTip, ShowsTheNewestRawRatesUnderTheTitle) {
    // The large older sample would show if the tip read the wrong slot. The newest gives 1536 /
    // 1024 = 1.5, and a rate of zero still prints its decimal.
    TIfObj obj = History({{99999, 99999}, {1536, 0}}, 100);
    std::string tip;
    MakeTrayTip(tip, THistory::Of(&obj, 2, false, 100));
    EXPECT_EQ(tip, "- --- Brennix v1.5 --- 9. may 2017 --- -\r\nDL: 1.5 kB/s\r\nUL: 0.0 kB/s");
}
