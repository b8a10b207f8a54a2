/*
 * Builds the row colours for shaded drawing, sizing the three palettes together and then filling
 * each through Darker.
 */
#include "graph/Palettes.h"

#include "graph/Shading.h"

namespace brennix {

void MakeShadedPalette(TPalette& palette, TColor base, int Count, int iFancyState,
                       bool mirroredUpload) {
    // Any other state leaves the palette as it was, so entries added by a resize stay 0.
    if (iFancyState != 1 && iFancyState != 2) {
        return;
    }
    // State 1 is reversed only for the mirrored palette, state 2 only for the others.
    const bool reversed = (iFancyState == 1) == mirroredUpload;
    const int size = static_cast<int>(palette.size());
    for (int i = 0; i < Count; ++i) {
        const int entry = reversed ? Count - 1 - i : i;
        if (entry >= 0 && entry < size) {
            // For a channel of 200 and Count 4, i = 0 … 3 gives 100, 68, 36 and 4.
            palette[static_cast<std::size_t>(entry)] = Darker(base, i, Count);
        }
    }
}

void MakeShadedPalettes(TPalettes& palettes, const TSettingsFields& s, int Count) {
    // A negative Count is taken as 0, which still leaves the one spare entry.
    const auto length = static_cast<std::size_t>(Count < 0 ? 0 : Count) + 1;
    palettes.PalComb.resize(length, 0);
    palettes.PalDL.resize(length, 0);
    palettes.PalUL.resize(length, 0);
    const auto mirrored = [&](TColor base) { return base == s.ColUL && s.drawmode == 2; };
    MakeShadedPalette(palettes.PalComb, s.ColComb, Count, s.iFancyState, mirrored(s.ColComb));
    MakeShadedPalette(palettes.PalDL, s.ColDL, Count, s.iFancyState, mirrored(s.ColDL));
    MakeShadedPalette(palettes.PalUL, s.ColUL, Count, s.iFancyState, mirrored(s.ColUL));
}

} // namespace brennix
