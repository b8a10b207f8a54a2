#pragma once

#include <string_view>

namespace brennix {

// The program's name, version and date as its window, menu and tray tip show them.
inline constexpr std::string_view kApplicationTitle = "--- Brennix v1.5 --- 9. may 2017 ---";

} // namespace brennix
