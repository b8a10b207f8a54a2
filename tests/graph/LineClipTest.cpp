// Lines are clipped to the picture before they are stepped. Clipping must not move a single
// pixel: these tests draw the same lines unclipped (into a large picture, or with a plain
// stepping loop) and compare what lands inside the small picture.
#include "GraphTestSupport.h"
#include "graph/Primitives.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace brennix;
using namespace brennix::test;

namespace {

constexpr int kW = 40;
constexpr int kH = 30;
constexpr TColor kInk = 0x0000FF;

struct Line {
    int x1, y1, x2, y2;
};

std::string Describe(const char* what, const Line& l) {
    std::ostringstream text;
    text << what << " (" << l.x1 << ", " << l.y1 << ") → (" << l.x2 << ", " << l.y2 << ")";
    return text.str();
}

// Ends inside, on and next to every edge, and far out; every pair of them is a line, so
// the table holds steep and shallow lines that cross the picture's edges at every phase of
// the stepping.
std::vector<Line> CrossingLines() {
    const int xs[] = {-950, -61, -2, 0, 17, 39, 40, 43, 1010};
    const int ys[] = {-980, -3, 0, 11, 29, 30, 77, 960};
    std::vector<std::pair<int, int>> ends;
    for (int x : xs) {
        for (int y : ys) {
            ends.emplace_back(x, y);
        }
    }
    std::vector<Line> lines;
    for (auto [x1, y1] : ends) {
        for (auto [x2, y2] : ends) {
            lines.push_back({x1, y1, x2, y2});
        }
    }
    // A few with odd slopes through the middle.
    lines.push_back({-900, 14, 900, 15});
    lines.push_back({19, -900, 20, 900});
    lines.push_back({-700, -699, 740, 741});
    lines.push_back({-13, 958, 52, -971});
    return lines;
}

// A picture of kW × kH at (kLeft, kTop) inside one so large that no table line leaves it.
constexpr int kLeft = 1000;
constexpr int kTop = 1000;

struct Pair {
    Picture small{kW, kH};
    Picture large{kLeft + 1100, kTop + 1100};

    void Clear() {
        small.image.Fill(ToPixel(kUntouched));
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                large.image.SetPixel(kLeft + x, kTop + y, ToPixel(kUntouched));
            }
        }
    }
    // Pixels where the small picture differs from the same spot of the large one.
    int Differences() const {
        int n = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                n += small.At(x, y) != large.At(kLeft + x, kTop + y) ? 1 : 0;
            }
        }
        return n;
    }
};

