#pragma once

#include "settings/SettingsFields.h"

#include <optional>
#include <string>
#include <string_view>

namespace brennix {

// A colour's text in the settings file: its name when it has one ("clSilver"), else "$"
// and eight upper-case hexadecimal digits ("$00303030").
std::string ColorToText(TColor color);

// A colour name in any letter case, or a number (decimal, or hexadecimal after "$" or
// "0x"); nothing for any other text.
std::optional<TColor> TextToColor(std::string_view text);

} // namespace brennix
