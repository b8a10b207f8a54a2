#pragma once
// Reads what the pure screen functions need from an X server over an xcb connection.

#include "platform/x11screen/RandrFacts.h"

#include <string>
#include <xcb/xcb.h>

namespace brennix {

// The RandR facts of X screen `screenNumber`; `useRandr` false reads only the root window, as
// Qt does under QT_XCB_NO_XRANDR. Unnamed screens are called `fallbackName`.
RandrFacts ReadRandrFacts(xcb_connection_t* connection, int screenNumber, bool useRandr,
                          const std::string& fallbackName);

// The root window's RESOURCE_MANAGER text (what xrdb keeps); empty when there is none.
// Capped at a size no resource database reaches, so a hostile client cannot make it huge.
std::string ReadResourceManager(xcb_connection_t* connection, int screenNumber);

// The _XSETTINGS_SETTINGS data of the XSETTINGS manager of X screen `screenNumber` (the owner
// of _XSETTINGS_S<screen>); empty when there is none. Capped like the resources.
std::string ReadXSettings(xcb_connection_t* connection, int screenNumber);

} // namespace brennix
