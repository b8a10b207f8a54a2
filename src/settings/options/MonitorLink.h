#pragma once

#include "platform/InterfaceTable.h"
#include "settings/SettingsFields.h"
#include "traffic/SamplingState.h"

#include <string_view>

// What the options window needs of the monitor window. The monitor implements it, so the
// options window can be built and tested without it.
class IMonitorLink {
public:
    virtual ~IMonitorLink() = default;
    virtual TSettingsFields& Settings() = 0;
    virtual void SetSamplingEnabled(bool enabled) = 0;
    virtual int CurrentSpeedCounter() const = 0;
    virtual void RedrawGraph() = 0;
    virtual brennix::IInterfaceTable& Interfaces() = 0;
    // The primary screen's width in device pixels: the history holds one sample per pixel.
    virtual int ScreenPixelWidth() const = 0;
    virtual TSamplingState& Sampling() = 0;
    // Records a step of the program's life for tests; does nothing in normal use.
    virtual void Trace(std::string_view step) = 0;
};
