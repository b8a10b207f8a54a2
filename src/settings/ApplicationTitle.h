#pragma once

#include "settings/Version.h"

#include <string_view>

namespace brennix {

// The program's name, version and date as its window, menu and tray tip show them.
inline constexpr std::string_view kApplicationTitle =
    "--- Brennix v" BRENNIX_VERSION_TEXT " --- 9. may 2017 ---";

} // namespace brennix
