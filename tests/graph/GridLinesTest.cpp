/*
 * Checks the lines drawn over the graph: the dotted grid with its labels, the border rows and the
 * column that divides the level meter from the body. A test fixes the layout and samples, runs one
 * stage on an empty picture and reads back the rows that hold a given colour. CodeFont makes label
 * text readable as pixels, since each character lights a row that depends on its code. The
 * expected rows follow from the graph height N and the section height O.
 */
#include "graph/GridLines.h"
#include "StageFixture.h"
#include "graph/Shading.h"

#include <gtest/gtest.h>

using namespace brennix;
using namespace brennix::test;

namespace {

constexpr TColor kGrid = 0x00C0C1;

struct GridLabel {
    int y; // top of the label's cell
    std::string text;
};

struct GridCase {
    const char* what;
    int drawmode;
    int N;
    long double maxDL, maxUL;
    int fontState;
    // A line for height h lies on row O − h + 1. At 100 kB/s in 50 rows a unit is 5 rows, so every
    // third one is drawn: heights 15, 30 and 45 give rows 36, 21 and 6. Twin upload counts from
    // the bottom instead, 80 − 20 + 1 = 61, and twin 2 counts downward, 40 + 20 − 1 = 59.
    std::vector<int> lineRows;
    // A label's cell starts one row above its line, so row 36 has its label at 35. For the
    // downward upload of twin 2 the 12-row cell ends just above the line: 59 − 12 = 47.
    std::vector<GridLabel> labels;
};

} // namespace

TEST(GridLines, StepAtMultiplesOfTheUnitAtLeast12RowsApart) {
    // W 60; labels of CodeFont are 4 pixels per character, right-aligned at x = W − w − 1.
    const GridCase cases[] = {
        {"100 kB/s in 50 rows: steps every 5 rows, lines at 36, 21, 6",
         1,
         50,
         102400,
         102400,
         1,
         {6, 21, 36},
         {{35, "30k"}, {20, "60k"}, {5, "90k"}}},
        {"10 kB/s in 50 rows: one step, at row 1", 1, 50, 10240, 10240, 1, {1}, {{0, "10k"}}},
        {"labels off in the greyed state", 1, 50, 102400, 102400, 2, {6, 21, 36}, {}},
        {"idle maximum: no step is ever reached", 1, 50, 0.001L, 0.001L, 1, {}, {}},
        {"twin: upload lines above the bottom, below the middle",
         0,
         80,
         40960,
         40960,
         1,
         {1, 21, 41, 61},
         {{20, "20k"}, {0, "40k"}, {60, "20k"}, {40, "40k"}}},
        {"twin 2: upload lines downward, labels above them",
         2,
         80,
         40960,
         40960,
         1,
         {1, 21, 59, 79},
         {{20, "20k"}, {0, "40k"}, {47, "20k"}, {67, "40k"}}},
    };
    for (const GridCase& c : cases) {
        StageFixture fx(60, c.N);
        fx.Layout(c.N, c.drawmode);
        // Counted in units of 1024 bytes per second, so a maximum of 102400 holds ten steps.
        fx.s.gridunit = 10;
        fx.s.ColGrid = kGrid;
        fx.s.iFontState = c.fontState;
        fx.f.MaxDL = c.maxDL;
        fx.f.MaxUL = c.maxUL;
        fx.Samples({{1, 1}});
        CodeFont font;
        Picture p(60, c.N, &font);
        fx.Run(p, DrawGridLines);
        EXPECT_EQ(p.RowsOf(1, kGrid), c.lineRows) << c.what;
        EXPECT_EQ(p.RowsOf(2, kGrid), std::vector<int>()) << c.what << ": dotted";
        // Labels sit on even columns here (x = 48, 52, 56), the dots on odd ones.
        EXPECT_EQ(p.RowsOf(57, kGrid), c.lineRows) << c.what << ": up to W − 2";
        for (const GridLabel& label : c.labels) {
            // A three-character label starts at 60 − 12 − 1 = 47. CodeFont lights the second
            // column of each cell, hence the even columns 48, 52 and 56.
            const int x = 60 - 4 * static_cast<int>(label.text.size()) - 1;
            EXPECT_EQ(p.CodesAt(x, label.y, static_cast<int>(label.text.size()), kGrid),
                      Codes(label.text))
                << c.what << ": label " << label.text << " at row " << label.y;
        }
        if (c.labels.empty()) {
            // Without labels the dots alone carry the grid colour: the odd columns 1 to 57 make 29
            // per line, so three lines give 87 and an idle graph gives 0.
            EXPECT_EQ(p.Count(kGrid), static_cast<int>(c.lineRows.size()) * 29) << c.what;
        }
        // The dotted style must not stay on the canvas, or stages that draw after this one would
        // inherit it.
        EXPECT_EQ(p.canvas.Pen.Style, TPenStyle::Solid) << c.what;
    }
}

