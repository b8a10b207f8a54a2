/*
 * Paints the newest download and upload rates as a meter in the LevelWidth columns that end at W.
 * Bars and ticks both take their heights from MeterHeights, so they agree within one frame, and
 * drawmode then decides from which row each height is measured. Shaded bars go through
 * FillShadedRows and the palettes, flat ones through the pen and brush.
 */
#include "graph/LevelMeter.h"

#include "graph/FrameValues.h"
#include "graph/Primitives.h"

namespace brennix {

// Each direction is scaled against its own maximum, so equal heights need not mean equal rates. A
// slot the ring does not hold gives rate 0.
TMeterHeights MeterHeights(const TFrame& f) {
    const THistory& h = f.History;
    const int SC = h.SpeedCounter;
    return {ScaledHeight(static_cast<long double>(h.DL(SC)), f.MaxDL, f.O),
            ScaledHeight(static_cast<long double>(h.UL(SC)), f.MaxUL, f.O)};
}

void DrawLevelMeterBars(const TStage& stage) {
    TCanvas& canvas = stage.canvas;
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    const TPalettes& pal = stage.pal;
    const int W = f.W;
    const int N = f.N;
    const int O = f.O;
    const int LW = s.LevelWidth;
    const auto [d, u] = MeterHeights(f);

    const auto penAndBrush = [&](TColor colour) {
        canvas.Pen.Color = colour;
        canvas.Brush.Color = colour;
        canvas.Brush.Style = TBrushStyle::Solid;
    };
    const auto flatBar = [&](int a, int b) { canvas.Rectangle(W, a, W - LW, b); };
    const auto shadedBar = [&](int a, int b, int offset, const TPalette& palette) {
        FillShadedRows(canvas, W - LW, a, W, b, offset, palette);
    };

    penAndBrush(s.ColComb);
    if (s.drawmode == 1) {
        // Both bars start from N: the shared part in the combined colour, the larger rate's excess
        // above it. With N = 100, d = 30 and u = 10, shading covers rows 91 to 98 combined and 71
        // to 90 download.
        if (d > u) {
            if (f.Shaded) {
                shadedBar(N - d + 1, N - u, 0, pal.PalDL);
                shadedBar(N - u + 1, N - 2, 0, pal.PalComb);
            } else {
                flatBar(N, N - u);
                penAndBrush(s.ColDLAvg);
                flatBar(N - u, N - d);
                penAndBrush(s.ColULAvg);
            }
        } else {
            if (f.Shaded) {
                shadedBar(N - d + 1, N - 2, 0, pal.PalComb);
                shadedBar(N - u + 1, N - d, 0, pal.PalUL);
            } else {
                flatBar(N, N - d);
                penAndBrush(s.ColULAvg);
                flatBar(N - d, N - u - 1);
                penAndBrush(s.ColDLAvg);
                canvas.MoveTo(W - LW, N - d);
                canvas.LineTo(W, N - d);
            }
        }
        return;
    }
    const bool hanging = s.drawmode == 2;
    if (f.Shaded) {
        shadedBar(O - d + 1, O - 1, 0, pal.PalDL);
        if (hanging) {
            // The upload palette is indexed from row O, hence the offset; with 0 these rows would
            // pick entries O places further on, or none at all.
            shadedBar(O + 1, O + u + 1, O, pal.PalUL);
        } else {
            shadedBar(N - u + 1, N - 2, O, pal.PalUL);
        }
    } else {
        penAndBrush(s.ColDLAvg);
        flatBar(O - d, O);
        penAndBrush(s.ColULAvg);
        if (hanging) {
            flatBar(O + 1, O + u);
        } else {
            flatBar(N - 1, N - u + 2);
        }
    }
}

void DrawLevelMeterTicks(const TStage& stage) {
    TCanvas& canvas = stage.canvas;
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    const int LW = s.LevelWidth;
    const auto [d, u] = MeterHeights(f);

    canvas.Pen.Color = s.ColDLAvg;
    const int dlRow = !s.bFilledGraph && s.drawmode == 1 ? f.O - d - 1 : f.O - d;
    canvas.MoveTo(f.W - LW, dlRow);
    canvas.LineTo(f.W, dlRow);

    canvas.Pen.Color = s.ColULAvg;
    // With N = 100 and u = 10 the tick lies on row 90 in mode 1, and on row 92 in the modes that
    // are neither 1 nor 2.
    const int ulRow = s.drawmode == 2 ? f.O + u : (s.drawmode == 1 ? f.N - u : f.N - u + 2);
    canvas.MoveTo(f.W - LW, ulRow);
    canvas.LineTo(f.W, ulRow);
}

} // namespace brennix
