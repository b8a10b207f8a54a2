#include "graph/AverageLines.h"

#include "graph/FrameValues.h"
#include "graph/Primitives.h"

#include <algorithm>
#include <cstdint>

namespace brennix {
namespace {

// Samples j … j + A folded into one value; zero samples are skipped, not averaged in.
float Smoothed(const THistory& h, std::uint64_t (THistory::*rate)(int) const, int j, int A) {
    auto v = static_cast<float>((h.*rate)(j));
    for (int k = j + 1; k <= j + A; ++k) {
        const std::uint64_t sample = (h.*rate)(k);
        if (sample != 0) {
            v = (static_cast<float>(sample) + v) / 2;
        }
    }
    return v;
}

} // namespace

float AverageVertex(const THistory& h, bool upload, int j, int A) {
    return Smoothed(h, upload ? &THistory::UL : &THistory::DL, j, A);
}

namespace {

int StartSlot(const TFrame& f, int A) {
    return f.History.HistoryWrapped ? f.WindowStart - (f.History.SpeedCounter % A) : 0;
}

// Slot of vertex i: from j0 the slot advances by A per vertex and restarts at 0 whenever it
// reaches the end of the ring.
int SlotOfVertex(int j0, int i, int A, int HistoryWidth) {
    const std::int64_t untilRestart =
        j0 >= HistoryWidth ? 1 : std::max<std::int64_t>((HistoryWidth - j0 + A - 1) / A, 1);
    if (i < untilRestart) {
        return j0 + i * A;
    }
    const std::int64_t lap = std::max<std::int64_t>((HistoryWidth + A - 1) / A, 1);
    return static_cast<int>((i - untilRestart) % lap) * A;
}

// One average line: from the baseline below the first vertex through a vertex every
// PW × A columns (d columns left of the body's right end, while d > PW) to `lastRow` at
// the right end. rowOf turns a vertex's folded rate into its row.
template <typename RowOf>
void DrawAverageLine(const TStage& stage, std::uint64_t (THistory::*rate)(int) const, int d,
                     int baseRow, RowOf&& rowOf, int lastRow) {
    TCanvas& canvas = stage.canvas;
    const TFrame& f = stage.f;
    const THistory& h = f.History;
    const int PW = stage.s.PixelWidth;
    const int A = stage.s.avg_value;
    const int LW = stage.s.LevelWidth;
    const int step = PW * A;
    int j = StartSlot(f, A);

    // A segment ending left of the picture draws nothing, so the walk starts at the last
    // vertex before the first one inside; every pixel of the picture stays the same.
    const int vertices = d > PW ? (d - PW - 1) / step + 1 : 0;
    const int outside = d + LW - f.W; // columns the first vertex lies left of the picture
    const int firstInside = outside <= 0 ? 0 : std::min((outside + step - 1) / step, vertices);
    if (firstInside == 0) {
        canvas.MoveTo(f.W - d - LW, baseRow);
    } else {
        const int i = firstInside - 1;
        j = SlotOfVertex(j, i, A, h.HistoryWidth);
        d -= i * step;
        canvas.MoveTo(f.W - d - LW, rowOf(Smoothed(h, rate, j, A)));
        j += A;
        if (j >= h.HistoryWidth) {
            j = 0;
        }
        d -= step;
    }
    while (d > PW) {
        canvas.LineTo(f.W - d - LW, rowOf(Smoothed(h, rate, j, A)));
        j += A;
        if (j >= h.HistoryWidth) {
            j = 0;
        }
        d -= step;
    }
    canvas.LineTo(f.W - LW, lastRow);
}

} // namespace

int DownloadAverageEndRow(const TFrame& f) {
    const auto newest = static_cast<long double>(static_cast<std::uint64_t>(f.O) *
                                                 f.History.DL(f.History.SpeedCounter));
    return f.O - ScaledHeight(newest, f.MaxDL, 1);
}

void DrawDownloadAverage(const TStage& stage) {
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    const THistory& h = f.History;
    const int PW = s.PixelWidth;
    const int SC = h.SpeedCounter;

    stage.canvas.Pen.Color = s.ColDLAvg;
    const int d = h.HistoryWrapped ? PW * (f.W + SC % s.avg_value) : SC * PW;
    const auto rowOf = [&](float v) {
        return f.O - ScaledHeight(static_cast<long double>(f.O) * v, f.MaxDL, 1);
    };
    DrawAverageLine(stage, &THistory::DL, d, f.O, rowOf, DownloadAverageEndRow(f));
}

void DrawUploadAverage(const TStage& stage) {
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    const THistory& h = f.History;
    const int PW = s.PixelWidth;
    const int SC = h.SpeedCounter;
    const bool hanging = s.drawmode == 2;

    stage.canvas.Pen.Color = s.ColULAvg;
    const int d = h.HistoryWrapped ? PW * (f.W + SC % s.avg_value) - 1 : SC * PW;
    const auto rowOf = [&](float v) {
        const int t = ScaledHeight(static_cast<long double>(f.O) * v, f.MaxUL, 1);
        return hanging ? f.O + t + 1 : f.N - t;
    };
    const auto newest = static_cast<long double>(static_cast<std::uint64_t>(f.O) * h.UL(SC));
    const int t = ScaledHeight(newest, f.MaxUL, 1);
    const int lastRow = hanging ? f.O + t : (s.drawmode == 1 ? f.N - t : f.N - t + 2);
    DrawAverageLine(stage, &THistory::UL, d, hanging ? f.O + 1 : f.N, rowOf, lastRow);
}

void DrawDownloadTrend(const TStage& stage) {
    const TFrame& f = stage.f;
    const THistory& h = f.History;
    const int SC = h.SpeedCounter;
    const bool up = !(h.DL(SC) < h.DL(h.Prev(SC)));
    const int x = f.W - stage.s.LevelWidth - 3;
    const int R = DownloadAverageEndRow(f);
    DrawTrendMark(stage.canvas, x, R - 1, up, stage.s.ColShadow);
    DrawTrendMark(stage.canvas, x, R + 1, up, stage.s.ColShadow);
    DrawTrendMark(stage.canvas, x, R, up, stage.s.ColDLAvg);
}

} // namespace brennix
