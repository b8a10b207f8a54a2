#include "settings/Placement.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace brennix {

WindowBounds DefaultBounds(ScreenSize screen) {
    const int sw = screen.width;
    const int sh = screen.height;
    return {sw - sw / 12 - 32, sh - sh / 16 - 32, sw / 12, sh / 16};
}

WindowBounds ApplyPlacementRule(WindowBounds b, ScreenSize screen) {
    const int sw = screen.width;
    const int sh = screen.height;
    if (b.left < -4) {
        b.left = -4;
    }
    if (b.left > sw) {
        b.left = sw / 8;
    }
    if (b.top < -4) {
        b.top = -4;
    }
    if (b.top > sh) {
        b.top = sh / 8;
    }
    if (b.width < 20) {
        b.width = sw / 12;
    }
    if (b.width > sw + 4) {
        b.width = sw;
    }
    if (b.height < 20) {
        b.height = sh / 16;
    }
    if (b.height > sh + 4) {
        b.height = sh;
    }
    return b;
}

WindowBounds ApplyPlacementRule(WindowBounds b, const MonitorArea& monitor) {
    b.left -= monitor.left;
    b.top -= monitor.top;
    b = ApplyPlacementRule(b, ScreenSize{monitor.width, monitor.height});
    b.left += monitor.left;
    b.top += monitor.top;
    return b;
}

namespace {

// How far apart two spans are along one axis: 0 where they overlap or touch.
long long Gap(int start, int length, int otherStart, int otherLength) {
    const long long end = static_cast<long long>(start) + length;
    const long long otherEnd = static_cast<long long>(otherStart) + otherLength;
    return std::max({0LL, otherStart - end, start - otherEnd});
}

// How much two spans share along one axis.
long long Overlap(int start, int length, int otherStart, int otherLength) {
    const long long end = static_cast<long long>(start) + std::max(length, 0);
    const long long otherEnd = static_cast<long long>(otherStart) + std::max(otherLength, 0);
    return std::max(0LL, std::min(end, otherEnd) - std::max<long long>(start, otherStart));
}

} // namespace

MonitorArea MonitorHolding(const WindowBounds& b, std::span<const MonitorArea> monitors) {
    if (monitors.empty()) {
        return {};
    }
    const MonitorArea* best = &monitors.front();
    long long bestShare = -1;
    long long bestDistance = 0;
    for (const MonitorArea& m : monitors) {
        const long long share =
            Overlap(b.left, b.width, m.left, m.width) * Overlap(b.top, b.height, m.top, m.height);
        const long long dx = Gap(b.left, b.width, m.left, m.width);
        const long long dy = Gap(b.top, b.height, m.top, m.height);
        const long long distance = dx * dx + dy * dy;
        const bool better = bestShare < 0 || share > bestShare ||
                            (share == 0 && bestShare == 0 && distance < bestDistance);
        if (better) {
            best = &m;
            bestShare = share;
            bestDistance = distance;
        }
    }
    return *best;
}

WindowBounds PlaceOnMonitors(const WindowBounds& bounds, std::span<const MonitorArea> monitors) {
    if (monitors.empty()) {
        return bounds;
    }
    return ApplyPlacementRule(bounds, MonitorHolding(bounds, monitors));
}

namespace {

// The start of a span of `length` moved into [low, low + room): the far end first, then the
// near end, which wins when the span is longer than the room.
int KeepSpan(int start, int length, int low, int room) {
    return std::max(std::min(start, low + room - length), low);
}

} // namespace

WindowBounds KeepWithin(WindowBounds b, WindowBounds area) {
    b.left = KeepSpan(b.left, b.width, area.left, area.width);
    b.top = KeepSpan(b.top, b.height, area.top, area.height);
    return b;
}

WindowBounds OptionsPlaceOnFirstRun(int optionsWidth, int optionsHeight,
                                    const WindowBounds& monitor, ScreenSize screen) {
    return {screen.width - optionsWidth - monitor.width - 32,
            screen.height - optionsHeight - monitor.height - 32, optionsWidth, optionsHeight};
}

namespace {

bool Overlap(const WindowBounds& a, const WindowBounds& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Pixels between the monitor and a window put beside it.
constexpr int kClearance = 8;

} // namespace

WindowBounds PlaceClearOf(const WindowBounds& wanted, const WindowBounds& monitor,
                          const MonitorArea& screen) {
    if (!Overlap(wanted, monitor)) {
        return wanted;
    }
    const WindowBounds area{screen.left, screen.top, screen.width, screen.height};
    WindowBounds sides[] = {wanted, wanted, wanted, wanted};
    sides[0].left = monitor.left - wanted.width - kClearance;
    sides[1].left = monitor.left + monitor.width + kClearance;
    sides[2].top = monitor.top - wanted.height - kClearance;
    sides[3].top = monitor.top + monitor.height + kClearance;
    std::optional<WindowBounds> best;
    int bestMove = 0;
    for (const WindowBounds& side : sides) {
        const WindowBounds kept = KeepWithin(side, area);
        if (Overlap(kept, monitor)) {
            continue;
        }
        const int move = std::abs(kept.left - wanted.left) + std::abs(kept.top - wanted.top);
        if (!best || move < bestMove) {
            best = kept;
            bestMove = move;
        }
    }
    return best ? *best : wanted;
}

WindowBounds CentredOn(const WindowBounds& wanted, const MonitorArea& screen) {
    return {screen.left + (screen.width - wanted.width) / 2,
            screen.top + (screen.height - wanted.height) / 2, wanted.width, wanted.height};
}

} // namespace brennix
