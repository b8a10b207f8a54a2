#pragma once

namespace brennix {

// Window alpha from the transparency in percent: 0 is opaque (255), 100 invisible (0).
constexpr int AlphaFromTransparency(int percent) {
    return (100 - percent) * 255 / 100;
}

} // namespace brennix
