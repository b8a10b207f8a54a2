/*
 * Draws a small history picture for the tray and composes the text that goes with it. Both read
 * the same history ring, the picture one column per sample, the text only the newest sample.
 */
#include "graph/TrayMiniature.h"

#include "graph/ColorConvert.h"
#include "graph/FrameValues.h"
#include "settings/ApplicationTitle.h"
#include "traffic/FormatBytes.h"

#include <algorithm>

namespace brennix {
namespace {

void Column(TPixelImage& tray, int x, int height, TColor colour) {
    const TPixel pixel = ToPixel(colour);
    // Rows 32 − height … 31; row 32 lies below the picture.
    for (int y = std::max(kTraySize - height, 0); y < kTraySize; ++y) {
        tray.Row(y)[x] = pixel;
    }
}

} // namespace

void DrawTrayMiniature(TPixelImage& tray, const TSettingsFields& s, const TFrame& f) {
    if (tray.Width() != kTraySize || tray.Height() != kTraySize) {
        return;
    }
    tray.Fill(ToPixel(0));
    const THistory& h = f.History;
    int m = 1;
    // Moves left by PixelWidth per sample to limit how far back the picture goes. With W = 200,
    // LevelWidth = 20 and PixelWidth = 10 it runs from 179 to 9, giving 18 columns; the rest stay
    // black.
    int position = f.W - s.LevelWidth - 1;
    WalkBack(h, f.WindowStart, [&](int slot) {
        if (position <= 0 || m > kTraySize) {
            return false;
        }
        const int x = kTraySize - m;
        const auto dl = static_cast<long double>(h.DL(slot));
        const auto ul = static_cast<long double>(h.UL(slot));
        Column(tray, x, ScaledHeight(dl, f.MaxAll, kTraySize), s.ColDLAvg);
        Column(tray, x, ScaledHeight(ul, f.MaxAll, kTraySize), s.ColULAvg);
        // Painted last, over both. Heights 20 and 8 leave rows 12 to 23 in the larger rate's
        // colour and 24 to 31 combined.
        Column(tray, x, ScaledHeight(std::min(dl, ul), f.MaxAll, kTraySize), s.ColComb);
        position -= s.PixelWidth;
        ++m;
        return true;
    });
}

// Replaces whatever tip held; before a sample exists both rates read as 0.
void MakeTrayTip(std::string& tip, const THistory& h) {
    const int SC = h.SpeedCounter;
    tip.assign("- ").append(kApplicationTitle).append(" -\r\nDL: ");
    tip.append(FormatBytes(static_cast<double>(h.DL(SC))));
    tip.append("/s\r\nUL: ");
    tip.append(FormatBytes(static_cast<double>(h.UL(SC))));
    tip.append("/s");
}

} // namespace brennix
