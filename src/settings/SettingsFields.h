#pragma once

#include <cstdint>
#include <string>

namespace brennix {

// A colour as the settings hold it: 0x00BBGGRR, red in the lowest byte.
using TColor = std::uint32_t;

// Every user setting of the monitor, as plain fields with their defaults. The monitor
// window derives from this, so the fields read as its own members everywhere.
struct TSettingsFields {
    TColor ColDL = 0x008000;
    TColor ColUL = 0x000080;
    TColor ColDLAvg = 0x00FF00;
    TColor ColULAvg = 0x0000FF;
    TColor ColBG = 0x303030;
    TColor ColBorder = 0xC0C0C0;
    TColor ColGrid = 0xC0C0C0;
    TColor ColFont = 0xFFFFFF;
    TColor ColComb = 0x00FFFF;
    TColor ColShadow = 0x000000;
    TColor ColSeparate = 0x000000;
    bool bDL = true;
    bool bDLAvg = true;
    bool bUL = true;
    bool bULAvg = true;
    bool bBold = false;
    bool bBG = true;
    bool bValuesInColor = true;
    bool bShadow = true;
    bool bClickThrough = false;
    bool bOnTop = true;
    bool bHideOnMouseOver = false;
    bool bHideCaption = true;
    bool bHideBorder = true;
    bool bShowInaltTab = true;
    bool bShowInTaskbar = false;
    bool bFilledGraph = true;
    bool bAverage = false;
    bool bScaleEqually = true;
    bool bSeparate = true;
    bool bGridunits = false;
    std::int32_t iBorderLines = 0;
    std::int32_t iFancyState = 0;
    std::int32_t iFontState = 1;
    std::int32_t avg_value = 3;
    std::int32_t tpCount = 30;
    std::int32_t gridunit = 2;
    std::int32_t AdapterItemIndex = 0;
    std::int32_t drawmode = 1;
    std::int32_t ShadowMode = 1;
    std::int32_t LevelWidth = 0;
    std::int32_t PixelWidth = 1;
    std::int32_t FontSize = 12;
    std::string FontName = "Tahoma";
    std::string LinkedWindow;
    // The interface name of the adapter at AdapterItemIndex; empty for all adapters. The
    // position alone would pick another adapter once the list changes.
    std::string AdapterName;

    bool operator==(const TSettingsFields&) const = default;
};

} // namespace brennix
