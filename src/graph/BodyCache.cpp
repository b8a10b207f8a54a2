/*
 * Draws the background, value band and graph body, reusing the previous picture when the frame is
 * that picture plus one new sample. Draw first tries Scroll, which shifts the kept image, redraws
 * its two edges and copies the result to the canvas; if that is refused, the layers are drawn in
 * full and Remember copies them back. The key, palettes, sample copy, newest slot and sample count
 * describe the kept image and must change together with it, or a later scroll would start from a
 * wrong picture.
 */
#include "graph/BodyCache.h"

#include "graph/GraphBody.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace brennix {
namespace {

void SetBackdropPens(TCanvas& canvas, TColor colour) {
    canvas.Pen.Style = TPenStyle::Solid;
    canvas.Pen.Color = colour;
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Brush.Color = colour;
}

// The background and the value band in the columns left … right.
void FillBackdropColumns(TCanvas& canvas, const TSettingsFields& s, const TFrame& f, bool band,
                         int left, int right) {
    canvas.FillRect(left, 0, right + 1, f.H, s.ColBG);
    if (band) {
        canvas.FillRect(left, f.N, right + 1, f.H, s.ColSeparate);
    }
}

bool SamePalettes(const TPalettes& a, const TPalettes& b) {
    return a.PalDL == b.PalDL && a.PalUL == b.PalUL && a.PalComb == b.PalComb;
}

std::size_t Bytes(int pixels) {
    return static_cast<std::size_t>(pixels) * sizeof(TPixel);
}

} // namespace

// Any setting or frame value that alters these layers has to be copied here, otherwise a change to
// it would go unnoticed and the old picture would be scrolled. The sample pointer only identifies
// the ring; its contents are compared in Scroll.
TBodyKey BodyKeyOf(const TSettingsFields& s, const TFrame& f, const TIfObj* source, bool band) {
    TBodyKey key;
    key.source = source;
    key.samples = f.History.Samples;
    key.size = f.History.Size;
    key.HistoryWidth = f.History.HistoryWidth;
    key.W = f.W;
    key.H = f.H;
    key.N = f.N;
    key.O = f.O;
    key.Shaded = f.Shaded;
    key.MaxDL = f.MaxDL;
    key.MaxUL = f.MaxUL;
    key.band = band;
    key.ColBG = s.ColBG;
    key.ColSeparate = s.ColSeparate;
    key.ColDL = s.ColDL;
    key.ColUL = s.ColUL;
    key.ColComb = s.ColComb;
    key.PixelWidth = s.PixelWidth;
    key.LevelWidth = s.LevelWidth;
    key.drawmode = s.drawmode;
    key.bDL = s.bDL;
    key.bUL = s.bUL;
    key.bFilledGraph = s.bFilledGraph;
    key.bAverage = s.bAverage;
    return key;
}

// Walks back from the newest sample, k steps at a time, until a sample or one of its two older
// neighbours lies in the written slot. In a ring of 8 slots where Prev leads from 0 to 7, with
// written 3 and both counts 8, k = 6 is slot 5, whose second neighbour is slot 3, so 6 is
// returned.
int FirstRedrawnSample(const THistory& h, int count, int previousCount, int written) {
    const int kept = std::min(count, previousCount + 1);
    int slot = h.SpeedCounter;
    for (int k = 1; k < kept; ++k) {
        slot = h.Prev(slot);
        const int prev = h.Prev(slot);
        if (slot == written || prev == written || h.Prev(prev) == written) {
            return k;
        }
    }
    return std::max(kept, 0);
}

void TBodyCache::Draw(const TStage& stage, const TIfObj* source, bool band, bool body,
                      bool backdropDrawn) {
    TCanvas& canvas = stage.canvas;
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    scrolled_ = false;
    // The sizes must match because rows of f.W pixels and the full image height are copied between
    // canvas and kept image without clipping.
    const bool keep = body && !backdropDrawn && s.PixelWidth >= 1 && f.W > 0 && f.H > 0 &&
                      canvas.Width() == f.W && canvas.Height() == f.H;
    const TBodyKey key = BodyKeyOf(s, f, source, band);
    if (keep && Scroll(stage, key)) {
        // The same pen and brush that the backdrop steps below would have set last.
        SetBackdropPens(canvas, band ? s.ColSeparate : s.ColBG);
        scrolled_ = true;
        return;
    }
    if (!backdropDrawn) {
        SetBackdropPens(canvas, s.ColBG);
        canvas.Rectangle(0, 0, f.W, f.H);
    }
    if (band) {
        SetBackdropPens(canvas, s.ColSeparate);
        canvas.Rectangle(0, f.N, f.W, f.H);
    }
    if (body) {
        DrawGraphBody(stage);
    }
    if (keep) {
        Remember(stage, key);
    } else {
        // This frame was not copied, so the kept picture no longer stands for the previous frame.
        valid_ = false;
    }
}