// The stepping of TCanvas::LineTo without any clipping: every pixel of the line but its end.
template <typename Visit> void StepLineTo(Line l, Visit&& visit) {
    const long long dx = std::llabs(static_cast<long long>(l.x2) - l.x1);
    const long long dy = std::llabs(static_cast<long long>(l.y2) - l.y1);
    const int sx = l.x1 < l.x2 ? 1 : -1;
    const int sy = l.y1 < l.y2 ? 1 : -1;
    long long err = dx - dy;
    int x = l.x1;
    int y = l.y1;
    for (long long n = 0; n < std::max(dx, dy); ++n) {
        visit(n, x, y);
        const long long e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

// The stepping of the pixel plotters without any clipping: both ends included; visit
// returns false to stop.
template <typename Visit> void StepPlotted(Line l, Visit&& visit) {
    const int xstep = l.x2 > l.x1 ? 1 : -1;
    const int ystep = l.y2 > l.y1 ? 1 : -1;
    const long long dx = std::llabs(static_cast<long long>(l.x1) - l.x2);
    const long long dy = std::llabs(static_cast<long long>(l.y1) - l.y2);
    int x = l.x1;
    int y = l.y1;
    const bool alongX = dx >= dy;
    const long long major = alongX ? dx : dy;
    const long long minor = alongX ? dy : dx;
    long long e = 2 * minor - major;
    for (long long n = 0; n <= major; ++n) {
        if (!visit(n, x, y, alongX)) {
            return;
        }
        if (e > 0) {
            (alongX ? y : x) += alongX ? ystep : xstep;
            e += 2 * minor - 2 * major;
        } else {
            e += 2 * minor;
        }
        (alongX ? x : y) += alongX ? xstep : ystep;
    }
}

using PixelMap = std::map<std::pair<int, int>, TPixel>;

PixelMap Drawn(const Picture& p) {
    PixelMap drawn;
    for (int y = 0; y < p.image.Height(); ++y) {
        for (int x = 0; x < p.image.Width(); ++x) {
            if (p.At(x, y) != ToPixel(kUntouched)) {
                drawn[{x, y}] = p.At(x, y);
            }
        }
    }
    return drawn;
}

bool Inside(int x, int y) {
    return x >= 0 && y >= 0 && x < kW && y < kH;
}

// What the plain stepping loops put inside the picture, by the rules of each operation.
PixelMap ExpectedLineTo(Line l, bool dotted) {
    PixelMap expected;
    StepLineTo(l, [&](long long n, int x, int y) {
        if (Inside(x, y) && (!dotted || n % 2 == 0)) {
            expected[{x, y}] = ToPixel(kInk);
        }
    });
    return expected;
}

PixelMap ExpectedPlotLine(Line l) {
    PixelMap expected;
    StepPlotted(l, [&](long long, int x, int y, bool) {
        if (y < 0) {
            return false;
        }
        if (Inside(x, y)) {
            expected[{x, y}] = ToPixel(kInk);
        }
        return true;
    });
    return expected;
}

PixelMap ExpectedShaded(Line l, int offset, const TPalette& palette) {
    PixelMap expected;
    StepPlotted(l, [&](long long n, int x, int y, bool alongX) {
        if (n > (alongX ? kW : kH)) {
            return false;
        }
        const long long entry = static_cast<long long>(y) - offset;
        if (entry >= 0 && entry < static_cast<long long>(palette.size()) - 1 && Inside(x, y)) {
            expected[{x, y}] = ToPixel(palette[static_cast<std::size_t>(entry)]);
        }
        return true;
    });
    return expected;
}

// A palette whose every entry is its own colour, so a pixel from the wrong row shows.
TPalette Graded(int size) {
    TPalette palette;
    for (int i = 0; i < size; ++i) {
        palette.push_back(static_cast<TColor>(0x010000 + 3 * i));
    }
    return palette;
}

} // namespace

TEST(LineClip, CanvasLinesMatchTheUnclippedLineCropped) {
    Pair pair;
    for (const Line& l : CrossingLines()) {
        for (TPenStyle style : {TPenStyle::Solid, TPenStyle::Dot}) {
            pair.Clear();
            for (Picture* p : {&pair.small, &pair.large}) {
                const int dx = p == &pair.small ? 0 : kLeft;
                const int dy = p == &pair.small ? 0 : kTop;
                p->canvas.Pen.Color = kInk;
                p->canvas.Pen.Style = style;
                p->canvas.MoveTo(l.x1 + dx, l.y1 + dy);
                p->canvas.LineTo(l.x2 + dx, l.y2 + dy);
            }
            ASSERT_EQ(pair.Differences(), 0)
                << Describe(style == TPenStyle::Dot ? "dotted" : "solid", l);
        }
    }
}

TEST(LineClip, PlottedLinesMatchTheUnclippedLineCropped) {
    Pair pair;
    for (const Line& l : CrossingLines()) {
        pair.Clear();
        PlotLine(pair.small.canvas, l.x1, l.y1, l.x2, l.y2, kInk);
        if (l.y1 < 0) {
            // The first pixel already lies above the picture: the line stops there.
            ASSERT_EQ(pair.small.Count(kInk), 0) << Describe("plotted", l);
            continue;
        }
        PlotLine(pair.large.canvas, l.x1 + kLeft, l.y1 + kTop, l.x2 + kLeft, l.y2 + kTop, kInk);
        ASSERT_EQ(pair.Differences(), 0) << Describe("plotted", l);
    }
}

TEST(LineClip, ShadedLinesMatchThePlainStepping) {
    // Palettes that cover the whole picture, part of it, and none of it; the spare last
    // entry is never drawn.
    struct Palette {
        int offset;
        int size;
    };
    const Palette palettes[] = {{0, kH + 1}, {-5, 20}, {12, 9}, {31, 40}, {3, 0}};
    Picture p(kW, kH);
    for (const Palette& pal : palettes) {
        const TPalette palette = Graded(pal.size);
        for (const Line& l : CrossingLines()) {
            p.image.Fill(ToPixel(kUntouched));
            PlotShadedLine(p.canvas, l.x1, l.y1, l.x2, l.y2, pal.offset, palette);
            ASSERT_EQ(Drawn(p), ExpectedShaded(l, pal.offset, palette))
                << Describe("shaded", l) << " offset " << pal.offset << " size " << pal.size;
        }
    }
}

TEST(LineClip, LinesFromFarOutsideMatchThePlainStepping) {
    // Ends a million pixels out (and one at the height limit of the scaled rates), at
    // slopes whose rounding phase differs at every crossing.
    const Line lines[] = {
        {-1'000'003, 17, 41, 12},      {25, -1'000'000, 13, 31},      {3, 29, -999'999, -1'000'017},
        {1'000'001, -999'989, -7, 44}, {-500'000, 1'000'000, 60, -3}, {38, 1, 39, -16'777'216},
        {-2, 16'777'216, 20, 2},
    };
    Picture p(kW, kH);
    const TPalette palette = Graded(kH + 1);
    for (const Line& l : lines) {
        for (bool dotted : {false, true}) {
            p.image.Fill(ToPixel(kUntouched));
            p.canvas.Pen.Color = kInk;
            p.canvas.Pen.Style = dotted ? TPenStyle::Dot : TPenStyle::Solid;
            p.canvas.MoveTo(l.x1, l.y1);
            p.canvas.LineTo(l.x2, l.y2);
            EXPECT_EQ(Drawn(p), ExpectedLineTo(l, dotted)) << Describe("line-to", l);
        }
        p.image.Fill(ToPixel(kUntouched));
        PlotLine(p.canvas, l.x1, l.y1, l.x2, l.y2, kInk);
        EXPECT_EQ(Drawn(p), ExpectedPlotLine(l)) << Describe("plotted", l);
        p.image.Fill(ToPixel(kUntouched));
        PlotShadedLine(p.canvas, l.x1, l.y1, l.x2, l.y2, 0, palette);
        EXPECT_EQ(Drawn(p), ExpectedShaded(l, 0, palette)) << Describe("shaded", l);
    }
}
