/*
 * Checks the pixels that DrawGraphBody leaves in a small picture for each draw mode, filled or as
 * a line, plain or shaded. A test lays out the heights, sets the options, stores samples and runs
 * the stage once; the picture is then read back column by column. Pixels that still hold
 * kUntouched show where nothing was drawn. Samples run from the right edge to the left, newest
 * first, and each segment joins a sample to the one before it.
 */
#include "graph/GraphBody.h"
#include "StageFixture.h"

#include <gtest/gtest.h>

using namespace brennix;
using namespace brennix::test;

namespace {

// The rows are the exact set that must hold the colour in this column, top to bottom. An empty
// list means the colour must not appear there at all; columns and colours that a case doesn't list
// go unchecked.
struct ColumnRows {
    int x;
    TColor colour;
    std::vector<int> rows;
};

struct BodyCase {
    const char* what;
    int drawmode;
    bool filled;
    // Columns per sample. In a filled segment the height changes by a whole number of pixels per
    // column, trunc((Do − Dn) / PW): from 4 to 10 over 3 columns is 2 each, while from 1 to 4 over
    // 4 columns is 0, which leaves the segment flat.
    int PW;
    // With average on, the mean is taken before scaling: (10 + 30) / 2 = 20 gives 8 pixels, rows
    // 32 to 39. The oldest sample is averaged with the empty slot 0, so 10 counts as 5 and gives 2
    // pixels.
    bool dl, ul, average;
    // Samples in slots 1 …, newest last; maxima 100, bitmap 20 × 40, no level meter.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> samples;
    std::vector<ColumnRows> expected;
};

// Three distinct colours, so that the part where download and upload overlap can be told from
// either one alone.
constexpr TColor kDL = 0x000A00;
constexpr TColor kUL = 0x00000A;
constexpr TColor kComb = 0x0A0A00;

} // namespace

TEST(GraphBody, DrawsEachModesSegments) {
    // W = 20: the newest sample is column 19. N = 40; O = 40 single, 20 twin. With maxima
    // 100 a rate r is trunc(r / 100 × O) pixels.
    const BodyCase cases[] = {
        {"single filled: upload covered by combined up to the lower height",
         1,
         true,
         1,
         true,
         true,
         false,
         {{25, 10}},
         {{19, kDL, Range(30, 35)}, {19, kComb, Range(36, 39)}, {19, kUL, {}}}},
        {"single filled, upload 1 pixel: no combined colour",
         1,
         true,
         1,
         true,
         true,
         false,
         {{25, 3}},
         {{19, kDL, Range(30, 38)}, {19, kUL, {39}}, {19, kComb, {}}}},
        {"twin, all zero: one download pixel, two upload pixels on the bottom",
         0,
         true,
         1,
         true,
         true,
         false,
         {{0, 0}, {0, 0}},
         {{19, kDL, {19}}, {19, kUL, {38, 39}}, {18, kDL, {19}}}},
        {"twin 2, all zero: upload hangs one pixel below the middle",
         2,
         true,
         1,
         true,
         true,
         false,
         {{0, 0}},
         {{19, kDL, {19}}, {19, kUL, {21}}}},
        {"twin 2, filled upload hangs from row O + 1 to O + Un",
         2,
         true,
         1,
         false,
         true,
         false,
         {{0, 25}},
         {{19, kUL, Range(21, 25)}}},
        {"PW 3, Dn 4 Do 10: columns 4, 6, 8 pixels",
         1,
         true,
         3,
         true,
         false,
         false,
         {{25, 0}, {10, 0}},
         {{19, kDL, Range(36, 39)}, {18, kDL, Range(34, 39)}, {17, kDL, Range(32, 39)}}},
        {"PW 3, Dn 10 Do 4: columns 10, 8, 6 pixels",
         1,
         true,
         3,
         true,
         false,
         false,
         {{10, 0}, {25, 0}},
         {{19, kDL, Range(30, 39)}, {18, kDL, Range(32, 39)}, {17, kDL, Range(34, 39)}}},
        {"PW 4, Dn 1 Do 4: slope 0, all one pixel",
         1,
         true,
         4,
         true,
         false,
         false,
         {{10, 0}, {3, 0}},
         {{19, kDL, {39}}, {18, kDL, {39}}, {17, kDL, {39}}, {16, kDL, {39}}}},
        {"line, PW 1: vertical from the older to the newer height",
         1,
         false,
         1,
         true,
         false,
         false,
         {{10, 0}, {25, 0}},
         {{19, kDL, Range(30, 36)}, {18, kDL, Range(36, 39)}}},
        {"line, PW 3: from (x − 2, O − Do) to (x, O − Dn)",
         1,
         false,
         3,
         true,
         false,
         false,
         {{0, 0}, {25, 0}},
         {{19, kDL, Range(30, 32)},
          {18, kDL, Range(33, 37)},
          {17, kDL, Range(38, 39)},
          {16, kDL, {39}},
          {15, kDL, {}}}},
        {"twin line upload reaches one column further left",
         0,
         false,
         1,
         false,
         true,
         false,
         {{0, 0}, {0, 50}},
         {{19, kUL, Range(29, 34)}, {18, kUL, Range(35, 39)}}},
        {"single filled PW 3 combined: slope of the lower (upload) end",
         1,
         true,
         3,
         true,
         true,
         false,
         {{0, 25}, {50, 10}},
         {{19, kComb, Range(36, 39)},
          {18, kComb, Range(34, 39)},
          {17, kComb, Range(32, 39)},
          {19, kDL, Range(20, 35)}}},
        {"average: the newer end is the mean of the newest two",
         1,
         true,
         1,
         true,
         false,
         true,
         {{10, 0}, {30, 0}},
         {{19, kDL, Range(32, 39)}, {18, kDL, Range(38, 39)}}},
    };
    for (const BodyCase& c : cases) {
        // Each case gets a new fixture and picture, so no option or pixel carries over. A zero
        // rate still draws a height of 1 in the filled cases, which is why the all-zero samples
        // expect pixels.
        StageFixture fx(20, 40);
        fx.Layout(40, c.drawmode);
        fx.s.bFilledGraph = c.filled;
        fx.s.PixelWidth = c.PW;
        fx.s.bDL = c.dl;
        fx.s.bUL = c.ul;
        fx.s.bAverage = c.average;
        fx.s.ColDL = kDL;
        fx.s.ColUL = kUL;
        fx.s.ColComb = kComb;
        fx.Samples(c.samples);
        Picture p(20, 40);
        fx.Run(p, DrawGraphBody);
        // Taking the first case: 25 of 100 is 10 pixels, rows 30 to 39, and 10 of 100 is 4 pixels,
        // rows 36 to 39. The combined colour takes the shared four rows and leaves 30 to 35 to the
        // download.
        for (const ColumnRows& e : c.expected) {
            EXPECT_EQ(p.RowsOf(e.x, e.colour), e.rows)
                << c.what << " — column " << e.x << " colour " << std::hex << e.colour;
        }
    }
}

