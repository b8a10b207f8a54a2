#include "app/WaylandMonitorWindow.h"

#ifdef BRENNIX_WAYLAND_OVERLAY

#include "graph/KeyedShape.h"
#include "graph/OverlayPixels.h"
#include "monitor/TForm1.h"
#include "window/KeysymKeys.h"
#include "window/PopupPlace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace brennix {

using namespace brennix::wayland;

namespace {

// Two left presses this close in place count as a double click when they are close in time.
constexpr int kDoubleClickDistance = 4;
// The compositor tells its clients no double-click time: the usual desktops' default.
constexpr std::chrono::milliseconds kDoubleClickInterval{400};

} // namespace

TWaylandMonitorWindow::TWaylandMonitorWindow(IEventLoop& loop, TToolkitOnDemand& toolkit,
                                             std::unique_ptr<TWaylandOverlay> overlay,
                                             INativeWindows* others)
    : loop_(loop), overlay_(std::move(overlay)), others_(others),
      timers_(loop,
              [this](TimerId id) {
                  if (monitor_ != nullptr) {
                      monitor_->TimerFired(id);
                  }
                  // What the tick asked of the window system goes out once the loop is back.
                  FlushSoon();
              }),
      dialogs_(toolkit) {
    overlay_->SetEvents(this);
    watch_ = loop_.WatchFd(overlay_->Fd(), watched_,
                           [this](unsigned events) { ConnectionReady(events); });
    // Events read while connecting wait in the queue, which the descriptor does not tell of.
    firstReadPost_ = loop_.Post([this] {
        firstReadPost_ = 0;
        ReadEvents();
    });
}

TWaylandMonitorWindow::~TWaylandMonitorWindow() {
    for (const IEventLoop::Id id : {watch_, flushPost_, paintPost_, reopenPost_, firstReadPost_}) {
        loop_.Remove(id);
    }
    overlay_->SetEvents(nullptr);
}

void TWaylandMonitorWindow::Attach(TForm1* monitor) {
    monitor_ = monitor;
    dialogs_.Attach(monitor);
}

void TWaylandMonitorWindow::ConnectionReady(unsigned events) {
    if ((events & (IEventLoop::Readable | IEventLoop::Hangup)) != 0) {
        ReadEvents();
    } else {
        Flush();
    }
}

void TWaylandMonitorWindow::ReadEvents() {
    if (broken_) {
        return;
    }
    if (!overlay_->Dispatch()) {
        ConnectionBroke();
        return;
    }
    if (paintWaiting_) {
        paintWaiting_ = false;
        Paint();
    }
    // What the events' handlers asked for (acknowledgements among them) goes out now: the
    // loop may sleep next, and the compositor may be waiting for it.
    Flush();
}

void TWaylandMonitorWindow::FlushSoon() {
    if (flushPost_ != 0 || broken_) {
        return;
    }
    flushPost_ = loop_.Post([this] {
        flushPost_ = 0;
        Flush();
    });
}

void TWaylandMonitorWindow::Flush() {
    if (broken_) {
        return;
    }
    if (!overlay_->Flush()) {
        ConnectionBroke();
        return;
    }
    // A full socket takes the rest once the compositor has read some.
    const unsigned wanted = IEventLoop::Readable | (overlay_->Unsent() ? IEventLoop::Writable : 0u);
    if (wanted != watched_) {
        watched_ = wanted;
        loop_.SetFdEvents(watch_, wanted);
    }
}

void TWaylandMonitorWindow::ConnectionBroke() {
    // The compositor is gone: end the way a closed window does, with saving.
    broken_ = true;
    std::fprintf(stderr, "brennix: the connection to the Wayland compositor broke.\n");
    loop_.Remove(watch_);
    watch_ = 0;
    Close();
}

