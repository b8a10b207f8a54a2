#include "graph/Primitives.h"

#include "graph/LineSteps.h"

#include <algorithm>
#include <cstdint>

namespace brennix {
namespace {

std::int64_t LeftOf(TColumns columns) {
    return std::max(columns.left, 0);
}

std::int64_t RightOf(const TCanvas& canvas, TColumns columns) {
    return std::min(columns.right, canvas.Width() - 1);
}

} // namespace

void PlotLine(TCanvas& canvas, int X1, int Y1, int X2, int Y2, TColor colour, TColumns columns) {
    // The line stops at its first pixel above the bitmap. Its rows move one way only, so
    // that is the start pixel or the point where it leaves through the top edge: clipping
    // to the bitmap leaves the same pixels.
    if (Y1 < 0) {
        return;
    }
    const TLineSteps line(X1, Y1, X2, Y2);
    const TLineSteps::TRange inside = line.Within({0, line.Length()}, LeftOf(columns), 0,
                                                  RightOf(canvas, columns), canvas.Height() - 1);
    const TPixel rgb = ToPixel(colour);
    line.Walk(inside, [&](std::int64_t, int x, int y) { canvas.PixelRef(x, y) = rgb; });
}

void PlotShadedLine(TCanvas& canvas, int X1, int Y1, int X2, int Y2, int Offset,
                    const TPalette& palette, TColumns columns) {
    const TLineSteps line(X1, Y1, X2, Y2);
    // At most width + 1 (or height + 1) pixels from the start are visited, and only rows
    // with a palette entry other than the spare last one are coloured.
    const std::int64_t visited = line.AlongX() ? canvas.Width() : canvas.Height();
    const std::int64_t usable = static_cast<std::int64_t>(palette.size()) - 1;
    const TLineSteps::TRange inside = line.Within(
        {0, std::min(line.Length(), visited)}, LeftOf(columns), std::max<std::int64_t>(Offset, 0),
        RightOf(canvas, columns), std::min<std::int64_t>(canvas.Height() - 1, Offset + usable - 1));
    line.Walk(inside, [&](std::int64_t, int x, int y) {
        canvas.PixelRef(x, y) = ToPixel(palette[static_cast<std::size_t>(y - Offset)]);
    });
}

void FillShadedRows(TCanvas& canvas, int X1, int Y1, int X2, int Y2, int Offset,
                    const TPalette& palette) {
    const int first = std::max(Y1, 0);
    const int last = std::min(Y2, canvas.Height());
    for (int y = first; y <= last; ++y) {
        PlotShadedLine(canvas, X1, y, X2, y, Offset, palette);
    }
}

void DrawTrendMark(TCanvas& canvas, int X, int Y, bool Up, TColor colour) {
    canvas.Pen.Color = colour;
    if (Up) {
        canvas.Pen.Width = 1;
        canvas.MoveTo(X - 2, Y + 2);
        canvas.LineTo(X, Y);
        canvas.LineTo(X + 3, Y + 3);
    } else {
        canvas.MoveTo(X - 2, Y - 2);
        canvas.LineTo(X, Y);
        canvas.LineTo(X + 3, Y - 3);
    }
}

void DrawShadowedText(TCanvas& canvas, TColor colour, int X, int Y, std::string_view text,
                      int ShadowMode, TColor shadowColour) {
    struct Offset {
        int dx;
        int dy;
    };
    static constexpr Offset kNear[] = {{1, 0},  {-1, 0}, {0, 1},   {0, -1},
                                       {1, -1}, {-1, 1}, {-1, -1}, {1, 1}};
    static constexpr Offset kFar[] = {{1, 2},  {1, -2},  {-1, 2}, {-1, -2}, {2, 1}, {2, -1},
                                      {-2, 1}, {-2, -1}, {-2, 0}, {2, 0},   {0, 2}, {0, -2}};
    if (ShadowMode > 0) {
        canvas.Font.Color = shadowColour;
        for (const Offset& o : kNear) {
            canvas.TextOut(X + o.dx, Y + o.dy, text);
        }
    }
    if (ShadowMode == 1) {
        for (const Offset& o : kFar) {
            canvas.TextOut(X + o.dx, Y + o.dy, text);
        }
    }
    canvas.Font.Color = colour;
    canvas.TextOut(X, Y, text);
}

void DrawVerticalText(TCanvas& canvas, int X, int Y, std::string_view text) {
    if (text.empty()) {
        return;
    }
    canvas.TextOutRotated(X, Y, text);
}

} // namespace brennix
