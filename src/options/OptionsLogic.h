#pragma once

#include "options/ControlTable.h"
#include "options/MonitorLink.h"
#include "options/OptionControls.h"
#include "options/Presets.h"

#include <span>
#include <string>
#include <string_view>

namespace brennix {

// The options window apart from its toolkit: copies the settings into the controls
// (GetSettings) and the controls into the settings, then applies them (SetSettings).
// Control changes the program makes itself raise change events too; `dontupdate` keeps
// those from applying a half-filled window.
class TOptionsLogic {
public:
    TOptionsLogic(IOptionControls& controls, IMonitorLink& monitor);

    void FormCreate();
    void FormShow();
    void FormHide();
    void GetSettings();
    void SetSettings(bool special);
    // The change event of a control: applies as the control's row says, plainly or with
    // the window style.
    void ControlChanged(std::string_view name);
    void UpdateThisControl() { SetSettings(false); }
    void UpdateThisSpecialControl() { SetSettings(true); }
    // A key, menu or tray command of the monitor clicks one of the window's check boxes: the
    // change is applied as the box's own, but the keyboard stays where it is, so the
    // monitor's next key is not taken by whichever box has the focus here.
    void MonitorCommand(std::string_view name);
    // A colour the colour dialog returned for a swatch (a cancelled dialog calls nothing).
    void ColourChosen(std::string_view swatch, TColor colour);
    // The font dialog's choice; the size box keeps it within its range.
    void FontChosen(std::string_view family, int size, bool bold);
    void ApplyPreset(std::span<const TPresetStep> preset);
    void btPresetGhostClick();
    void Button4Click();
    void Button6Click() { monitor_.ResetGraph(); }
    void Button7Click() { monitor_.SmoothPeaks(); }
    // The external address lookup ended with the start of the service's answer (`whole` when
    // it is all of it) and, when it failed, why. Gives what to tell the user, or nothing; the
    // field keeps its text unless the answer holds an address.
    std::string LookupEnded(std::string_view answer, bool whole, std::string_view error);

    int GetDrawMode() const;
    void SetDrawMode(int mode);
    bool Filling() const { return dontupdate_; }

private:
    void ApplyStep(const TPresetStep& step);
    void FollowGridUnits();
    void FollowDrawMode();
    bool Checked(std::string_view name) const;

    IOptionControls& controls_;
    IMonitorLink& monitor_;
    bool dontupdate_ = false;
    // While a command of the monitor applies: its applies leave the keyboard alone.
    bool monitorCommand_ = false;
};

} // namespace brennix
