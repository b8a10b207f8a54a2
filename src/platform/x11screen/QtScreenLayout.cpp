/*
 * Turns the facts read from RandR into the list of screens as Qt would order and measure them.
 * QtNativeScreens picks the monitor or the output path by the RandR level and falls back to one
 * screen for the whole root window when that yields none. Both paths take position and size from a
 * CRTC through TakeCrtc where they can and let Finish fill what is still empty. The list returned
 * has at least one screen, and its first is marked primary.
 */
#include "platform/x11screen/QtScreenLayout.h"

#include <algorithm>

namespace brennix {

namespace {

struct SizeMm {
    double width = 0;
    double height = 0;
    // One missing dimension makes the whole size count as missing, so a half-known size is
    // replaced as a pair.
    bool Empty() const { return width <= 0 || height <= 0; }
};

bool EmptyArea(const NativeScreen& s) {
    return s.width <= 0 || s.height <= 0;
}

// The pointer goes into the facts and is valid only as long as their outputs stay unchanged; null
// means no output has this id.
const RandrOutput* FindOutput(const RandrFacts& facts, std::uint32_t id) {
    const auto it = std::find_if(facts.outputs.begin(), facts.outputs.end(),
                                 [id](const RandrOutput& o) { return o.id == id; });
    return it != facts.outputs.end() ? &*it : nullptr;
}

// Qt derives a missing physical size from the X screen's own density.
SizeMm FromRootDensity(const RandrFacts& facts, int width, int height) {
    if (facts.rootWidth <= 0 || facts.rootHeight <= 0) {
        return {};
    }
    // A CRTC 1920 pixels wide on a root window of 3840 pixels and 1000 mm gets 500 mm.
    return {static_cast<double>(width) * facts.rootWidthMm / facts.rootWidth,
            static_cast<double>(height) * facts.rootHeightMm / facts.rootHeight};
}

// A CRTC's geometry as Qt takes it over: the output's millimetres turned with the CRTC; a
// rotation with reflection bits leaves the size it had.
void TakeCrtc(const RandrFacts& facts, const RandrCrtc& crtc, const RandrOutput& output,
              NativeScreen& screen, SizeMm& size) {
    switch (crtc.rotation) {
    case kRandrRotate0:
    case kRandrRotate180:
        size = {static_cast<double>(output.widthMm), static_cast<double>(output.heightMm)};
        break;
    case kRandrRotate90:
    case kRandrRotate270:
        // A quarter turn swaps the sides: 600 by 340 mm becomes 340 by 600.
        size = {static_cast<double>(output.heightMm), static_cast<double>(output.widthMm)};
        break;
    default:
        break;
    }
    // Comes after the rotation so that it also catches a kept size that was empty.
    if (size.Empty()) {
        size = FromRootDensity(facts, crtc.width, crtc.height);
    }
    screen.x = crtc.x;
    screen.y = crtc.y;
    screen.width = crtc.width;
    screen.height = crtc.height;
}

// The last resort, run once geometry and size have been tried: an empty area becomes the whole
// root window, and an empty size the root's millimetres. The two are judged apart, so a screen can
// keep its own area and take only the root's size.
void Finish(const RandrFacts& facts, NativeScreen& screen, SizeMm size) {
    if (EmptyArea(screen)) {
        screen.x = 0;
        screen.y = 0;
        screen.width = facts.rootWidth;
        screen.height = facts.rootHeight;
    }
    if (size.Empty()) {
        size = {static_cast<double>(facts.rootWidthMm), static_cast<double>(facts.rootHeightMm)};
    }
    screen.widthMm = size.width;
    screen.heightMm = size.height;
}

NativeScreen FallbackScreen(const RandrFacts& facts) {
    NativeScreen screen;
    screen.name = facts.fallbackName;
    screen.primary = true;
    Finish(facts, screen, {});
    return screen;
}

NativeScreen FromMonitor(const RandrFacts& facts, const RandrMonitor& monitor) {
    std::vector<const RandrOutput*> enabled;
    for (const std::uint32_t id : monitor.outputs) {
        const RandrOutput* output = FindOutput(facts, id);
        // Outputs that are unknown, disconnected or disabled do not count, so a monitor with two
        // outputs of which one is off can still match a single CRTC below.
        if (output != nullptr && output->connected && output->enabled) {
            enabled.push_back(output);
        }
    }
    NativeScreen screen;
    screen.name = monitor.name.empty() ? facts.fallbackName : monitor.name;
    SizeMm size{static_cast<double>(monitor.widthMm), static_cast<double>(monitor.heightMm)};
    bool single = false;
    // A monitor that is exactly one CRTC takes the CRTC's geometry and its output's size.
    if (enabled.size() == 1 && enabled.front()->crtc.has_value()) {
        const RandrCrtc& crtc = *enabled.front()->crtc;
        single = crtc.x == monitor.x && crtc.y == monitor.y && crtc.width == monitor.width &&
                 crtc.height == monitor.height;
        // TakeCrtc starts from the monitor's millimetres and keeps them for a rotation it does not
        // know. A matching CRTC without a mode takes neither this branch nor the next, which
        // leaves the area to Finish.
        if (single && crtc.hasMode) {
            TakeCrtc(facts, crtc, *enabled.front(), screen, size);
        }
    }
    if (!single) {
        screen.x = monitor.x;
        screen.y = monitor.y;
        screen.width = monitor.width;
        screen.height = monitor.height;
    }
    Finish(facts, screen, size);
    // Either the monitor's own flag or holding the primary output makes it primary, so several
    // monitors can qualify at once.
    const bool holdsPrimaryOutput =
        facts.primaryOutput.has_value() &&
        std::any_of(enabled.begin(), enabled.end(),
                    [&facts](const RandrOutput* o) { return o->id == *facts.primaryOutput; });
    screen.primary = monitor.primary || holdsPrimaryOutput;
    return screen;
}

std::vector<NativeScreen> FromMonitors(const RandrFacts& facts) {
    // Each primary goes to the front as it is met, so the last one leads and is the primary.
    std::vector<NativeScreen> screens;
    for (const RandrMonitor& monitor : facts.monitors) {
        NativeScreen screen = FromMonitor(facts, monitor);
        if (screen.primary) {
            // The former leader gives up its mark before the new one goes in front. For A, B and C
            // with A and C primary the list grows from A, B to C, A, B, and only C stays marked.
            if (!screens.empty()) {
                screens.front().primary = false;
            }
            screens.insert(screens.begin(), std::move(screen));
        } else {
            screens.push_back(std::move(screen));
        }
    }
    return screens;
}

std::vector<NativeScreen> FromOutputs(const RandrFacts& facts) {
    std::vector<NativeScreen> screens;
    // Qt lists no output when the server does not say which one is primary.
    if (!facts.primaryOutput.has_value()) {
        return screens;
    }
    // Stays 0 when the primary output is first or is not among the usable ones, and then the first
    // usable output leads.
    std::size_t primary = 0;
    for (const RandrOutput& output : facts.outputs) {
        if (!output.connected || !output.enabled) {
            continue;
        }
        NativeScreen screen;
        screen.name = output.name;
        SizeMm size;
        if (output.crtc.has_value()) {
            TakeCrtc(facts, *output.crtc, output, screen, size);
        }
        Finish(facts, screen, size);
        if (output.id == *facts.primaryOutput && !screens.empty()) {
            primary = screens.size();
        }
        screens.push_back(std::move(screen));
    }
    if (!screens.empty()) {
        // Moves the primary to the front and keeps the order of the others: with index 2, a, b, c
        // becomes c, a, b. The range ends one past the primary, so the list must not be empty.
        std::rotate(screens.begin(), screens.begin() + static_cast<std::ptrdiff_t>(primary),
                    screens.begin() + static_cast<std::ptrdiff_t>(primary) + 1);
        screens.front().primary = true;
    }
    return screens;
}

} // namespace

std::string QtFallbackScreenName(std::string_view displayName, int screenNumber) {
    const std::size_t dot = displayName.rfind('.');
    // Replaces the screen part of the display name: ":0.1" with screen 0 gives ":0.0". Without a
    // dot the whole name is kept, so ":1" gives ":1.0".
    return std::string(displayName.substr(0, dot)) + '.' + std::to_string(screenNumber);
}

std::vector<NativeScreen> QtNativeScreens(const RandrFacts& facts) {
    std::vector<NativeScreen> screens;
    if (facts.level == RandrLevel::Monitors) {
        screens = FromMonitors(facts);
    } else if (facts.level == RandrLevel::Outputs) {
        screens = FromOutputs(facts);
    }
    if (screens.empty()) {
        return {FallbackScreen(facts)};
    }
    // Needed for monitors of which none is primary; the first one then takes the role.
    screens.front().primary = true;
    return screens;
}

} // namespace brennix
