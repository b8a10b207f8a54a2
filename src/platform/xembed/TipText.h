#pragma once

#include <string>
#include <string_view>

namespace brennix {

// The UTF-8 tip in the characters the program's glyphs have (printable ASCII and line
// feeds): the few other characters the program's texts use become their nearest ASCII
// look-alike, any other character one '?'.
std::string TipGlyphText(std::string_view utf8);

} // namespace brennix