TEST(BorderLines, DrawTheRowsOfEachStateAndMode) {
    constexpr TColor kBorder = 0xFFFFFF;
    // The greyed state draws in this slightly darker shade, so a case that expects it also fails
    // if the plain border colour is used.
    const TColor dark = Darker(kBorder, 63, 64);
    struct Case {
        const char* what;
        int state;
        int drawmode;
        bool separate;
        std::vector<int> rows; // full-width rows
        TColor colour;
        int partialRow; // −1: none; the darkened line at row O from the oldest sample on
        // Five samples of one column each end at the right edge, so the oldest stands in column 30
        // − 5 = 25.
        int partialFrom;
    };
    // H 50, N 40; twin O = 20. SC 5, PW 1, LW 0.
    const Case cases[] = {
        {"twin 2, checked: top, bottom, middle", 1, 2, false, {0, 20, 39}, kBorder, -1, 0},
        {"single, checked, band: also the last row", 1, 1, true, {0, 39, 49}, kBorder, -1, 0},
        {"twin, greyed: dark, middle from the oldest sample", 2, 0, false, {0, 39}, dark, 20, 25},
        {"single, greyed: the partial line lies just below the graph",
         2,
         1,
         false,
         {0, 39},
         dark,
         40,
         25},
    };
    for (const Case& c : cases) {
        // The picture is 10 rows higher than the graph, which keeps the graph's last row 39 apart
        // from the bitmap's last row 49.
        StageFixture fx(30, 50);
        fx.Layout(40, c.drawmode);
        fx.s.iBorderLines = c.state;
        fx.s.ColBorder = kBorder;
        fx.s.bSeparate = c.separate;
        fx.Samples({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
        Picture p(30, 50);
        fx.Run(p, DrawBorderLines);
        for (int x = 0; x < 30; ++x) {
            std::vector<int> expected = c.rows;
            if (c.partialRow >= 0 && x >= c.partialFrom) {
                expected.push_back(c.partialRow);
                // RowsOf lists rows from top to bottom, so the added row has to be put in its
                // place: 0, 39 and 20 become 0, 20, 39.
                std::sort(expected.begin(), expected.end());
            }
            EXPECT_EQ(p.RowsOf(x, c.colour), expected) << c.what << " column " << x;
        }
    }
}

TEST(MeterSeparator, DividesTheMeterFromTheBody) {
    constexpr TColor kBorder = 0x808080;
    struct Case {
        const char* what;
        int state;
        int drawmode;
        std::vector<int> dlRows, ulRows, borderRows;
    };
    // N 40, O 20 twin / 40 single; LW 4 → column 26.
    std::vector<int> evens;
    std::vector<int> odds;
    for (int y = 0; y < 40; ++y) {
        (y % 2 == 0 ? evens : odds).push_back(y);
    }
    const Case cases[] = {
        {"checked", 1, 0, {}, {}, Range(0, 39)},
        {"greyed twin: half-dark download over half-dark upload",
         2,
         0,
         Range(0, 19),
         Range(20, 39),
         {}},
        {"greyed single: dotted, the two colours interleave", 2, 1, evens, odds, {}},
    };
    for (const Case& c : cases) {
        StageFixture fx(30, 40);
        fx.Layout(40, c.drawmode);
        // The separator stands directly left of the meter, at column 30 − 4 = 26.
        fx.s.LevelWidth = 4;
        fx.s.iBorderLines = c.state;
        fx.s.ColBorder = kBorder;
        fx.s.ColDL = 0x00C800;
        fx.s.ColUL = 0x0000C8;
        fx.Samples({{1, 1}});
        Picture p(30, 40);
        fx.Run(p, DrawMeterSeparator);
        // Read after Layout, which sets it: 20 for twin and 40 for single mode. Half of it over
        // the whole gives the half-dark shade in both.
        const int O = fx.f.O;
        EXPECT_EQ(p.RowsOf(26, Darker(fx.s.ColDL, O / 2, O)), c.dlRows) << c.what;
        EXPECT_EQ(p.RowsOf(26, Darker(fx.s.ColUL, O / 2, O)), c.ulRows) << c.what;
        EXPECT_EQ(p.RowsOf(26, kBorder), c.borderRows) << c.what;
        // Forty pixels have changed, one for each row, so together with the checks above the
        // separator fills column 26 without gaps and touches nothing else.
        EXPECT_EQ(p.Count(kUntouched), 30 * 40 - 40) << c.what << ": one column only";
    }
}