TEST(GraphBody, ShadedColumnsTakeTheirRowsPaletteEntry) {
    StageFixture fx(20, 40);
    fx.Layout(40, 0); // twin: O = 20, upload Offset O
    fx.s.iFancyState = 1;
    fx.f.Shaded = true;
    // The palettes are built for the section height, 20, not for the whole 40 rows. Both sections
    // therefore count their entries from their own top row.
    MakeShadedPalettes(fx.pal, fx.s, 20);
    // Half of the maximum is 10 of the 20 rows, so the download fills rows 10 to 19 and row 9 must
    // stay untouched.
    fx.Samples({{50, 50}});
    Picture p(20, 40);
    fx.Run(p, DrawGraphBody);
    for (int y = 10; y <= 19; ++y) {
        EXPECT_EQ(p.At(19, y), ToPixel(fx.pal.PalDL[y])) << "download row " << y;
    }
    EXPECT_TRUE(p.Is(19, 9, kUntouched));
    // Upload: rows N − Un − 1 … N − 1 = 29 … 39, entries y − 20; entry 19 is the last filled
    // one, so row 39 is drawn and nothing lies below.
    for (int y = 29; y <= 39; ++y) {
        EXPECT_EQ(p.At(19, y), ToPixel(fx.pal.PalUL[y - 20])) << "upload row " << y;
    }
}

TEST(GraphBody, ShadedTwinWithOddHeightLeavesTheBottomRowEmpty) {
    StageFixture fx(20, 41);
    fx.Layout(41, 0); // O = 20, upload rows 21 … 40; the palette has entries 0 … 19
    fx.s.iFancyState = 1;
    fx.f.Shaded = true;
    MakeShadedPalettes(fx.pal, fx.s, 20);
    // The upload is at its maximum so that it spans the whole section. Row 40 would need entry 40
    // − 20 = 20, one past the last filled one, while row 39 takes entry 19.
    fx.Samples({{0, 100}});
    Picture p(20, 41);
    fx.Run(p, DrawGraphBody);
    EXPECT_TRUE(p.Is(19, 40, kUntouched));
    EXPECT_EQ(p.At(19, 39), ToPixel(fx.pal.PalUL[19]));
}

TEST(GraphBody, StopsAtTheLeftEdgeAndAtTheWindowStart) {
    StageFixture fx(20, 10);
    fx.Layout(10, 1);
    fx.s.bUL = false;
    fx.s.PixelWidth = 6;
    fx.s.LevelWidth = 2;
    // Thirty samples at 6 columns each are far more than 20 columns can hold, so here the left
    // edge ends the drawing before the window start is reached.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> samples(30, {100, 0});
    fx.Samples(samples);
    Picture p(20, 10);
    fx.Run(p, DrawGraphBody);
    // x = 17, 11, 5 draw; the next (−1) does not. Columns 0 … 17 covered, 18 … 19 free.
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(p.RowsOf(x, fx.s.ColDL).empty(), x > 17) << x;
    }

    StageFixture fy(20, 10);
    fy.Layout(10, 1);
    fy.s.bUL = false;
    // Two samples leave most of the width free, so this time the window start ends the drawing and
    // not the edge.
    fy.Samples({{100, 0}, {100, 0}});
    Picture q(20, 10);
    fy.Run(q, DrawGraphBody);
    // Slots 2 and 1 are drawn (columns 19, 18); slot 0 is only the older end of slot 1.
    EXPECT_EQ(q.RowsOf(18, fy.s.ColDL), Range(0, 9));
    EXPECT_TRUE(q.RowsOf(17, fy.s.ColDL).empty());
}
