#pragma once

#include "platform/InterfaceTable.h"
#include "settings/SettingsFields.h"
#include "traffic/AdapterCatalogue.h"
#include "traffic/SamplingState.h"

#include <string>
#include <string_view>

namespace brennix {

// What the options window needs of the monitor. The monitor implements it, so the options
// window can be built and tested without it.
class IMonitorLink {
public:
    virtual ~IMonitorLink() = default;
    virtual TSettingsFields& Settings() = 0;
    virtual void RedrawGraph() = 0;
    virtual brennix::IInterfaceTable& Interfaces() = 0;
    // The adapters the monitor samples, as last read; list positions are the options window's.
    virtual const brennix::TAdapterCatalogue& Adapters() const = 0;
    // Reads the interface table again: adapters found since are appended, none go.
    virtual void ReadAdapters() = 0;
    // Samples the adapter at that list position from now on (0 is all adapters; a position
    // out of the list is all adapters too) and keeps its name in the settings.
    virtual void SelectAdapter(int position) = 0;
    virtual TSamplingState& Sampling() = 0;
    // Records a step of the program's life for tests; does nothing in normal use.
    virtual void Trace(std::string_view step) = 0;

    // The sampling interval in milliseconds.
    virtual int SamplingInterval() const = 0;
    virtual void SetSamplingInterval(int ms) = 0;
    // The check marks of the context menu and the hide-on-mouse-over timer.
    virtual void SetMenuChecks(bool ignoreMouse, bool alwaysOnTop, bool hideOnMouseOver) = 0;
    virtual void SetMouseOverTimer(bool enabled) = 0;
    // 255 is opaque; blending is on below that.
    virtual void SetOpacity(int alphaValue, bool alphaBlend) = 0;
    virtual void ApplyWindowStyle() = 0;
    virtual void RemakePalettes() = 0;
    // Hides or shows the monitor; the caption of its hide command afterwards ("&Hide" while
    // it is shown, "S&how" while hidden).
    virtual void ToggleHide() = 0;
    virtual std::string HideCommandCaption() const = 0;
    virtual void ResetGraph() = 0;
    virtual void SmoothPeaks() = 0;
    virtual void WriteSettings() = 0;
    // Closes the monitor window, which ends the program.
    virtual void CloseMonitor() = 0;
};

} // namespace brennix
