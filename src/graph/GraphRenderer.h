#pragma once

#include "graph/BodyCache.h"
#include "graph/Canvas.h"
#include "graph/Frame.h"
#include "graph/Palettes.h"
#include "graph/ValueLabels.h"
#include "settings/SettingsFields.h"
#include "traffic/IfObj.h"

#include <string>

namespace brennix {

// What the graph rendering owns and keeps between frames. The monitor window derives from
// it, so these read as its own fields.
struct TGraphState : TPalettes {
    long double MaxDL = 0;
    long double MaxUL = 0;
    long double MaxAll = 0;
    // Flipped by every frame that is not refused; the tray is redrawn when it is true.
    bool TrayToggle = true;
    // The palettes are being rebuilt; frames are refused meanwhile.
    bool updating = false;
    // The tray's tip text of the last tray update.
    std::string TrayTip;
};

// The monitor window's side of a frame.
struct TFrameInput {
    const TIfObj* CurrentIfObj = nullptr;
    int SpeedCounter = 0;
    bool HistoryWrapped = false;
    int HistoryWidth = 0;
    int ScreenHeight = 0;
    bool Visible = true;
};

enum class TFrameEnd {
    Refused,  // palettes were being rebuilt; nothing happened
    NoSource, // no adapter to draw: background only, nothing to copy
    Hidden,   // window not visible: maxima and tray only
    Complete, // a full picture is in the bitmap, to be copied to the window
};

struct TFrameResult {
    TFrameEnd end = TFrameEnd::Refused;
    bool trayUpdated = false;
};

// Draws complete frames of the monitor picture into a canvas and the tray miniature into
// its own picture. Holds the per-frame scratch so that steady-state frames allocate nothing.
class TGraphRenderer {
public:
    TFrameResult DrawGraph(const TSettingsFields& s, TGraphState& g, const TFrameInput& in,
                           TCanvas& canvas, TPixelImage& tray);

    // Sizes and fills the palettes for the canvas's height and the value band.
    void MakeShadedPalettes(const TSettingsFields& s, TGraphState& g, const TFrameInput& in,
                            TCanvas& canvas);

    // The values of the last frame, for tests and diagnostics.
    const TFrame& LastFrame() const { return frame_; }

    // The last frame moved the previous picture instead of drawing the graph in full.
    bool LastFrameScrolled() const { return body_.Scrolled(); }

    // The next frame draws the graph in full.
    void InvalidateCache() { body_.Invalidate(); }

private:
    void DrawStartupMessage(const TSettingsFields& s, TCanvas& canvas);
    // Everything drawn over the graph body.
    void DrawStages(const TSettingsFields& s, TGraphState& g, TCanvas& canvas);
    bool InGraphArea() const;
    bool BodyDrawn() const;

    TFrame frame_;
    TLabelTexts texts_;
    TBodyCache body_;
};

} // namespace brennix
