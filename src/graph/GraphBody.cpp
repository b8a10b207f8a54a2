/*
 * Draws the traffic history from the newest sample leftwards, as filled columns or as connected
 * lines. For each slot the rates become row heights, and those heights place the download, upload
 * and combined strokes through one Pen each. Drawing can be limited to a range of columns: samples
 * outside it are skipped without shifting the others. The heights rely on the maxima and section
 * sizes already stored in the frame.
 */
#include "graph/GraphBody.h"

#include "graph/FrameValues.h"
#include "graph/Primitives.h"

#include <algorithm>
#include <cstdint>

namespace brennix {
namespace {

// A vertical or sloped line in a flat colour or from a palette.
struct Pen {
    TCanvas& canvas;
    bool shaded;
    TColor colour;
    const TPalette& palette;
    // Passed on with the palette, so it matters only for shaded lines; flat lines ignore it.
    int offset;
    TColumns columns;

    void Line(int x1, int y1, int x2, int y2) const {
        if (shaded) {
            PlotShadedLine(canvas, x1, y1, x2, y2, offset, palette, columns);
        } else {
            PlotLine(canvas, x1, y1, x2, y2, colour, columns);
        }
    }
};

// The rates at the right (newer) and left (older) end of one sample's segment.
struct Ends {
    long double newer;
    long double older;
};

// The member pointer selects download or upload. When averaging, rates of 300, 100 and 200 from
// newest to oldest give ends of 200 and 150. The older end equals the newer end of the next
// segment to the left, so neighbouring segments meet.
Ends RatesOf(bool average, int slot, int prev, int prevPrev,
             std::uint64_t (THistory::*rate)(int) const, const THistory& h) {
    if (!average) {
        return {static_cast<long double>((h.*rate)(slot)),
                static_cast<long double>((h.*rate)(prev))};
    }
    const auto a = static_cast<long double>((h.*rate)(slot));
    const auto b = static_cast<long double>((h.*rate)(prev));
    const auto c = static_cast<long double>((h.*rate)(prevPrev));
    return {(a + b) / 2, (b + c) / 2};
}

} // namespace

int NewestSampleColumn(const TSettingsFields& s, const TFrame& f) {
    return f.W - s.LevelWidth - 1;
}

// Steps x just as the drawing loop does, so the two must change together. With W 100, LevelWidth
// 10 and PixelWidth 3, x runs 89, 86 … 2, which is 30 samples if the history holds that many.
int BodySampleCount(const TSettingsFields& s, const TFrame& f) {
    int count = 0;
    int x = NewestSampleColumn(s, f);
    WalkBack(f.History, f.WindowStart, [&](int) {
        if (x <= 0) {
            return false;
        }
        ++count;
        x -= s.PixelWidth;
        return true;
    });
    return count;
}

void DrawGraphBody(const TStage& stage) {
    DrawGraphBodyColumns(stage, TColumns{});
}

void DrawGraphBodyColumns(const TStage& stage, TColumns columns) {
    TCanvas& canvas = stage.canvas;
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    const THistory& h = f.History;
    const int PW = s.PixelWidth;
    const int N = f.N;
    const int O = f.O;
    const Pen dlPen{canvas, f.Shaded, s.ColDL, stage.pal.PalDL, 0, columns};
    const Pen ulPen{canvas, f.Shaded, s.ColUL, stage.pal.PalUL, s.drawmode == 1 ? 0 : O, columns};
    const Pen combPen{canvas, f.Shaded, s.ColComb, stage.pal.PalComb, 0, columns};
    const bool combined = s.drawmode == 1 && s.bFilledGraph && s.bDL && s.bUL;

    int x = NewestSampleColumn(s, f);
    WalkBack(h, f.WindowStart, [&](int slot) {
        // x is the rightmost column of the sample and older samples lie further left, so once it
        // passes the left limit nothing more can fall inside the range.
        if (x <= 0 || x < columns.left) {
            return false;
        }
        // A sample sets its own columns x − PW + 1 … x and, as a line, column x − PW.
        if (static_cast<std::int64_t>(x) - PW > columns.right) {
            // A skipped sample still takes up its columns; without this step all older ones would
            // be drawn too far right.
            x -= PW;
            return true;
        }
        const int prev = h.Prev(slot);
        const int prevPrev = h.Prev(prev);
        const Ends dl = RatesOf(s.bAverage, slot, prev, prevPrev, &THistory::DL, h);
        const Ends ul = RatesOf(s.bAverage, slot, prev, prevPrev, &THistory::UL, h);
        // The newer end is at least 1 row high, so an idle sample still leaves a mark on the base
        // line. The older end has no such minimum.
        const int Dn = std::max(ScaledHeight(dl.newer, f.MaxDL, O), 1);
        const int Do = ScaledHeight(dl.older, f.MaxDL, O);
        const int Un = std::max(ScaledHeight(ul.newer, f.MaxUL, O), 1);
        const int Uo = ScaledHeight(ul.older, f.MaxUL, O);
        // Height change per column going left, truncated. Dn 10, Do 4 and PW 3 give −2, so the
        // columns get heights 10, 8 and 6, and the next sample starts at its own height.
        // PixelWidth must not be 0.
        const int sD = (Do - Dn) / PW;
        const int sU = (Uo - Un) / PW;

        if (s.bDL) {
            if (s.bFilledGraph) {
                dlPen.Line(x, O - 1, x, O - Dn);
                for (int m = 1; m < PW; ++m) {
                    dlPen.Line(x - m, O - 1, x - m, O - (Dn + sD * m));
                }
            } else {
                // Starts in the sample's own leftmost column, whereas the upload line starts one
                // column further left, at x − PW.
                dlPen.Line(x - PW + 1, O - Do, x, O - Dn);
            }
        }

        if (s.bUL) {
            int T = 0;
            int B = 0;
            int olderX = x - PW;
            int olderY = 0;
            // B is the base row and T the row of the newest value. For N 100, O 50 and Un 20, mode
            // 2 hangs the upload below the middle, from row 51 to 70, and mode 0 stands it on the
            // bottom, from 99 to 79. In mode 1 it stands on the same bottom as the download, from
            // 99 to 80, since O equals N there.
            switch (s.drawmode) {
            case 2:
                T = O + Un;
                B = O + 1;
                olderY = O + Uo;
                break;
            case 0:
                T = N - Un - 1;
                B = N - 1;
                olderY = N - Uo + 1;
                break;
            default:
                T = N - Un;
                B = N - 1;
                olderY = N - Uo + 1;
                break;
            }
            if (s.bFilledGraph) {
                ulPen.Line(x, B, x, T);
                for (int m = 1; m < PW; ++m) {
                    const int row = s.drawmode == 2 ? (N - O) + Un + sU * m : N - (Un + sU * m);
                    ulPen.Line(x - m, B, x - m, row);
                }
            } else {
                ulPen.Line(olderX, olderY, x, T);
            }
        }

        // Drawn last, over both directions, up to the lower of the two. With Dn 30 and Un 12 it
        // runs from row N − 1 to N − 12 and leaves the download colour visible above.
        if (combined) {
            const bool uploadLower = Un < Dn;
            const int L = uploadLower ? Un : Dn;
            // Heights are never below 1, so this keeps an idle direction from colouring the base
            // row as shared traffic.
            if (L >= 2) {
                combPen.Line(x, N - 1, x, N - L);
                for (int m = 1; m < PW; ++m) {
                    // The lower direction is chosen once, at the newest column, and its slope is
                    // followed through the whole segment.
                    const int top = uploadLower ? N - (Un + sU * m) : N - (Dn + sD * m);
                    combPen.Line(x - m, N - 1, x - m, top);
                }
            }
        }
        x -= PW;
        return true;
    });
}

} // namespace brennix
