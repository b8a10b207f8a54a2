/*
 * Keeps the start-at-login box equal to the system's record, reading that record back after each
 * click.
 */
#include "options/StartAtLoginBox.h"

namespace brennix {

void ShowStartAtLogin(IOptionControls& controls, const IStartAtLogin& start) {
    controls.SetState(kStartAtLoginBox,
                      start.Enabled() ? TCheckState::Checked : TCheckState::Unchecked);
}

std::string StartAtLoginClicked(IOptionControls& controls, IStartAtLogin& start) {
    // Held until the box is refreshed, because the refresh may undo the click.
    std::string refused = start.Set(controls.State(kStartAtLoginBox) == TCheckState::Checked);
    ShowStartAtLogin(controls, start);
    return refused;
}

} // namespace brennix
