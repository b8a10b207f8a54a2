#pragma once

#include <string>
#include <string_view>

namespace brennix {

// SHA-256 of `data` in lower-case hexadecimal (64 digits).
std::string Sha256Hex(std::string_view data);

} // namespace brennix
