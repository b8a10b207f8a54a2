#pragma once

#include "platform/Tray.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brennix {

// One property of an item of the exported menu (com.canonical.dbusmenu): a string, a
// boolean or a 32-bit integer.
struct TMenuProperty {
    std::string name;
    std::variant<std::string, bool, int> value;

    bool operator==(const TMenuProperty&) const = default;
};
using TMenuProperties = std::vector<TMenuProperty>;

// The caption with its key letter as the exported menu marks it: the first '&' before a
// letter becomes '_', "&&" a plain '&', and an underscore of the caption is doubled so that
// it shows as itself.
std::string MenuMnemonic(std::string_view caption);

// What the exported menu says of an entry: a separator only its type; any other entry its
// label and whether it can be chosen, and a check mark's toggle type and state.
TMenuProperties MenuItemProperties(const TrayMenuEntry& entry);

// How a host must be told of new entries: not at all, by the properties of the items that
// changed (the separators stayed where they were), or by a new layout.
enum class TMenuChange { None, Properties, Layout };
TMenuChange CompareMenus(const std::vector<TrayMenuEntry>& before,
                         const std::vector<TrayMenuEntry>& after);

// An entry's item id in the exported menu (the root is 0), and back; -1 where none.
inline int MenuItemId(std::size_t index) {
    return static_cast<int>(index) + 1;
}
inline int MenuEntryIndex(int id, std::size_t entries) {
    return id >= 1 && static_cast<std::size_t>(id) <= entries ? id - 1 : -1;
}

} // namespace brennix
