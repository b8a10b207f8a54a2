#pragma once

#include "graph/Canvas.h"
#include "graph/Palettes.h"

#include <climits>
#include <string_view>

namespace brennix {

// The columns left … right (both included) that a line may set. Clipping a line to columns
// leaves exactly the pixels of the whole line that lie in them, so a picture can be redrawn
// a few columns at a time.
struct TColumns {
    int left = INT_MIN;
    int right = INT_MAX;
};

// Line of single pixels, both ends included; stops at the first pixel above the bitmap.
void PlotLine(TCanvas& canvas, int X1, int Y1, int X2, int Y2, TColor colour,
              TColumns columns = {});

// The same line with pixel (x, y) in palette[y − Offset]; rows without an entry (or with
// only the spare last entry) are skipped.
void PlotShadedLine(TCanvas& canvas, int X1, int Y1, int X2, int Y2, int Offset,
                    const TPalette& palette, TColumns columns = {});

// One shaded line from X1 to X2 for every row from max(Y1, 0) to min(Y2, height).
void FillShadedRows(TCanvas& canvas, int X1, int Y1, int X2, int Y2, int Offset,
                    const TPalette& palette);

// Chevron with its apex at (X, Y), pointing up or down.
void DrawTrendMark(TCanvas& canvas, int X, int Y, bool Up, TColor colour);

// Text at (X, Y) over an outline in shadowColour: ShadowMode 1 a two-pixel outline, 2 a
// one-pixel outline, 0 none.
void DrawShadowedText(TCanvas& canvas, TColor colour, int X, int Y, std::string_view text,
                      int ShadowMode, TColor shadowColour);

// Text turned a quarter turn counter-clockwise, covering the columns X … X + text height
// and the rows Y − text width … Y.
void DrawVerticalText(TCanvas& canvas, int X, int Y, std::string_view text);

} // namespace brennix
