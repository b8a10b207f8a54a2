#pragma once

#include <string>

namespace brennix {

// The decimal separator of the user's locale as Windows reports it (Region settings), UTF-8;
// "." when it cannot be read.
std::string UserDecimalPoint();

} // namespace brennix
