#pragma once

#include <string>

namespace brennix {

// The decimal point of the numbers locale the environment names (LC_ALL, LC_NUMERIC, LANG, as
// the C library reads them); "." where that locale is not installed.
std::string SystemDecimalPoint();

} // namespace brennix
