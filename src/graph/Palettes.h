#pragma once

#include "settings/SettingsFields.h"

#include <vector>

namespace brennix {

// One colour per row of a section, entry k for row Offset + k. The last entry is a spare
// that the plotters never draw.
using TPalette = std::vector<TColor>;

struct TPalettes {
    TPalette PalDL;
    TPalette PalUL;
    TPalette PalComb;
};

// Fills entries 0 … Count − 1 with the gradient from half brightness to black, forward or
// reversed as the shading state asks. mirroredUpload: the palette is the upload palette of
// the "twin graph 2" mode, whose section hangs downward.
void MakeShadedPalette(TPalette& palette, TColor base, int Count, int iFancyState,
                       bool mirroredUpload);

// Sizes all three palettes to Count + 1 (keeping old entries) and fills them.
void MakeShadedPalettes(TPalettes& palettes, const TSettingsFields& s, int Count);

} // namespace brennix
