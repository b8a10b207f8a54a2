#pragma once

#include "settings/SettingsFields.h"

namespace brennix {

// The colour functions behind the shaded graph and the darkened border lines. The top byte
// of a colour is ignored; colours are 0x00BBGGRR.
TColor Darker(TColor Color, int val, int max);
TColor Lighter(TColor color, int val, int max);
TColor Lighter(TColor col1, TColor col2, int val, int max);
TColor BlendColors(TColor col1, TColor col2, int val, int max);

} // namespace brennix
