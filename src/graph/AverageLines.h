#pragma once

#include "graph/Frame.h"

namespace brennix {

// Polyline of smoothed values over avg_value samples each, from the baseline at the left
// to the newest sample's height just right of the body.
void DrawDownloadAverage(const TStage& stage);
void DrawUploadAverage(const TStage& stage);

// Chevron at the right end of the download average line: up unless the newest download
// rate fell.
void DrawDownloadTrend(const TStage& stage);

// Slot j's rate folded with the next A nonzero rates, halving each time, in single
// precision: one vertex of an average line.
float AverageVertex(const THistory& h, bool upload, int j, int A);

// Row of the download average line's last point, where the trend mark sits.
int DownloadAverageEndRow(const TFrame& f);

} // namespace brennix
