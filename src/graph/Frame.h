#pragma once

#include "graph/Canvas.h"
#include "graph/History.h"
#include "graph/Palettes.h"
#include "settings/SettingsFields.h"

namespace brennix {

// The values one frame computes once and every stage reads.
struct TFrame {
    int W = 0; // bitmap width
    int H = 0; // bitmap height
    int N = 0; // GraphHeight
    int O = 0; // SectionHeight
    int LabelLevel = 0;
    int LabelFontSize = 0;
    int LabelHeight = 0;
    bool Shaded = false;
    int WindowStart = 0;
    long double MaxDL = 0.001L;
    long double MaxUL = 0.001L;
    long double MaxAll = 0.001L;
    THistory History;
};

// What a stage draws with.
struct TStage {
    TCanvas& canvas;
    const TSettingsFields& s;
    const TFrame& f;
    const TPalettes& pal;
};

} // namespace brennix
