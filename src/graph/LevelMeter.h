#pragma once

#include "graph/Frame.h"

namespace brennix {

// Heights of the newest sample in the meter: neither averaged nor raised to one pixel.
struct TMeterHeights {
    int d = 0;
    int u = 0;
};
TMeterHeights MeterHeights(const TFrame& f);

// Bars in the rightmost LevelWidth columns, flat or shaded, by draw mode.
void DrawLevelMeterBars(const TStage& stage);

// One tick line per direction at the newest height; without filled bars they are the meter.
void DrawLevelMeterTicks(const TStage& stage);

} // namespace brennix
