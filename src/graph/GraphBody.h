#pragma once

#include "graph/Frame.h"

namespace brennix {

// The scrolling graph: one segment per direction for every sample in view, newest at the
// right, in the layout of the draw mode.
void DrawGraphBody(const TStage& stage);

} // namespace brennix