OutputArea TWaylandMonitorWindow::SurfaceOutput() const {
    const auto outputs = overlay_->Outputs();
    for (const OutputArea& output : outputs) {
        if (output.id == output_) {
            return output;
        }
    }
    if (!outputs.empty()) {
        return outputs.front();
    }
    return {0, {0, 0, 1024, 768}};
}

void TWaylandMonitorWindow::ChooseOutput(bool underPointer) {
    const auto outputs = overlay_->Outputs();
    if (underPointer && pointerInside_) {
        const int x = bounds_.left + pointerX_;
        const int y = bounds_.top + pointerY_;
        for (const OutputArea& output : outputs) {
            const MonitorArea& a = output.area;
            if (x >= a.left && x < a.left + a.width && y >= a.top && y < a.top + a.height) {
                output_ = output.id;
                return;
            }
        }
    }
    std::vector<MonitorArea> areas;
    for (const OutputArea& output : outputs) {
        areas.push_back(output.area);
    }
    const MonitorArea holding = MonitorHolding(bounds_, areas);
    for (const OutputArea& output : outputs) {
        if (output.area == holding) {
            output_ = output.id;
            return;
        }
    }
    output_ = 0;
}

void TWaylandMonitorWindow::ShowOnOutput() {
    if (!visible_) {
        return;
    }
    const OutputArea output = SurfaceOutput();
    if (!overlay_->Shown() || overlay_->SurfaceOutput() != output.id) {
        overlay_->Show(Placement(), output.id);
    }
    if (DrawScale() != scale_ && monitor_ != nullptr && !monitor_->Display.IsNull()) {
        DrawAtOutputScale(); // another output, another scale
    }
}

double TWaylandMonitorWindow::DrawScale() const {
    if (const auto preferred = overlay_->FractionalScale()) {
        return *preferred;
    }
    return std::max(SurfaceOutput().scale, 1);
}

void TWaylandMonitorWindow::DrawAtOutputScale() {
    scale_ = DrawScale();
    monitor_->FormResize(static_cast<int>(std::lround(bounds_.width * scale_)),
                         static_cast<int>(std::lround(bounds_.height * scale_)), scale_);
}

void TWaylandMonitorWindow::PreferredScaleChanged() {
    if (monitor_ != nullptr && visible_ && DrawScale() != scale_) {
        DrawAtOutputScale();
    }
}

LayerPlacement TWaylandMonitorWindow::Placement() const {
    return PlaceOnOutput(style_, bounds_, SurfaceOutput().area, overlay_->OnDemandFocusOffered());
}

void TWaylandMonitorWindow::Invalidate() {
    if (paintPost_ != 0) {
        return;
    }
    paintPost_ = loop_.Post([this] {
        paintPost_ = 0;
        Paint();
    });
}

void TWaylandMonitorWindow::Paint() {
    if (!visible_ || monitor_ == nullptr || !monitor_->bdrawn || !overlay_->Configured()) {
        return;
    }
    FlushSoon();
    const TPixelImage& display = monitor_->Display;
    if (display.IsNull()) {
        return;
    }
    // A buffer's size must be a multiple of a whole buffer scale; a picture of another size is
    // one being replaced. A fractional scale goes through the viewport, which takes any size.
    const int whole = static_cast<int>(scale_);
    const bool fractional = overlay_->FractionalScale().has_value();
    const double scale = fractional || (whole == scale_ && display.Width() % whole == 0 &&
                                        display.Height() % whole == 0)
                             ? scale_
                             : 1.0;
    const PixelRows picture{display.Bits(), display.Width(), display.Height(),
                            display.BytesPerLine() / 4};
    const LayerPlacement placement = Placement();
    overlay_->Place(placement, false);
    std::uint32_t* pixels = overlay_->BeginPicture(picture.width, picture.height);
    if (pixels == nullptr) {
        paintWaiting_ = true;
        return;
    }
    const OverlayPixelRule rule = PixelRuleOf(style_);
    PremultiplyPicture(picture, rule.keyed, rule.colorKey, rule.alpha, monitor_->BlinkInverted(),
                       pixels, picture.width);
    const bool drawnOnly = placement.input == InputArea::DrawnPixels;
    overlay_->Present(drawnOnly
                          ? LogicalRectangles(UnkeyedRectangles(picture, rule.colorKey), scale)
                          : std::vector<ShapeRect>{},
                      scale);
    if (firstFrame_) {
        auto handler = std::move(firstFrame_);
        firstFrame_ = nullptr;
        handler();
    }
}

