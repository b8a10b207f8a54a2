#pragma once

#include "settings/SettingsFields.h"

namespace brennix {

// The colour functions behind the shaded graph and the darkened border lines. The top byte
// of a colour is ignored; colours are 0x00BBGGRR. val runs over 0 … max; a max of 0 changes
// nothing (Darker halves as for val 0, Lighter keeps the colour, a blend gives col1).
TColor Darker(TColor Color, int val, int max);
TColor Lighter(TColor color, int val, int max);
TColor Lighter(TColor col1, TColor col2, int val, int max);
TColor BlendColors(TColor col1, TColor col2, int val, int max);

} // namespace brennix
