/*
 * Cuts the list from the front, one item per pass, and copies the usable titles into strings of
 * their own.
 */
#include "window/LinkedWindowNames.h"

namespace brennix {

std::vector<std::string> LinkedWindowNames(std::string_view list) {
    std::vector<std::string> names;
    while (true) {
        const auto comma = list.find(',');
        // For the last item comma is npos, so substr takes the whole rest.
        const std::string_view item = list.substr(0, comma);
        if (!item.empty() && item.find('"') == std::string_view::npos) {
            names.emplace_back(item);
        }
        if (comma == std::string_view::npos) {
            return names;
        }
        list.remove_prefix(comma + 1);
    }
}

} // namespace brennix
