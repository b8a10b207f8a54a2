#include "graph/Primitives.h"

#include <algorithm>
#include <cstdlib>

namespace brennix {
namespace {

// The stepping both plotters share: a decision variable walks the major axis.
template <typename Visit> void StepLine(int X1, int Y1, int X2, int Y2, Visit&& visit) {
    const int xstep = X2 > X1 ? 1 : -1;
    const int ystep = Y2 > Y1 ? 1 : -1;
    const int dx = std::abs(X1 - X2);
    const int dy = std::abs(Y1 - Y2);
    int x = X1;
    int y = Y1;
    if (dx >= dy) {
        int e = 2 * dy - dx;
        for (int n = 0; n <= dx; ++n) {
            if (!visit(n, x, y, true)) {
                return;
            }
            if (e > 0) {
                y += ystep;
                e += 2 * dy - 2 * dx;
            } else {
                e += 2 * dy;
            }
            x += xstep;
        }
    } else {
        int e = 2 * dx - dy;
        for (int n = 0; n <= dy; ++n) {
            if (!visit(n, x, y, false)) {
                return;
            }
            if (e > 0) {
                x += xstep;
                e += 2 * dx - 2 * dy;
            } else {
                e += 2 * dx;
            }
            y += ystep;
        }
    }
}

} // namespace

void PlotLine(TCanvas& canvas, int X1, int Y1, int X2, int Y2, TColor colour) {
    if (X1 == X2) {
        // Filled bodies are all vertical lines: the same pixels without the stepping.
        const int ystep = Y2 > Y1 ? 1 : -1;
        const bool inside = X1 >= 0 && X1 < canvas.Width();
        const QRgb rgb = ToQRgb(colour);
        for (int y = Y1;; y += ystep) {
            if (y < 0) {
                return;
            }
            if (inside && y < canvas.Height()) {
                canvas.PixelRef(X1, y) = rgb;
            }
            if (y == Y2) {
                return;
            }
        }
    }
    StepLine(X1, Y1, X2, Y2, [&](int, int x, int y, bool) {
        if (y < 0) {
            return false;
        }
        canvas.SetPixel(x, y, colour);
        return true;
    });
}

void PlotShadedLine(TCanvas& canvas, int X1, int Y1, int X2, int Y2, int Offset,
                    const TPalette& palette) {
    const int usable = static_cast<int>(palette.size()) - 1;
    const int width = canvas.Width();
    const int height = canvas.Height();
    if (X1 == X2 && Y1 != Y2) {
        const int ystep = Y2 > Y1 ? 1 : -1;
        const bool inside = X1 >= 0 && X1 < width;
        const int steps = std::min(std::abs(Y2 - Y1), height);
        for (int n = 0, y = Y1; n <= steps; ++n, y += ystep) {
            const int entry = y - Offset;
            if (inside && y >= 0 && y < height && entry >= 0 && entry < usable) {
                canvas.PixelRef(X1, y) = ToQRgb(palette[static_cast<std::size_t>(entry)]);
            }
        }
        return;
    }
    StepLine(X1, Y1, X2, Y2, [&](int n, int x, int y, bool alongX) {
        if (n > (alongX ? width : height)) {
            return false;
        }
        const int entry = y - Offset;
        if (entry >= 0 && entry < usable) {
            canvas.SetPixel(x, y, palette[static_cast<std::size_t>(entry)]);
        }
        return true;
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
