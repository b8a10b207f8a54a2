/*
 * Draws the scale maxima and the newest rates onto the graph's canvas. ValueRatesOf supplies the
 * rates; FitValueLabels asks MakeValueLabels for ever shorter texts and measures them until a pair
 * fits, and DrawValueLabels then builds the winning pair again and places it according to the
 * display mode. The maxima go first, with their own font size, and share the scratch string with
 * the later layout. Font, brush and pen live in the canvas and carry over from one step to the
 * next, so the order of the settings matters.
 */
#include "graph/ValueLabels.h"

#include "graph/Primitives.h"
#include "traffic/FormatBytes.h"

#include <algorithm>

namespace brennix {

// The mean is an integer division that rounds down: 5 and 8 give 6. Without a source or a sample
// the result has valid false, which makes MakeValueLabels write nothing.
TValueRates ValueRatesOf(const THistory& h, bool source, bool bAverage) {
    if (!source || !h.HasSamples()) {
        return {};
    }
    const int SC = h.SpeedCounter;
    if (!bAverage) {
        return {true, h.DL(SC), h.UL(SC)};
    }
    const int prev = h.Prev(SC);
    return {true, (h.DL(SC) + h.DL(prev)) / 2, (h.UL(SC) + h.UL(prev)) / 2};
}

void MakeValueLabels(int Level, const TValueRates& rates, std::string& DLText,
                     std::string& ULText) {
    // Returning before the clear leaves the old contents in place, so callers that reuse strings
    // must empty them first.
    if (!rates.valid || Level < 0 || Level > 6) {
        return;
    }
    const auto d = static_cast<double>(rates.d);
    const auto u = static_cast<double>(rates.u);
    DLText.clear();
    ULText.clear();
    switch (Level) {
    case 0:
        DLText.append("DL: ").append(FormatBytes(d)).append("/s ");
        ULText.append("UL: ").append(FormatBytes(u)).append("/s ");
        break;
    case 1:
        DLText.append("DL: ").append(FormatBytes(d));
        ULText.append("UL: ").append(FormatBytes(u));
        break;
    case 2:
        DLText.append(FormatBytes(d));
        ULText.append(FormatBytes(u));
        break;
    case 3:
    case 4:
        DLText.append(FormatBytesNumber(d));
        ULText.append(FormatBytesNumber(u));
        break;
    default:
        DLText.append(FormatBytesRounded(d));
        ULText.append(FormatBytesRounded(u));
        break;
    }
}

TLabelFit FitValueLabels(ITextMeasurer& measurer, const TFitRequest& request,
                         const TValueRates& rates, std::string& scratchDL, std::string& scratchUL) {
    // The 12 pixels match the gap DrawValueLabels leaves in the band, 6 on either side of the
    // middle.
    const int margin = request.bSeparate ? 12 : 0;
    // In this mode the two texts stand one above the other, so half of each width is charged: 60
    // and 50 need W of at least 55, not 110.
    const bool halved = request.drawmode == 0 && !request.bSeparate;
    scratchDL.clear();
    scratchUL.clear();
    int size = request.startSize;
    int i = 0;
    int level = 0;
    TTextSize dl;
    TTextSize ul;
    // The body runs at least once, so dl and ul are measured before the return. With startSize 8
    // and nothing fitting, levels 0 to 6 are tried at 8, then size drops to 7 and the loop ends
    // with level 6.
    do {
        level = i % 7;
        MakeValueLabels(level, rates, scratchDL, scratchUL);
        ++i;
        dl = measurer.Measure(scratchDL, size);
        ul = measurer.Measure(scratchUL, size);
        if (halved) {
            dl.cx /= 2;
            ul.cx /= 2;
        }
        if (i % 7 == 0) {
            --size;
        }
        // The height test is lenient by 4 pixels: H = 10 still accepts a text 14 high.
        if (request.W >= dl.cx + ul.cx + margin && request.H >= dl.cy - 4) {
            break;
        }
    } while (size > 7);
    return {level, size, (dl.cy + ul.cy) / 2};
}

namespace {

// The maximum label text: "100k max", shortened while it does not fit the given length.
void MaxText(std::string& text, long double max, bool withSuffix, bool numberOnly) {
    text.clear();
    if (numberOnly) {
        text.append(FormatBytesNumber(static_cast<double>(max)));
        return;
    }
    text.append(FormatBytesShort(static_cast<double>(max)));
    if (withSuffix) {
        text.append(" max");
    }
}

// Shortens the text for a vertical strip of the given length; returns its final size.
TTextSize FitVertical(TCanvas& canvas, std::string& text, long double max, int limit) {
    TTextSize size = canvas.TextExtent(text);
    // The text runs along the strip, so its width is held against the strip's length. The full
    // form must leave 4 pixels free, the form without " max" need only fit, and the bare number is
    // taken without a further test. With limit 50, a text 48 wide is already shortened.
    if (limit - 4 < size.cx) {
        MaxText(text, max, false, false);
        size = canvas.TextExtent(text);
        if (limit < size.cx) {
            MaxText(text, max, false, true);
            size = canvas.TextExtent(text);
        }
    }
    return size;
}

void Strip(TCanvas& canvas, TColor colour, int x2, int y1, int y2) {
    canvas.Brush.Color = colour;
    canvas.Brush.Style = TBrushStyle::Solid;
    // Pen and brush share the colour, so the rectangle shows no outline.
    canvas.Pen.Style = TPenStyle::Solid;
    canvas.Pen.Color = colour;
    canvas.Rectangle(0, y1, x2, y2);
}

void VerticalFilled(TCanvas& canvas, TColor colour, int x, int y, std::string_view text) {
    canvas.Brush.Color = colour;
    canvas.Brush.Style = TBrushStyle::Solid;
    // Cell filling is on for this one text only; afterwards the clear brush is back, as the
    // transparent texts drawn later expect.
    canvas.FillTextCells = true;
    DrawVerticalText(canvas, x, y, text);
    canvas.FillTextCells = false;
    canvas.Brush.Style = TBrushStyle::Clear;
}

void DrawMaximumLabels(const TStage& stage, std::string& text) {
    TCanvas& canvas = stage.canvas;
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    const int N = f.N;
    const int O = f.O;

    MaxText(text, f.MaxDL, true, false);
    if (s.bSeparate) {
        // On a common scale one maximum has the whole height N; otherwise the download part has
        // only O.
        const int limit = s.bScaleEqually ? N : O;
        const TTextSize size = FitVertical(canvas, text, f.MaxDL, limit);
        const int bottom = s.bScaleEqually ? N - 1 : (s.drawmode == 1 ? O - 1 : O);
        Strip(canvas, s.ColSeparate, size.cy, 1, bottom);
        VerticalFilled(canvas, s.ColSeparate, -2, size.cx + 3, text);
    } else {
        canvas.TextOut(1, 1, text);
    }

    // One maximum serves both directions here, so a second label would only repeat it.
    if (s.drawmode == 1 || s.bScaleEqually) {
        return;
    }
    MaxText(text, f.MaxUL, true, false);
    TTextSize size = canvas.TextExtent(text);
    if (s.bSeparate) {
        Strip(canvas, s.ColSeparate, size.cy, O + 1, N - 1);
        size = FitVertical(canvas, text, f.MaxUL, O);
        // Mode 2 anchors the text near the bottom edge; the others start it below O, offset by its
        // own length.
        VerticalFilled(canvas, s.ColSeparate, -2, s.drawmode == 2 ? N - 3 : O + size.cx + 3, text);
    } else {
        canvas.TextOut(1, s.drawmode == 2 ? N - size.cy - 1 : O + 1, text);
    }
}

} // namespace

void DrawValueLabels(const TStage& stage, ITextMeasurer& measurer, const TValueRates& rates,
                     TLabelTexts& texts) {
    TCanvas& canvas = stage.canvas;
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    const int W = f.W;
    const int N = f.N;
    const int O = f.O;

    canvas.Pen.Color = s.ColGrid;
    canvas.Font.Color = s.ColFont;
    canvas.Font.Size = std::min(s.FontSize - 2, 8);
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.FillTextCells = false;

    if (N > 24 && s.iFontState == 1) {
        DrawMaximumLabels(stage, texts.Scratch);
    }

    // The maxima used a smaller font, so size and weight are set anew before fitting.
    canvas.Font.Size = f.LabelFontSize;
    canvas.Font.Bold = s.bBold;
    canvas.FillTextCells = false;
    const TLabelFit fit = FitValueLabels(
        measurer, {W, f.H, s.drawmode, s.bSeparate, f.LabelFontSize}, rates, texts.DL, texts.UL);
    // A measurer working on this same canvas leaves the font at the last size it tried, so the
    // chosen size has to be set explicitly before measuring and drawing.
    canvas.Font.Size = fit.LabelFontSize;
    texts.DL.clear();
    texts.UL.clear();
    MakeValueLabels(fit.LabelLevel, rates, texts.DL, texts.UL);

    const TColor cD = s.bValuesInColor ? s.ColDLAvg : s.ColFont;
    const TColor cU = s.bValuesInColor ? s.ColULAvg : s.ColFont;
    const auto draw = [&](TColor colour, int x, int y, const std::string& text) {
        DrawShadowedText(canvas, colour, x, y, text, s.ShadowMode, s.ColShadow);
    };
    const TTextSize dl = canvas.TextExtent(texts.DL);
    const TTextSize ul = canvas.TextExtent(texts.UL);
    if (s.bSeparate) {
        // The joined text is measured only to place the pair. With W = 200 and a pair 80 wide, DL
        // starts at 54 and UL at 106.
        texts.Scratch.assign(texts.DL).append(" ").append(texts.UL);
        const TTextSize pair = canvas.TextExtent(texts.Scratch);
        draw(cD, W / 2 - pair.cx / 2 - 6, f.H - pair.cy, texts.DL);
        draw(cU, W / 2 + 6, f.H - pair.cy, texts.UL);
    } else if (s.drawmode == 1) {
        // DL ends 2 pixels left of the middle and UL begins 2 pixels right of it, both just above
        // N.
        draw(cD, W / 2 - dl.cx - 2, N - dl.cy - 1, texts.DL);
        draw(cU, W / 2 + 2, N - ul.cy - 1, texts.UL);
    } else {
        texts.Scratch.assign(texts.DL).append(" ");
        const int hD = canvas.TextExtent(texts.Scratch).cy;
        texts.Scratch.assign(texts.UL).append(" ");
        const int hU = canvas.TextExtent(texts.Scratch).cy;
        // DL sits on top of the line O; UL hangs below it in mode 2 and otherwise stands on N.
        draw(cD, 1, O - hD, texts.DL);
        draw(cU, 1, s.drawmode == 2 ? O : N - hU, texts.UL);
    }
}

} // namespace brennix
