#pragma once

#include "settings/SettingsFields.h"

#include <QRgb>

namespace brennix {

// Settings colours are 0x00BBGGRR; Qt images want opaque 0xAARRGGBB. This is the only place
// the two byte orders meet.
inline QRgb ToQRgb(TColor colour) {
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

} // namespace brennix
