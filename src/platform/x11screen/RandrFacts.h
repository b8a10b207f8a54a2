#pragma once
// What an X server's RandR extension tells about one X screen, read once and handed to the pure
// functions that lay the screen out the way Qt's xcb platform does.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brennix {

// The RandR requests the server answers: below 1.2 none that matter, 1.2 to 1.4 outputs and
// CRTCs, from 1.5 also monitors.
enum class RandrLevel { None, Outputs, Monitors };

inline constexpr std::uint16_t kRandrRotate0 = 1;
inline constexpr std::uint16_t kRandrRotate90 = 2;
inline constexpr std::uint16_t kRandrRotate180 = 4;
inline constexpr std::uint16_t kRandrRotate270 = 8;

struct RandrCrtc {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool hasMode = true;
    std::uint16_t rotation = kRandrRotate0;
};

struct RandrOutput {
    std::uint32_t id = 0;
    std::string name;
    bool connected = true;
    // Driven by a CRTC; its geometry when the server told it.
    bool enabled = true;
    std::optional<RandrCrtc> crtc;
    int widthMm = 0;
    int heightMm = 0;
};

struct RandrMonitor {
    std::string name;
    bool primary = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int widthMm = 0;
    int heightMm = 0;
    std::vector<std::uint32_t> outputs;
};

struct RandrFacts {
    RandrLevel level = RandrLevel::None;
    int rootWidth = 0;
    int rootHeight = 0;
    int rootWidthMm = 0;
    int rootHeightMm = 0;
    // The name of a screen the server describes no further: the display without its screen
    // part, a dot and the screen number (":1.0").
    std::string fallbackName;
    // The primary output (0: none); empty when the server did not answer.
    std::optional<std::uint32_t> primaryOutput;
    // Monitors level: the active monitors in the server's order; empty when none or no answer.
    std::vector<RandrMonitor> monitors;
    // The outputs in the screen resources' order, or (monitors level) those the monitors name
    // that the server described.
    std::vector<RandrOutput> outputs;
};

} // namespace brennix