void TWaylandMonitorWindow::SetOuterBounds(const WindowBounds& bounds) {
    WindowBounds wanted = bounds;
    wanted.width = std::clamp(wanted.width, 1, maxWidth_);
    wanted.height = std::clamp(wanted.height, 1, maxHeight_);
    const bool resized = wanted.width != bounds_.width || wanted.height != bounds_.height ||
                         monitor_->Display.IsNull();
    FlushSoon();
    bounds_ = wanted;
    ChooseOutput(false);
    const double scaleBefore = scale_;
    ShowOnOutput();
    const bool rescaled = scale_ != scaleBefore; // drawn anew already
    overlay_->Place(Placement(), !resized && !rescaled);
    if (resized && !rescaled) {
        // The surface's size is the picture's: the monitor draws anew at this size and the
        // new picture carries the new size to the compositor.
        DrawAtOutputScale();
    }
}

void TWaylandMonitorWindow::MoveTo(int left, int top) {
    if (left == bounds_.left && top == bounds_.top) {
        return;
    }
    bounds_.left = left;
    bounds_.top = top;
    FlushSoon();
    // A drag takes the surface to the output under the pointer.
    ChooseOutput(leftHeld_);
    ShowOnOutput();
    overlay_->Place(Placement(), true);
}

void TWaylandMonitorWindow::SetMaximumSize(int width, int height) {
    maxWidth_ = std::max(width, 1);
    maxHeight_ = std::max(height, 1);
}

void TWaylandMonitorWindow::Show(bool /*activate*/) {
    // Keyboard focus is the compositor's to give, on a click where it offers it.
    visible_ = true;
    FlushSoon();
    ChooseOutput(false);
    ShowOnOutput();
}

void TWaylandMonitorWindow::Hide() {
    visible_ = false;
    pointerInside_ = false;
    leftHeld_ = false;
    FlushSoon();
    overlay_->Hide();
}

void TWaylandMonitorWindow::Close() {
    if (closing_) {
        return;
    }
    closing_ = true;
    if (monitor_ != nullptr) {
        monitor_->FormClose();
    }
}

void TWaylandMonitorWindow::Quit() {
    dialogs_.Quit();
}

void TWaylandMonitorWindow::PopupMenu(ScreenPoint at, bool wait) {
    const ScreenSize size = dialogs_.MenuSize();
    // Counted on the surface's output, whose corner is the layout's origin for the popup.
    const MonitorArea output = SurfaceOutput().area;
    const WindowBounds local{bounds_.left - output.left, bounds_.top - output.top, bounds_.width,
                             bounds_.height};
    const PopupPoint place =
        PopupBeside(local, {size.width, size.height}, {output.width, output.height},
                    {at.x - output.left, at.y - output.top});
    dialogs_.PopupMenu({place.x + output.left, place.y + output.top}, wait);
}

ScreenPoint TWaylandMonitorWindow::CursorPosition() const {
    if (pointerInside_) {
        return {bounds_.left + pointerX_, bounds_.top + pointerY_};
    }
    // Elsewhere the compositor tells only the toolkit's windows where the pointer is; far
    // from them the answer is the last place the toolkit saw it.
    return dialogs_.CursorPosition();
}

void TWaylandMonitorWindow::ProcessPendingEvents() {
    dialogs_.ProcessPendingEvents();
}

