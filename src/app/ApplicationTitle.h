/*
 * Defines the title text as one compile-time constant for its includers.
 */
#pragma once

#include <string_view>

namespace brennix {

inline constexpr std::string_view kApplicationTitle = "--- Brennix v1.5 --- 9. may 2017 ---";

} // namespace brennix
