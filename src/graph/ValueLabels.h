#pragma once

#include "graph/FontFace.h"
#include "graph/Frame.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brennix {

// The newest rates the value texts show; absent before the first sample.
struct TValueRates {
    bool valid = false;
    std::uint64_t d = 0;
    std::uint64_t u = 0;
};
// The newest rates, or with bAverage the mean of the newest two.
TValueRates ValueRatesOf(const THistory& h, bool source, bool bAverage);

// The two texts of a verbosity level 0 (most verbose) … 6; unchanged for no rates or a
// level outside 0 … 6. Reuses the strings' storage.
void MakeValueLabels(int Level, const TValueRates& rates, std::string& DLText, std::string& ULText);

// Measures a text at a font size with the font's other properties fixed.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    virtual TTextSize Measure(std::string_view text, int fontSize) = 0;
};

struct TLabelFit {
    int LabelLevel = 0;
    int LabelFontSize = 0;
    int LabelHeight = 0;
};

struct TFitRequest {
    int W = 0;
    int H = 0;
    int drawmode = 1;
    bool bSeparate = false;
    int startSize = 8;
};

// The most verbose level and the largest size from startSize down that fit the bitmap;
// each size is tried with all seven levels, down to size 7 at the latest. The scratch
// strings keep their storage between calls.
TLabelFit FitValueLabels(ITextMeasurer& measurer, const TFitRequest& request,
                         const TValueRates& rates, std::string& scratchDL, std::string& scratchUL);

// Measures with a canvas's current font name and style.
class TCanvasMeasurer : public ITextMeasurer {
public:
    explicit TCanvasMeasurer(TCanvas& canvas) : canvas_(canvas) {}
    TTextSize Measure(std::string_view text, int fontSize) override {
        canvas_.Font.Size = fontSize;
        return canvas_.TextExtent(text);
    }

private:
    TCanvas& canvas_;
};

// Reusable text storage of the label stage, so drawing allocates nothing in steady state.
struct TLabelTexts {
    std::string DL;
    std::string UL;
    std::string Scratch;
};

// Scale maxima and the newest rates, in the band or inside the graph.
void DrawValueLabels(const TStage& stage, ITextMeasurer& measurer, const TValueRates& rates,
                     TLabelTexts& texts);

} // namespace brennix