void TWaylandMonitorWindow::SetStyle(WindowHandle window, std::uint32_t style) {
    if (window != kHandle && others_ != nullptr) {
        others_->SetStyle(window, style);
    }
    // Caption and frame: a layer surface has neither.
}

void TWaylandMonitorWindow::SetExStyle(WindowHandle window, std::uint32_t exStyle) {
    if (window != kHandle) {
        if (others_ != nullptr) {
            others_->SetExStyle(window, exStyle);
        }
        return;
    }
    if (style_.exStyle != exStyle) {
        style_.exStyle = exStyle;
        StyleChanged();
    }
}

std::uint32_t TWaylandMonitorWindow::ExStyle(WindowHandle window) {
    if (window != kHandle) {
        return others_ != nullptr ? others_->ExStyle(window) : 0;
    }
    return style_.exStyle;
}

void TWaylandMonitorWindow::SetLayeredAttributes(WindowHandle window,
                                                 const LayeredAttributes& layered) {
    if (window != kHandle) {
        if (others_ != nullptr) {
            others_->SetLayeredAttributes(window, layered);
        }
        return;
    }
    if (!(style_.layered == layered)) {
        style_.layered = layered;
        StyleChanged();
    }
}

void TWaylandMonitorWindow::SetTopmost(WindowHandle window, bool topmost) {
    if (window != kHandle) {
        if (others_ != nullptr) {
            others_->SetTopmost(window, topmost);
        }
        return;
    }
    if (style_.topmost != topmost) {
        style_.topmost = topmost;
        StyleChanged();
    }
}

void TWaylandMonitorWindow::SetTaskbarButton(WindowHandle window, bool shown) {
    if (window != kHandle && others_ != nullptr) {
        others_->SetTaskbarButton(window, shown);
    }
}

void TWaylandMonitorWindow::PictureShown(WindowHandle window, const PixelRows& picture) {
    if (window != kHandle && others_ != nullptr) {
        others_->PictureShown(window, picture);
    }
    // The monitor's own picture reaches the compositor, with its input area, as it is painted.
}

WindowHandle TWaylandMonitorWindow::FindTopLevelWindow(std::string_view title) {
    return others_ != nullptr ? others_->FindTopLevelWindow(title) : 0;
}

ScreenSize TWaylandMonitorWindow::PrimarySize() const {
    const auto monitors = Monitors();
    return {monitors.front().width, monitors.front().height};
}

ScreenSize TWaylandMonitorWindow::PrimaryPixelSize() const {
    const ScreenSize size = PrimarySize();
    const auto outputs = overlay_->Outputs();
    const int scale = outputs.empty() ? 1 : outputs.front().scale;
    return {size.width * scale, size.height * scale};
}

std::vector<MonitorArea> TWaylandMonitorWindow::Monitors() const {
    std::vector<MonitorArea> areas;
    for (const OutputArea& output : overlay_->Outputs()) {
        if (output.area.width > 0 && output.area.height > 0) {
            areas.push_back(output.area);
        }
    }
    if (areas.empty()) {
        areas.push_back({0, 0, 1024, 768}); // no output yet: a size to place by until one comes
    }
    return areas;
}

void TWaylandMonitorWindow::StyleChanged() {
    // Stacking, input and keyboard go with the next picture, which the new alpha and key
    // change as well.
    Invalidate();
}

void TWaylandMonitorWindow::OverlayConfigured(int width, int height) {
    if (width != bounds_.width || height != bounds_.height) {
        // The compositor decided another size: the monitor draws at that size.
        bounds_.width = width;
        bounds_.height = height;
        DrawAtOutputScale();
    }
    Paint();
}

void TWaylandMonitorWindow::OverlayClosed() {
    // The surface's output went away: a new surface at once on an output that remains, at
    // the stored place brought onto it.
    pointerInside_ = false;
    leftHeld_ = false;
    if (!visible_ || closing_) {
        return;
    }
    loop_.Remove(reopenPost_);
    reopenPost_ = loop_.Post([this] {
        reopenPost_ = 0;
        if (!visible_ || closing_ || overlay_->Shown()) {
            return;
        }
        SetOuterBounds(PlaceOnMonitors(bounds_, Monitors()));
    });
}

