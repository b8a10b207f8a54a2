/*
 * Draws the dotted rate grid with its labels, the border lines, and the line between graph and
 * level meter. The grid counts rows outward from each direction's base line and turns the number
 * of steps passed into the labelled rate. All three functions draw with the canvas's shared pen
 * and set its colour themselves.
 */
#include "graph/GridLines.h"

#include "graph/Shading.h"
#include "traffic/FormatBytes.h"

#include <algorithm>
#include <cmath>

namespace brennix {
namespace {

// Step counting of one direction: a step every u × s rows, where s is pixels per
// 1024 bytes/s.
struct GridSteps {
    // Rows between two steps; may be fractional.
    float threshold = 0;
    int unit = 0;
    // Steps passed so far, including those for which no line was drawn.
    int k = 0;
    float acc = 0;

    // When 1024 bytes/s take less than one row, the unit grows to at least a twentieth of the
    // maximum. For a maximum of 102400, O 50 and gridunit 2, s is 0.5, the unit becomes 5 and the
    // threshold 2.5 rows.
    GridSteps(long double max, int O, int gridunit) {
        const float s = static_cast<float>(O) / static_cast<float>(max / 1024);
        unit = gridunit;
        if (s < 1) {
            unit = std::max(gridunit, static_cast<int>(std::min(max / 1024 / 20, 1e9L)));
        }
        threshold = static_cast<float>(unit) * s;
    }
    // True when row counting reaches a step; the accumulator restarts there.
    bool Next() {
        acc += 1;
        // Rows are whole and the remainder is dropped, so a threshold of 2.5 gives a step every
        // third row.
        if (threshold <= acc) {
            ++k;
            acc = 0;
            return true;
        }
        return false;
    }
    // In bytes/s; computed as a double because the product could exceed an int.
    double Rate() const { return static_cast<double>(k) * unit * 1024; }
};

void GridLine(TCanvas& canvas, int W, int y) {
    // LineTo leaves out its end pixel, so columns 1 to W − 2 are covered and the outermost ones
    // stay free.
    canvas.MoveTo(1, y);
    canvas.LineTo(W - 1, y);
}

} // namespace

void DrawGridLines(const TStage& stage) {
    TCanvas& canvas = stage.canvas;
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    const int W = f.W;
    const int N = f.N;
    const int O = f.O;
    const bool labels = s.iFontState == 1;

    canvas.Pen.Color = s.ColGrid;
    canvas.Pen.Style = TPenStyle::Dot;
    canvas.Font.Color = s.ColGrid;
    canvas.Font.Size = std::min(s.FontSize - 3, 8);

    const auto label = [&](const GridSteps& steps, int y, bool above) {
        if (!labels) {
            return;
        }
        const std::string text = FormatBytesShort(steps.Rate());
        // Measured first, so that the text can end one column short of the right edge.
        const TTextSize size = canvas.TextExtent(text);
        canvas.TextOut(W - size.cx - 1, above ? y - size.cy : y, text);
    };

    GridSteps dl(f.MaxDL, O, s.gridunit);
    int last = O;
    for (int y = O; y >= 1; --y) {
        // Next must come first in the test, as it has to count every row. With a threshold of 10
        // the first step falls on row O − 9, too near the base line to be drawn; the second, on O
        // − 19, is drawn and labelled with two units.
        if (dl.Next() && y < last - 11) {
            GridLine(canvas, W, y);
            label(dl, y - 1, false);
            last = y;
        }
    }

    // Mode 1 needs no second grid: both directions share one base line and one maximum there.
    if (s.drawmode == 0) {
        GridSteps ul(f.MaxUL, O, s.gridunit);
        last = N;
        for (int y = N; y >= O; --y) {
            // y > O keeps an upload line off the boundary between the two graphs.
            if (ul.Next() && y < last - 11 && y > O) {
                GridLine(canvas, W, y);
                label(ul, y + N - 2 * O - 1, false);
                last = y;
            }
        }
    } else if (s.drawmode == 2) {
        GridSteps ul(f.MaxUL, O, s.gridunit);
        last = O;
        // The upload hangs downward in this mode, so rows are counted down from the middle and the
        // labels sit above their lines.
        for (int y = O; y <= N; ++y) {
            if (ul.Next() && y > last + 11 && y < N) {
                GridLine(canvas, W, y);
                label(ul, y, true);
                last = y;
            }
        }
    }
    canvas.Pen.Style = TPenStyle::Solid;
}

void DrawBorderLines(const TStage& stage) {
    TCanvas& canvas = stage.canvas;
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    const int W = f.W;
    const auto line = [&](int x1, int y1, int x2, int y2) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    if (s.iBorderLines == 1) {
        canvas.Pen.Color = s.ColBorder;
        line(0, 0, W, 0);
        line(0, f.N - 1, W, f.N - 1);
        if (s.bSeparate) {
            line(0, f.H - 1, W, f.H - 1);
        }
        // In mode 1 O equals N, so there is no middle to mark.
        if (s.drawmode != 1) {
            line(0, f.O, W, f.O);
        }
    } else if (s.iBorderLines == 2) {
        canvas.Pen.Color = Darker(s.ColBorder, 63, 64);
        // The middle line reaches only as far left as samples have been recorded: W 300,
        // LevelWidth 20, 50 samples and PixelWidth 2 start it at 180. The wide type keeps the
        // product from overflowing, and a start far off the left edge is limited to −1.
        const long long start = static_cast<long long>(W) - s.LevelWidth -
                                static_cast<long long>(f.History.SpeedCounter) * s.PixelWidth;
        line(static_cast<int>(std::max(start, -1LL)), f.O, W, f.O);
        line(0, 0, W, 0);
        line(0, f.N - 1, W, f.N - 1);
    }
}

void DrawMeterSeparator(const TStage& stage) {
    TCanvas& canvas = stage.canvas;
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    // One column to the right of the newest sample's column.
    const int x = f.W - s.LevelWidth;
    const auto line = [&](int y1, int y2) {
        canvas.MoveTo(x, y1);
        canvas.LineTo(x, y2);
    };
    if (s.iBorderLines == 2) {
        if (s.drawmode == 1) {
            canvas.Pen.Style = TPenStyle::Dot;
        }
        canvas.Pen.Color = Darker(s.ColDL, f.O / 2, f.O);
        line(0, f.O);
        canvas.Pen.Color = Darker(s.ColUL, f.O / 2, f.O);
        // In mode 1 both colours run down the same column, so they are dotted and the upload line
        // begins one row lower. Otherwise each colour covers its own section, above or below O.
        line(s.drawmode == 1 ? 1 : f.O, f.N);
    } else if (s.iBorderLines == 1) {
        canvas.Pen.Color = s.ColBorder;
        canvas.Brush.Color = s.ColBorder;
        canvas.Brush.Style = TBrushStyle::Solid;
        line(0, f.N);
    }
}

} // namespace brennix
