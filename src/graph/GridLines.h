#pragma once

#include "graph/Frame.h"

namespace brennix {

// Dotted lines at whole multiples of the grid unit, at least 12 rows apart, each labelled
// with its rate when the labels are fully on.
void DrawGridLines(const TStage& stage);

// Lines along the top and bottom of the graph and between the twin sections.
void DrawBorderLines(const TStage& stage);

// The vertical line between the body and the level meter.
void DrawMeterSeparator(const TStage& stage);

} // namespace brennix
