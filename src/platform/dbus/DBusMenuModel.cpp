/*
 * Translates the tray's menu entries into the labels and properties of the exported menu, and
 * grades how far a new list differs from the old one.
 */
#include "platform/dbus/DBusMenuModel.h"

#include <algorithm>

namespace brennix {

std::string MenuMnemonic(std::string_view caption) {
    std::string out;
    out.reserve(caption.size() + 2);
    bool marked = false;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        const char c = caption[i];
        if (c == '_') {
            out += "__";
        } else if (c != '&') {
            out.push_back(c);
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            out.push_back('&');
            ++i;
        } else if (i + 1 == caption.size()) {
            out.push_back('&'); // marks nothing
        } else if (!marked) {
            // Only the first marker counts and later ones are dropped: "&Open _a &b" becomes
            // "_Open __a b".
            out.push_back('_');
            marked = true;
        }
    }
    return out;
}

TMenuProperties MenuItemProperties(const TrayMenuEntry& entry) {
    if (entry.caption.empty()) {
        return {{"type", std::string("separator")}};
    }
    TMenuProperties properties{{"label", MenuMnemonic(entry.caption)}, {"enabled", entry.enabled}};
    if (entry.checkable) {
        properties.push_back({"toggle-type", std::string("checkmark")});
        // An int and not the bool itself, so that the variant holds an integer and is sent as one.
        properties.push_back({"toggle-state", entry.checked ? 1 : 0});
    }
    return properties;
}

TMenuChange CompareMenus(const std::vector<TrayMenuEntry>& before,
                         const std::vector<TrayMenuEntry>& after) {
    if (before == after) {
        return TMenuChange::None;
    }
    // With both ends given, std::equal is false for lists of different length, so an added or
    // removed entry is a Layout change.
    const bool sameShape = std::equal(
        before.begin(), before.end(), after.begin(), after.end(),
        [](const auto& x, const auto& y) { return x.caption.empty() == y.caption.empty(); });
    return sameShape ? TMenuChange::Properties : TMenuChange::Layout;
}

} // namespace brennix
