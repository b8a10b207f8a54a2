#pragma once

#include "options/OptionControls.h"
#include "platform/StartAtLogin.h"

#include <string>
#include <string_view>

namespace brennix {

// The options window's "Start with Windows" box, bound to no setting: it shows what the
// system records and a click changes that record.
inline constexpr std::string_view kStartAtLoginBox = "cbStartWithWindows";

// Shows the system's record in the box; run whenever the window is shown.
void ShowStartAtLogin(IOptionControls& controls, const IStartAtLogin& start);

// After a click on the box: the record follows the box, and the box then shows the record as
// it is, so a refused change shows as not made. Empty when done, else why not.
std::string StartAtLoginClicked(IOptionControls& controls, IStartAtLogin& start);

} // namespace brennix
