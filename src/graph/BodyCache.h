#pragma once

#include "graph/Frame.h"
#include "graph/Palettes.h"
#include "graph/PixelImage.h"
#include "traffic/IfObj.h"

#include <vector>

namespace brennix {

// Everything the background, the value band and the graph body of a frame depend on apart
// from the samples themselves.
struct TBodyKey {
    const TIfObj* source = nullptr;
    const TIfSpeed* samples = nullptr;
    int size = 0;
    int HistoryWidth = 0;
    int W = 0;
    int H = 0;
    int N = 0;
    int O = 0;
    bool Shaded = false;
    long double MaxDL = 0;
    long double MaxUL = 0;
    bool band = false;
    TColor ColBG = 0;
    TColor ColSeparate = 0;
    TColor ColDL = 0;
    TColor ColUL = 0;
    TColor ColComb = 0;
    int PixelWidth = 0;
    int LevelWidth = 0;
    int drawmode = 0;
    bool bDL = false;
    bool bUL = false;
    bool bFilledGraph = false;
    bool bAverage = false;

    bool operator==(const TBodyKey&) const = default;
};

TBodyKey BodyKeyOf(const TSettingsFields& s, const TFrame& f, const TIfObj* source, bool band);

// The first sample (0 is the newest) that a picture moved on by one sample lacks: the
// samples after the newest are those the previous picture drew, up to its `previousCount`,
// unless they read the slot `written` (their own, or one or two older as neighbours), which
// held another sample when they were drawn.
int FirstRedrawnSample(const THistory& h, int count, int previousCount, int written);

// The picture of the layers under everything that changes on its own each frame: the
// background, the value band and the graph body. When a frame differs from the previous one
// only by one more sample, the picture moves left by a sample's width and only the newest
// sample (and at the left edge what entered or left the view) is drawn; otherwise the layers
// are drawn in full. Either way the result is the same to the pixel. Holds one picture of the
// window's size and a copy of the history ring.
class TBodyCache {
public:
    // Draws the layers into the stage's canvas. band: the value band is drawn; body: the
    // graph body is drawn; backdropDrawn: the background is in the canvas already, under a
    // start-up message, and such a frame is not kept.
    void Draw(const TStage& stage, const TIfObj* source, bool band, bool body, bool backdropDrawn);

    // The next frame is drawn in full.
    void Invalidate() { valid_ = false; }

    // The last frame came from the moved picture.
    bool Scrolled() const { return scrolled_; }

private:
    bool Scroll(const TStage& stage, const TBodyKey& key);
    void Remember(const TStage& stage, const TBodyKey& key);
    // The background, band and body in the columns left … right of the kept picture.
    void RedrawColumns(const TStage& cached, bool band, int left, int right);
    // Columns left … right of the kept picture into the canvas.
    void CopyColumns(TCanvas& canvas, int left, int right) const;

    TPixelImage image_;
    TCanvas canvas_;
    TBodyKey key_;
    TPalettes palettes_;
    std::vector<TIfSpeed> samples_;
    int newest_ = 0;
    int count_ = 0;
    bool valid_ = false;
    bool scrolled_ = false;
};

} // namespace brennix
