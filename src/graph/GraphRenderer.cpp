/*
 * Runs a frame from start to finish: background, maxima, tray, layout, graph body, then the stages
 * drawn over it. The order matters, because each step fills fields of the shared frame_ that later
 * steps read, and the canvas carries pen, brush and font state from one stage to the next. A frame
 * may end early, without an adapter or with a hidden window, and then keeps the layout values of
 * an earlier frame. Palette building measures the labels the same way, so that its heights match
 * the graph's.
 */
#include "graph/GraphRenderer.h"

#include "graph/AverageLines.h"
#include "graph/FrameValues.h"
#include "graph/GridLines.h"
#include "graph/LevelMeter.h"
#include "graph/Primitives.h"
#include "graph/TrayMiniature.h"

#include <string_view>

namespace brennix {
namespace {

constexpr std::string_view kStartupMessage = "...Brennix starting...";

} // namespace

// Centres the message, then frames the whole canvas. It leaves the brush clear and the font not
// bold for whatever is drawn next.
void TGraphRenderer::DrawStartupMessage(const TSettingsFields& s, TCanvas& canvas) {
    const int W = canvas.Width();
    const int H = canvas.Height();
    const TTextSize size = canvas.TextExtent(kStartupMessage);
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Brush.Color = s.ColBG;
    canvas.Pen.Style = TPenStyle::Solid;
    // Every copy fills its cell, so the text's own copy hides the outline inside its cell.
    canvas.FillTextCells = true;
    DrawShadowedText(canvas, s.ColFont, W / 2 - size.cx / 2, H / 2 - size.cy / 2, kStartupMessage,
                     s.ShadowMode, s.ColShadow);
    canvas.FillTextCells = false;
    // With a solid brush the rectangle would paint over the message just drawn; a clear one leaves
    // only the outline.
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Pen.Color = s.ColFont;
    canvas.Rectangle(0, 0, W, H);
    canvas.Font.Bold = false;
}

TFrameResult TGraphRenderer::DrawGraph(const TSettingsFields& s, TGraphState& g,
                                       const TFrameInput& in, TCanvas& canvas, TPixelImage& tray) {
    TFrameResult result;
    // Tested before the toggle flips, so refused frames do not disturb the alternation of tray
    // updates.
    if (g.updating) {
        return result;
    }
    // The toggle starts out true, so the first accepted frame turns it off and the second is the
    // first that can update the tray. From then on every other accepted frame can.
    g.TrayToggle = !g.TrayToggle;

    TFrame& f = frame_;
    f.W = canvas.Width();
    f.H = canvas.Height();
    f.Shaded = IsShaded(s.iFancyState, f.W, f.H, in.HistoryWidth, in.ScreenHeight);

    canvas.Pen.Style = TPenStyle::Solid;
    // Rectangle outlines with the pen, so the pen needs the background colour too, or the fill
    // would show a border.
    canvas.Pen.Color = s.ColBG;
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Brush.Color = s.ColBG;
    const bool startup = in.SpeedCounter == 0 && !in.HistoryWrapped;
    // A frame that reaches the graph leaves the background to the body cache, which may
    // not need to fill it at all.
    const bool backdropNow = startup || in.CurrentIfObj == nullptr || !in.Visible;
    if (backdropNow) {
        canvas.Rectangle(0, 0, f.W, f.H);
    }
    canvas.FillTextCells = false;

    // A startup frame does not end here: with an adapter and a visible window it goes on through
    // layout and drawing.
    if (startup) {
        DrawStartupMessage(s, canvas);
    }

    if (in.CurrentIfObj == nullptr) {
        result.end = TFrameEnd::NoSource;
        return result;
    }
    f.History = THistory::Of(in.CurrentIfObj, in.SpeedCounter, in.HistoryWrapped, in.HistoryWidth);
    f.WindowStart = WindowStart(f.W, in.SpeedCounter, in.HistoryWrapped, in.HistoryWidth);

    const TMaxima maxima = FindMaxima(f.History, f.WindowStart, s.drawmode, s.bScaleEqually);
    // The maxima go both to the frame, for the stages, and to the state that outlives it.
    g.MaxDL = f.MaxDL = maxima.MaxDL;
    g.MaxUL = f.MaxUL = maxima.MaxUL;
    g.MaxAll = f.MaxAll = maxima.MaxAll;

    // Comes before the visibility test so that the tray keeps updating while the window is hidden.
    // The layout fields of f still hold the previous frame's values here.
    if (g.TrayToggle && in.SpeedCounter > 0) {
        DrawTrayMiniature(tray, s, f);
        MakeTrayTip(g.TrayTip, f.History);
        result.trayUpdated = true;
    }

    if (!in.Visible) {
        result.end = TFrameEnd::Hidden;
        return result;
    }

    // Layout. The fit measures with the font name of the previous frame; the name is
    // switched only afterwards.
    TCanvasMeasurer measurer(canvas);
    const TValueRates rates = ValueRatesOf(f.History, true, s.bAverage);
    const TLabelFit fit = FitValueLabels(measurer, {f.W, f.H, s.drawmode, s.bSeparate, s.FontSize},
                                         rates, texts_.DL, texts_.UL);
    canvas.Font.Size = fit.LabelFontSize;
    f.LabelLevel = fit.LabelLevel;
    f.LabelFontSize = fit.LabelFontSize;
    f.LabelHeight = fit.LabelHeight;
    // Each value needs the one before it: LabelHeight gives N, and N gives O. For H 100 and a
    // separate band of 15 rows, N is 86 and O is 43, or 86 in mode 1.
    f.N = GraphHeightOf(f.H, f.LabelHeight, s.bSeparate, s.iFontState);
    f.O = SectionHeightOf(f.N, s.drawmode);
    canvas.Font.Name = s.FontName;

    const bool band = s.bSeparate && in.SpeedCounter > 0;
    const TStage stage{canvas, s, f, g};
    // BodyDrawn reads N, LabelHeight and the history from frame_, so it can be asked only after
    // the layout is done.
    body_.Draw(stage, in.CurrentIfObj, band, BodyDrawn(), backdropNow);
    DrawStages(s, g, canvas);

    // The label stage may have left the font bold, and the canvas keeps its state between frames.
    canvas.Font.Bold = false;
    result.end = TFrameEnd::Complete;
    return result;
}

// With N = H − LabelHeight + 1 the second test holds by one row, so what counts is that the window
// is at least as tall as the labels. With N equal to H, it also needs a LabelHeight above 0.
bool TGraphRenderer::InGraphArea() const {
    const TFrame& f = frame_;
    return f.H >= f.LabelHeight && f.H < f.N + f.LabelHeight;
}

bool TGraphRenderer::BodyDrawn() const {
    return InGraphArea() && frame_.History.HasSamples();
}

// Later stages paint over earlier ones, so the order of the calls decides what stays visible. Each
// stage may change the pen, brush or font, hence the resets in between.
void TGraphRenderer::DrawStages(const TSettingsFields& s, TGraphState& g, TCanvas& canvas) {
    const TFrame& f = frame_;
    const TStage stage{canvas, s, f, g};
    const int SC = f.History.SpeedCounter;
    const bool wrapped = f.History.HistoryWrapped;
    const bool area = InGraphArea();
    // True also for a wrapped history whose counter stands at 0. The ticks, grid, border lines and
    // labels test SC > 0 instead and are left out of such a frame.
    const bool samples = SC > 0 || wrapped;
    // Until the history wraps, the averages wait for more than avg_value samples.
    const bool averages = area && (SC > s.avg_value || wrapped);

    if (averages && s.bDLAvg) {
        DrawDownloadAverage(stage);
        DrawDownloadTrend(stage);
    }
    if (averages && s.bULAvg) {
        DrawUploadAverage(stage);
    }
    if (area && samples && s.bFilledGraph) {
        DrawLevelMeterBars(stage);
    }
    canvas.Font.Bold = false;
    canvas.Pen.Style = TPenStyle::Solid;
    if (area && SC > 0) {
        DrawLevelMeterTicks(stage);
    }
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Pen.Style = TPenStyle::Solid;
    if (area && s.bGridunits && f.N > 15 && SC > 0) {
        DrawGridLines(stage);
    }
    canvas.Pen.Style = TPenStyle::Solid;
    const bool borders = s.iBorderLines == 1 || s.iBorderLines == 2;
    if (area && SC > 0 && borders) {
        DrawBorderLines(stage);
    }
    if (area && s.LevelWidth > 0 && samples && borders) {
        DrawMeterSeparator(stage);
    }
    canvas.Font.Bold = s.bBold;
    canvas.Font.Size = 8;
    if (s.iFontState > 0 && SC > 0) {
        TCanvasMeasurer measurer(canvas);
        // The rates are derived as in the layout step, and texts_ is the same object the fit was
        // given, so the labels belong to the sizes chosen there.
        DrawValueLabels(stage, measurer, ValueRatesOf(f.History, true, s.bAverage), texts_);
    }
}

// Works out the height of one graph section, then builds the palettes for it. The updating flag
// makes DrawGraph refuse frames meanwhile, so every way out has to clear it.
void TGraphRenderer::MakeShadedPalettes(const TSettingsFields& s, TGraphState& g,
                                        const TFrameInput& in, TCanvas& canvas) {
    g.updating = true;
    int h = canvas.Height();
    int labelHeight = 0;
    if (s.bSeparate && s.iFontState > 0) {
        canvas.Font.Size = s.FontSize;
        TCanvasMeasurer measurer(canvas);
        const THistory history =
            THistory::Of(in.CurrentIfObj, in.SpeedCounter, in.HistoryWrapped, in.HistoryWidth);
        // Unlike DrawGraph, this can run without an adapter, so the rates are told whether there
        // is one.
        const TLabelFit fit = FitValueLabels(
            measurer, {canvas.Width(), canvas.Height(), s.drawmode, s.bSeparate, s.FontSize},
            ValueRatesOf(history, in.CurrentIfObj != nullptr, s.bAverage), texts_.DL, texts_.UL);
        canvas.Font.Size = fit.LabelFontSize;
        labelHeight = fit.LabelHeight;
        h = h - labelHeight + 1;
    }
    // Here h would be 0 or less, so the palettes stay as they are. Without a band labelHeight is 0
    // and this never applies.
    if (canvas.Height() < labelHeight) {
        g.updating = false;
        return;
    }
    // Must agree with SectionHeightOf: a canvas of 100 rows with a 15-row band gives 86, then 43
    // for each of the two graphs.
    if (s.drawmode != 1) {
        h /= 2;
    }
    // Qualified because the member function of the same name hides the free one.
    brennix::MakeShadedPalettes(g, s, h);
    g.updating = false;
}

} // namespace brennix