bool TBodyCache::Scroll(const TStage& stage, const TBodyKey& key) {
    const TSettingsFields& s = stage.s;
    const TFrame& f = stage.f;
    const THistory& h = f.History;
    const int written = h.SpeedCounter;
    // The ring must have advanced by exactly one slot. The range check on written protects the
    // indexing below, and equal keys guarantee that the sample copy has the ring's size.
    if (!valid_ || !(key == key_) || !SamePalettes(stage.pal, palettes_) || written < 0 ||
        written >= h.Size || h.Prev(written) != newest_) {
        return false;
    }
    const auto now = h.Samples;
    const auto before = samples_.begin();
    // All slots but the written one must be unchanged, since the ring is updated in place and an
    // edited older sample would already be in the picture.
    if (!std::equal(before, before + written, now) ||
        !std::equal(before + written + 1, samples_.end(), now + written + 1)) {
        return false;
    }
    const int count = BodySampleCount(s, f);
    const int first = FirstRedrawnSample(h, count, count_, written);
    // With first at 1 or less, the left redraw would reach the right one and no column would be
    // left to move.
    if (first < 2) {
        return false;
    }

    const int W = f.W;
    const int PW = s.PixelWidth;
    TCanvas& canvas = stage.canvas;
    // Redrawn: from the column of the sample before the newest (the newest's line reaches
    // into it) to the right edge, and at the left edge up to the first sample the moved
    // picture lacks, with the line the sample before it draws into its column.
    const int newest = NewestSampleColumn(s, f);
    // For newest = 100, PW = 2 and first = 40, fresh is 98, left is 20 and kept is 21: columns 23
    // to 99 move to 21 to 97, then 98 to the right edge and 0 to 20 are redrawn.
    const int fresh = std::max(newest - PW, 0);
    const int left = newest - first * PW;
    const int kept = std::max(left + 1, 0);
    // The kept columns of each row are moved and copied out while the row is at hand.
    if (kept < fresh) {
        for (int y = 0; y < f.H; ++y) {
            TPixel* row = image_.Row(y) + kept;
            // Source and destination overlap within the row, hence memmove; the canvas is separate
            // memory, so memcpy will do there.
            std::memmove(row, row + PW, Bytes(fresh - kept));
            std::memcpy(&canvas.PixelRef(kept, y), row, Bytes(fresh - kept));
        }
    }
    // The edges are drawn into the kept image and then copied, so it stays complete for the next
    // scroll.
    const TStage cached{canvas_, s, f, stage.pal};
    RedrawColumns(cached, key.band, fresh, W - 1);
    CopyColumns(canvas, fresh, W - 1);
    if (left >= 0) {
        RedrawColumns(cached, key.band, 0, left);
        CopyColumns(canvas, 0, left);
    }
    // The other slots were just found equal, so updating this one brings the whole copy up to
    // date.
    samples_[static_cast<std::size_t>(written)] = now[written];
    newest_ = written;
    count_ = count;
    return true;
}

void TBodyCache::RedrawColumns(const TStage& cached, bool band, int left, int right) {
    FillBackdropColumns(canvas_, cached.s, cached.f, band, left, right);
    DrawGraphBodyColumns(cached, {left, right});
}

void TBodyCache::CopyColumns(TCanvas& canvas, int left, int right) const {
    for (int y = 0; y < image_.Height(); ++y) {
        std::memcpy(&canvas.PixelRef(left, y), image_.Row(y) + left, Bytes(right - left + 1));
    }
}

void TBodyCache::Remember(const TStage& stage, const TBodyKey& key) {
    const TFrame& f = stage.f;
    image_.Resize(f.W, f.H);
    // Attached after the resize, because the canvas stores the image's pixel pointer and
    // dimensions rather than asking for them at each use.
    canvas_.SetImage(&image_);
    for (int y = 0; y < f.H; ++y) {
        std::memcpy(image_.Row(y), &stage.canvas.PixelRef(0, y), Bytes(f.W));
    }
    key_ = key;
    palettes_.PalDL = stage.pal.PalDL;
    palettes_.PalUL = stage.pal.PalUL;
    palettes_.PalComb = stage.pal.PalComb;
    samples_.assign(f.History.Samples, f.History.Samples + f.History.Size);
    newest_ = f.History.SpeedCounter;
    count_ = BodySampleCount(stage.s, f);
    valid_ = true;
}

} // namespace brennix
