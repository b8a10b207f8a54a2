/*
 * Keeps the held keys in press order at the front of a fixed array and gathers onto each the
 * modifiers seen while it is down. KeyUp removes the key and returns what was gathered.
 */
#include "window/KeyChord.h"

#include <algorithm>

namespace brennix {

void TKeyChord::NoteModifiers(unsigned modifiers) {
    for (std::size_t i = 0; i < count_; ++i) {
        held_[i].modifiers |= modifiers;
    }
}

unsigned TKeyChord::KeyDown(int key, unsigned modifiers) {
    NoteModifiers(modifiers);
    const auto end = held_.begin() + static_cast<std::ptrdiff_t>(count_);
    // A repeated press of a held key keeps its single entry, since KeyUp removes only one.
    if (std::find_if(held_.begin(), end, [key](const Held& h) { return h.key == key; }) == end) {
        if (count_ == held_.size()) {
            std::move(held_.begin() + 1, held_.end(), held_.begin());
            --count_;
        }
        held_[count_++] = Held{key, modifiers};
    }
    return modifiers;
}

unsigned TKeyChord::KeyUp(int key, unsigned modifiers) {
    NoteModifiers(modifiers);
    const auto end = held_.begin() + static_cast<std::ptrdiff_t>(count_);
    const auto it = std::find_if(held_.begin(), end, [key](const Held& h) { return h.key == key; });
    // A key that is not listed, as after Reset, counts with this event's modifiers alone.
    if (it == end) {
        return modifiers;
    }
    // Read before the move below overwrites this entry with the next.
    const unsigned counted = it->modifiers;
    std::move(it + 1, end, it);
    --count_;
    return counted;
}

} // namespace brennix
