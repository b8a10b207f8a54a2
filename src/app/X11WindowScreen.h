#pragma once

#include "platform/EventLoop.h"
#include "platform/Screen.h"
#include "platform/x11screen/X11Screen.h"

#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace brennix {

class TX11MonitorWindow;

// The screens of the X server the monitor's own window is on, asked over its connection once
// and again only after the server told that they changed: the monitor asks at every tick.
// Events that came while an answer was awaited wait in the connection, and the window
// handles them once the loop is back.
class TX11WindowScreen final : public IScreen {
public:
    TX11WindowScreen(IEventLoop& loop, xcb_connection_t* connection, int screenNumber,
                     const std::string& display)
        : loop_(loop), screen_(connection, screenNumber, display) {}
    ~TX11WindowScreen() override;
    TX11WindowScreen(const TX11WindowScreen&) = delete;
    TX11WindowScreen& operator=(const TX11WindowScreen&) = delete;
    // The window whose connection this is; it tells when the screens changed.
    void SetWindow(TX11MonitorWindow* window);
    double DevicePixelRatio() const { return screen_.DevicePixelRatio(); }

    ScreenSize PrimarySize() const override { return Known().primary; }
    ScreenSize PrimaryPixelSize() const override { return Known().pixels; }
    std::vector<MonitorArea> Monitors() const override { return Known().monitors; }

private:
    struct Answers {
        ScreenSize primary;
        ScreenSize pixels;
        std::vector<MonitorArea> monitors;
    };

    const Answers& Known() const;

    IEventLoop& loop_;
    X11Screen screen_;
    TX11MonitorWindow* window_ = nullptr;
    mutable std::optional<Answers> known_;
    mutable IEventLoop::Id handle_ = 0;
};

} // namespace brennix
