#include "graph/AverageLines.h"

#include "graph/FrameValues.h"
#include "graph/Primitives.h"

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

} // namespace

int DownloadAverageEndRow(const TFrame& f) {
    const auto newest = static_cast<long double>(static_cast<std::uint64_t>(f.O) *
                                                 f.History.DL(f.History.SpeedCounter));
    return f.O - ScaledHeight(newest, f.MaxDL, 1);
}

void DrawDownloadAverage(const TStage& stage) {
    TCanvas& canvas = stage.canvas;
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    const THistory& h = f.History;
    const int PW = s.PixelWidth;
    const int A = s.avg_value;
    const int LW = s.LevelWidth;
    const int SC = h.SpeedCounter;

    canvas.Pen.Color = s.ColDLAvg;
    int d = h.HistoryWrapped ? PW * (f.W + SC % A) : SC * PW;
    int j = StartSlot(f, A);
    canvas.MoveTo(f.W - d - LW, f.O);
    while (d > PW) {
        const float v = Smoothed(h, &THistory::DL, j, A);
        canvas.LineTo(f.W - d - LW,
                      f.O - ScaledHeight(static_cast<long double>(f.O) * v, f.MaxDL, 1));
        j += A;
        if (j >= h.HistoryWidth) {
            j = 0;
        }
        d -= PW * A;
    }
    canvas.LineTo(f.W - LW, DownloadAverageEndRow(f));
}

void DrawUploadAverage(const TStage& stage) {
    TCanvas& canvas = stage.canvas;
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    const THistory& h = f.History;
    const int PW = s.PixelWidth;
    const int A = s.avg_value;
    const int LW = s.LevelWidth;
    const int SC = h.SpeedCounter;
    const bool hanging = s.drawmode == 2;

    canvas.Pen.Color = s.ColULAvg;
    int d = h.HistoryWrapped ? PW * (f.W + SC % A) - 1 : SC * PW;
    int j = StartSlot(f, A);
    canvas.MoveTo(f.W - d - LW, hanging ? f.O + 1 : f.N);
    while (d > PW) {
        const float v = Smoothed(h, &THistory::UL, j, A);
        const int t = ScaledHeight(static_cast<long double>(f.O) * v, f.MaxUL, 1);
        canvas.LineTo(f.W - d - LW, hanging ? f.O + t + 1 : f.N - t);
        j += A;
        if (j >= h.HistoryWidth) {
            j = 0;
        }
        d -= PW * A;
    }
    const auto newest = static_cast<long double>(static_cast<std::uint64_t>(f.O) * h.UL(SC));
    const int t = ScaledHeight(newest, f.MaxUL, 1);
    const int lastRow = hanging ? f.O + t : (s.drawmode == 1 ? f.N - t : f.N - t + 2);
    canvas.LineTo(f.W - LW, lastRow);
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
