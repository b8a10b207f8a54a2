/*
 * Compares the drawing primitives with hand-worked pixel sets on small pictures. The plotted and
 * shaded lines include their end pixel, while the canvas's LineTo leaves it out, and the trend
 * mark inherits that. Pixels outside the picture must be dropped without moving the ones inside.
 * Text is drawn with a font that sets one dot per character, so positions and copies can be
 * counted.
 */
#include "graph/Primitives.h"
#include "GraphTestSupport.h"

#include <gtest/gtest.h>

using namespace brennix;
using namespace brennix::test;

namespace {

using Pixels = std::vector<std::pair<int, int>>;

constexpr TColor kInk = 0x0000FF;

// Orders by row, then column, so a comparison doesn't depend on the order in which pixels were
// listed or collected.
Pixels Sorted(Pixels p) {
    std::sort(p.begin(), p.end(), [](auto a, auto b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    return p;
}

} // namespace

TEST(PlotLine, SetsTheSteppedPixels) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        Pixels expected;
    };
    // In the shallow case e starts at 2·2 − 4 = 0, which isn't above 0, so the first step moves
    // only x and e becomes 4. The next step moves y as well and brings e back to 0, which gives
    // two pixels per row. The picture is 10 × 6, so columns 10 and 11 of the clipped case fall
    // away.
    const Case cases[] = {
        {"single point", 0, 0, 0, 0, {{0, 0}}},
        {"stops above the bitmap", 5, 3, 5, -4, {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
        {"both ends included, downward", 2, 1, 2, 4, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {"shallow slope steps y when e > 0", 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {"steep slope right to left", 3, 0, 1, 4, {{3, 0}, {3, 1}, {2, 2}, {2, 3}, {1, 4}}},
        {"leaves the bitmap at the right: clipped", 8, 2, 11, 2, {{8, 2}, {9, 2}}},
        {"starting above the bitmap draws nothing", 4, -1, 4, 5, {}},
    };
    for (const Case& c : cases) {
        Picture p(10, 6);
        PlotLine(p.canvas, c.x1, c.y1, c.x2, c.y2, kInk);
        EXPECT_EQ(Sorted(p.PixelsOf(kInk)), Sorted(c.expected)) << c.what;
    }
}

TEST(PlotShadedLine, ColoursEachRowFromItsPaletteEntry) {
    Picture p(4, 30);
    const TPalette palette = {0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};
    // The offset 10 is the row of entry 0. Rows 5 … 9 come before the palette and rows 15 … 20
    // after its drawable entries, so both stretches stay untouched.
    PlotShadedLine(p.canvas, 1, 5, 1, 20, 10, palette);
    for (int y = 0; y < 30; ++y) {
        const bool coloured = y >= 10 && y <= 14; // entries 0 … 4; the spare 5 is not drawn
        EXPECT_EQ(p.At(1, y), ToPixel(coloured ? palette[y - 10] : kUntouched)) << "row " << y;
    }
}

TEST(PlotShadedLine, VisitsAtMostTheBitmapSizePlusOne) {
    // A vertical line from far below: only height + 1 steps are walked, so it never
    // reaches the bitmap.
    Picture p(4, 10);
    // With 40 entries every row of the picture has a colour, so a missing pixel comes from the
    // step limit and not from the palette. The first line gets from row 25 only to row 15.
    const TPalette palette(40, 0x0000AA);
    PlotShadedLine(p.canvas, 1, 25, 1, 0, 0, palette);
    EXPECT_EQ(p.Count(0x0000AA), 0);
    // From row 10 upward: steps 0 … 10 cover rows 10 … 0.
    PlotShadedLine(p.canvas, 2, 10, 2, -5, 0, palette);
    EXPECT_EQ(p.RowsOf(2, 0x0000AA), Range(0, 9));
    // No stop above the bitmap: rows below 0 are skipped and the rest still drawn.
    PlotShadedLine(p.canvas, 3, -3, 3, 2, 0, palette);
    EXPECT_EQ(p.RowsOf(3, 0x0000AA), Range(0, 2));
}

TEST(FillShadedRows, ClampsRowsAndIncludesBothColumns) {
    Picture p(6, 5);
    const TPalette palette(20, 0x00AA00);
    // Columns 2 … 6 and rows −3 … 9 reach past the 6 × 5 picture, which leaves columns 2 … 5 of
    // every row.
    FillShadedRows(p.canvas, 2, -3, 6, 9, 0, palette);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(p.Is(x, y, 0x00AA00), x >= 2) << x << "," << y;
        }
    }
    Picture q(6, 5);
    FillShadedRows(q.canvas, 0, 3, 5, 2, 0, palette); // first row after the last
    EXPECT_EQ(q.Count(0x00AA00), 0);
}

TEST(DrawTrendMark, DrawsAChevronWithoutItsEndPixel) {
    struct Case {
        bool up;
        Pixels expected;
    };
    const Case cases[] = {
        {false, {{48, 18}, {49, 19}, {50, 20}, {51, 19}, {52, 18}}},
        {true, {{48, 22}, {49, 21}, {50, 20}, {51, 21}, {52, 22}}},
    };
    for (const Case& c : cases) {
        Picture p(60, 30);
        DrawTrendMark(p.canvas, 50, 20, c.up, kInk);
        EXPECT_EQ(Sorted(p.PixelsOf(kInk)), Sorted(c.expected)) << "up " << c.up;
        // The pen rests on the end point that LineTo left undrawn, one column after the last pixel
        // at 52.
        EXPECT_EQ(p.canvas.PenX(), 53);
    }
}

TEST(DrawShadowedText, DrawsTheOutlineCopiesThenTheText) {
    constexpr TColor kShadow = 0x000010;
    struct Case {
        int mode;
        int copies;
    };
    // Mode 2 surrounds the text with its 8 neighbours. Mode 1 covers the 5 × 5 square without the
    // centre and the four corners: 25 − 1 − 4 = 20. Each copy is a single dot, so the pixel count
    // equals the number of copies.
    const Case cases[] = {{0, 0}, {2, 8}, {1, 20}};
    for (const Case& c : cases) {
        DotFont font;
        Picture p(20, 20, &font);
        DrawShadowedText(p.canvas, kInk, 10, 10, "A", c.mode, kShadow);
        EXPECT_TRUE(p.Is(10, 10, kInk)) << "the text covers its own origin";
        EXPECT_EQ(p.Count(kShadow), c.copies) << "mode " << c.mode;
        if (c.mode == 1) {
            EXPECT_TRUE(p.Is(12, 10, kShadow));
            EXPECT_TRUE(p.Is(9, 8, kShadow));
            EXPECT_FALSE(p.Is(12, 12, kShadow)) << "no diagonal two pixels out";
        }
        EXPECT_EQ(p.canvas.Font.Color, kInk);
    }
}

TEST(DrawVerticalText, TurnsTheTextUpwardFromItsStartCorner) {
    // Each character is one pixel at the top-left of its cell, advance 4, height 10: the
    // characters of "abc" land on column X, one per 4 rows upward from Y.
    DotFont font(0, 10);
    Picture p(20, 30, &font);
    p.canvas.Font.Size = 8; // advance 8 / 2 = 4
    p.canvas.Font.Color = kInk;
    DrawVerticalText(p.canvas, 3, 20, "abc");
    EXPECT_EQ(Sorted(p.PixelsOf(kInk)), Sorted({{3, 20}, {3, 16}, {3, 12}}));

    p.canvas.Brush.Color = 0x00FF00;
    p.canvas.FillTextCells = true;
    DrawVerticalText(p.canvas, 10, 20, "abc");
    // The filled cell spans columns X … X + height − 1 and rows Y − width + 1 … Y.
    EXPECT_EQ(p.RowsOf(12, 0x00FF00), Range(9, 20));
    EXPECT_EQ(p.RowsOf(19, 0x00FF00), Range(9, 20));
    EXPECT_TRUE(p.Is(9, 15, kUntouched));

    Picture q(20, 30, &font);
    DrawVerticalText(q.canvas, 3, 20, "");
    EXPECT_EQ(q.Count(kUntouched), 20 * 30);
}

TEST(Canvas, LinesRectanglesAndTextStayInsideTheBitmap) {
    DotFont font;
    Picture p(8, 8, &font);
    TCanvas& c = p.canvas;
    c.Pen.Color = kInk;
    c.MoveTo(-50, -50);
    c.LineTo(60, 60); // diagonal through the whole bitmap
    // Counted before the rectangle is drawn, because that covers the lower half of the diagonal
    // and adds a border in the same pen colour.
    EXPECT_EQ(p.Count(kInk), 8);
    c.Brush.Color = 0x00FF00;
    c.Rectangle(-100, 4, 100, 100);
    c.Font.Color = 0x0000EE;
    // Row 9 lies below the 8 × 8 picture, so this text must leave no trace; the next one starts on
    // the very last pixel.
    c.TextOut(-3, 9, "clipped");
    c.TextOut(7, 7, "x");
    EXPECT_TRUE(p.Is(7, 7, 0x0000EE));
    EXPECT_TRUE(p.Is(3, 7, 0x00FF00)); // covered by the brush
}

TEST(Canvas, LineToLeavesOutItsEndAndDotsEveryOtherPixel) {
    Picture p(12, 3);
    TCanvas& c = p.canvas;
    c.Pen.Color = kInk;
    c.MoveTo(0, 0);
    c.LineTo(5, 0);
    EXPECT_EQ(Sorted(p.PixelsOf(kInk)), Sorted({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    c.Pen.Style = TPenStyle::Dot;
    c.MoveTo(1, 2);
    c.LineTo(11, 2);
    for (int x = 0; x < 12; ++x) {
        // The dots count from the start of the line: starting at 1 sets 1, 3, 5, 7 and 9, and the
        // end at 11 is left out.
        EXPECT_EQ(p.Is(x, 2, kInk), x >= 1 && x <= 9 && x % 2 == 1) << x;
    }
}

TEST(Canvas, RectangleOutlinesInThePenAndFillsInTheBrush) {
    Picture p(10, 10);
    TCanvas& c = p.canvas;
    c.Pen.Color = kInk;
    c.Brush.Color = 0x00FF00;
    c.Rectangle(8, 7, 2, 1); // corners in any order; right and bottom excluded
    EXPECT_EQ(p.RowsOf(2, kInk), Range(1, 6));
    EXPECT_EQ(p.RowsOf(7, kInk), Range(1, 6));
    EXPECT_EQ(p.RowsOf(4, 0x00FF00), Range(2, 5));
    EXPECT_EQ(p.RowsOf(8, kInk), std::vector<int>());
    c.Brush.Style = TBrushStyle::Clear;
    c.Pen.Color = 0x000011;
    c.Rectangle(0, 0, 10, 10);
    EXPECT_TRUE(p.Is(4, 3, 0x00FF00)) << "a clear brush keeps the interior";
    // The outline of a 10 × 10 square has 4 · 10 − 4 = 36 pixels, as the corners are shared.
    EXPECT_EQ(p.Count(0x000011), 36);
}