void TWaylandMonitorWindow::PointerMoved(double x, double y) {
    pointerInside_ = true;
    pointerX_ = static_cast<int>(x);
    pointerY_ = static_cast<int>(y);
    if (leftHeld_ && overlay_->RelativeMotionOffered()) {
        return; // the drag follows the pointer's way instead (PointerDelta)
    }
    monitor_->FormMouseMove(leftHeld_, pointerX_, pointerY_);
}

void TWaylandMonitorWindow::PointerDelta(double dx, double dy) {
    if (!leftHeld_) {
        return;
    }
    drag_.Moved(dx, dy);
    monitor_->FormMouseMove(true, drag_.XOn(bounds_.left), drag_.YOn(bounds_.top));
}

void TWaylandMonitorWindow::PointerButton(std::uint32_t button, bool pressed, double x, double y) {
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    if (!pressed) {
        if (button == kButtonLeft) {
            leftHeld_ = false;
        }
        monitor_->FormMouseUp();
        return;
    }
    if (button == kButtonLeft) {
        leftHeld_ = true;
        const auto now = std::chrono::steady_clock::now();
        const bool second = lastLeftPress_ && now - *lastLeftPress_ <= kDoubleClickInterval &&
                            std::abs(px - lastPressX_) <= kDoubleClickDistance &&
                            std::abs(py - lastPressY_) <= kDoubleClickDistance;
        if (second) {
            lastLeftPress_.reset(); // a third press starts anew
            monitor_->ScrDblClick();
            return;
        }
        lastLeftPress_ = now;
        lastPressX_ = px;
        lastPressY_ = py;
        drag_.Start(bounds_.left, bounds_.top, px, py);
        monitor_->FormMouseDown(true, px, py);
    } else if (button == kButtonRight) {
        monitor_->FormMouseDown(false, px, py);
        monitor_->ContextMenu(bounds_.left + px, bounds_.top + py);
    }
}

void TWaylandMonitorWindow::PointerLeft() {
    pointerInside_ = false;
}

void TWaylandMonitorWindow::KeyboardFocus(bool focused) {
    if (focused) {
        monitor_->FormActivate();
    } else {
        monitor_->FormDeactivate();
    }
}

void TWaylandMonitorWindow::Key(std::uint32_t keysym, bool pressed, unsigned modifiers) {
    const KeyOfKeysym key = CommandKeyOfKeysym(keysym);
    if (pressed) {
        monitor_->KeyPressed(key.key, key.virtualKey, modifiers);
    } else {
        monitor_->KeyReleased(key.key, key.virtualKey, modifiers);
    }
}

void TWaylandMonitorWindow::OutputsChanged(std::uint32_t id, std::optional<MonitorArea> before) {
    if (before && id == output_ && before->width > 0 && before->height > 0) {
        // The surface's output changed its size or place: the surface keeps its distance
        // from its corner, and the bounds follow.
        const LayerPlacement placement =
            PlaceOnOutput(style_, bounds_, *before, overlay_->OnDemandFocusOffered());
        bounds_ = BoundsInLayout(placement, SurfaceOutput().area);
        overlay_->Place(Placement(), true);
        if (DrawScale() != scale_) {
            DrawAtOutputScale();
        }
        return;
    }
    // Another output came or went, or the first was told: the surface stays where it is.
    if (visible_ && !overlay_->Shown()) {
        return; // a closed surface is made anew by OverlayClosed
    }
    if (overlay_->Shown() && overlay_->SurfaceOutput() == 0) {
        ChooseOutput(false);
        ShowOnOutput(); // made before any output was known
    }
}

} // namespace brennix

#endif
