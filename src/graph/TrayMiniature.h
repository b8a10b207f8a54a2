#pragma once

#include "graph/Frame.h"
#include "graph/PixelImage.h"

#include <string>

namespace brennix {

inline constexpr int kTraySize = 32;

// The last (up to) 32 samples as one-pixel columns on black, newest in column 31, both
// directions on the common scale MaxAll, their overlap in the combined colour. tray must be
// a 32 × 32 image.
void DrawTrayMiniature(TPixelImage& tray, const TSettingsFields& s, const TFrame& f);

// The icon's tip: the title line and the newest raw rates. Reuses the string's storage.
void MakeTrayTip(std::string& tip, const THistory& h);

} // namespace brennix
