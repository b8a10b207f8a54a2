#pragma once

#include <array>
#include <cstddef>

namespace brennix {

// Modifier keys as the window commands see them, independent of the toolkit.
enum KeyModifier : unsigned { kShift = 1u, kCtrl = 2u, kAlt = 4u };

// Tracks which modifiers belong to a key while it is held, so that a command acted on when a
// key is released does not depend on the order or the pace of the chord's events. Keyboard
// macro tools and remote-desktop clients let the modifier go first ("Alt down, X down, Alt
// up, X up", all at once), hurried fingers do the same, people mostly release the letter
// first: all of these are the same Alt+X. A released key counts with every modifier that was
// held at any moment while it was down.
class TKeyChord {
public:
    // Both return the modifiers the command of this event counts with.
    unsigned KeyDown(int key, unsigned modifiers);
    unsigned KeyUp(int key, unsigned modifiers);
    // Releases are not delivered to a window that lost the keyboard: forget what was held.
    void Reset() { count_ = 0; }

private:
    struct Held {
        int key = 0;
        unsigned modifiers = 0;
    };
    void NoteModifiers(unsigned modifiers);

    // A handful of keys is all a hand holds; when a release was lost the oldest entry goes.
    std::array<Held, 8> held_{};
    std::size_t count_ = 0;
};

} // namespace brennix
