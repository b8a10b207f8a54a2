#pragma once

#include "graph/Frame.h"
#include "graph/Primitives.h"

namespace brennix {

// The scrolling graph: one segment per direction for every sample in view, newest at the
// right, in the layout of the draw mode.
void DrawGraphBody(const TStage& stage);

// The part of the body that lies in the given columns, pixel for pixel as the whole body
// draws it there.
void DrawGraphBodyColumns(const TStage& stage, TColumns columns);

// The column of the newest sample's segment; each older sample lies PixelWidth further left.
int NewestSampleColumn(const TSettingsFields& s, const TFrame& f);

// How many samples the body draws.
int BodySampleCount(const TSettingsFields& s, const TFrame& f);

} // namespace brennix
