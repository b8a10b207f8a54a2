#pragma once
// The desktop's screens on X11 read over an xcb connection, told the way Qt 6's xcb platform
// tells them (QGuiApplication::primaryScreen(), screens() and devicePixelRatio()), so the
// program answers the same with or without Qt loaded.

#include "platform/Screen.h"
#include "platform/x11screen/QtScaling.h"

#include <string>
#include <xcb/xcb.h>

namespace brennix {

class X11Screen : public IScreen {
public:
    // `connection` stays open while this object lives; `screenNumber` is the X screen the
    // program runs on (what xcb_connect gave), `displayName` the display it was opened with
    // (it names screens RandR leaves unnamed). The scaling environment is Qt's, read once as
    // Qt reads it at its start.
    X11Screen(xcb_connection_t* connection, int screenNumber, std::string displayName,
              QtScalingEnvironment env = QtScalingEnvironment::FromProcess());

    // Each call asks the server again, so monitors added or moved meanwhile count.
    ScreenSize PrimarySize() const override;
    ScreenSize PrimaryPixelSize() const override;
    std::vector<MonitorArea> Monitors() const override;
    // The device pixel ratio Qt would give the program: the largest screen scale, at least 1.
    double DevicePixelRatio() const;

private:
    struct Layout {
        std::vector<NativeScreen> screens;
        std::vector<QtScreenScale> scales;
    };
    Layout Read() const;

    xcb_connection_t* connection_;
    int screenNumber_;
    std::string fallbackName_;
    bool useRandr_;
    QtScalingEnvironment env_;
};

} // namespace brennix
