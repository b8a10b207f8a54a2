#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brennix {

// The window titles of a linked-window list, in order: the text is split at every comma and
// only there, each item kept character for character (a space after a comma starts the next
// title). Empty items are left out, and so are items with a double quote, which no title can
// be named by.
std::vector<std::string> LinkedWindowNames(std::string_view list);

} // namespace brennix
