/*
 * Checks that the command run when a key is released does not depend on whether the key or its
 * modifier is let go first. Presses and releases go through TKeyChord in the order they happen,
 * and its KeyUp returns the modifiers that count for the released key. MapKeyUp then turns the key
 * and those modifiers into a command.
 */
#include "window/KeyChord.h"
#include "window/KeyCommands.h"

#include <gtest/gtest.h>
#include <vector>

using namespace brennix;

namespace {

constexpr int kAltKey = 0x01000023; // the modifier keys' own codes, as Qt reports them
constexpr int kCtrlKey = 0x01000021;
constexpr int kShiftKey = 0x01000020;

struct Event {
    bool down;
    int key;
    unsigned modifiers; // as reported with the event
};

// The command acted on at the release of `key` in the event sequence.
KeyUpCommand CommandAtRelease(const std::vector<Event>& events, int key) {
    // A new chord for each sequence, so no key stays held from the case before.
    TKeyChord chord;
    KeyUpCommand command = KeyUpCommand::None;
    for (const auto& e : events) {
        if (e.down) {
            chord.KeyDown(e.key, e.modifiers);
        } else {
            // Called for modifier keys too, since the chord has to see the whole sequence, but
            // only releases of the wanted key set the command. If that key is released twice, the
            // later release decides, which the case with two X presses relies on.
            const unsigned counted = chord.KeyUp(e.key, e.modifiers);
            if (e.key == key) {
                command = MapKeyUp(e.key, counted);
            }
        }
    }
    return command;
}

// Chords as a person types them and as tools send them at once: the modifier may be let go
// before the letter, and a release carries the modifiers still held at that moment.
TEST(KeyChord, TheCommandDoesNotDependOnTheOrderOfTheReleases) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        int key;
        KeyUpCommand expected;
    };
    // Modifiers from the press and from the release both count. With Alt released first, X goes
    // down with kAlt and comes up with 0, yet still closes; with Ctrl pressed late, X goes down
    // with 0 and comes up with kCtrl, and closes as well.
    const Case cases[] = {
        {"Alt+X, letter released first",
         {{true, kAltKey, kAlt}, {true, 'X', kAlt}, {false, 'X', kAlt}, {false, kAltKey, 0}},
         'X',
         KeyUpCommand::Close},
        {"Alt+X, Alt released first (xdotool key alt+x)",
         {{true, kAltKey, kAlt}, {true, 'X', kAlt}, {false, kAltKey, 0}, {false, 'X', 0}},
         'X',
         KeyUpCommand::Close},
        {"Ctrl+X, Ctrl released first",
         {{true, kCtrlKey, kCtrl}, {true, 'X', kCtrl}, {false, kCtrlKey, 0}, {false, 'X', 0}},
         'X',
         KeyUpCommand::Close},
        {"Ctrl pressed while X is held",
         {{true, 'X', 0}, {true, kCtrlKey, kCtrl}, {false, 'X', kCtrl}, {false, kCtrlKey, 0}},
         'X',
         KeyUpCommand::Close},
        {"Ctrl+P, Ctrl released first",
         {{true, kCtrlKey, kCtrl}, {true, 'P', kCtrl}, {false, kCtrlKey, 0}, {false, 'P', 0}},
         'P',
         KeyUpCommand::SmoothPeaks},
        {"Shift+X, Shift released first, blinks",
         {{true, kShiftKey, kShift}, {true, 'X', kShift}, {false, kShiftKey, 0}, {false, 'X', 0}},
         'X',
         KeyUpCommand::Blink},
        {"X alone", {{true, 'X', 0}, {false, 'X', 0}}, 'X', KeyUpCommand::Blink},
        {"P alone", {{true, 'P', 0}, {false, 'P', 0}}, 'P', KeyUpCommand::None},
        {"Alt let go before X went down",
         {{true, kAltKey, kAlt}, {false, kAltKey, 0}, {true, 'X', 0}, {false, 'X', 0}},
         'X',
         KeyUpCommand::Blink},
        {"an earlier Ctrl+X does not carry over to the next X",
         {{true, kCtrlKey, kCtrl},
          {true, 'X', kCtrl},
          {false, kCtrlKey, 0},
          {false, 'X', 0},
          {true, 'X', 0},
          {false, 'X', 0}},
         'X',
         KeyUpCommand::Blink},
        {"O with Alt released first",
         {{true, 'O', kAlt}, {false, kAltKey, 0}, {false, 'O', 0}},
         'O',
         KeyUpCommand::ShowOptions},
        {"a release whose press went elsewhere counts with its own modifiers",
         {{false, 'X', kCtrl}},
         'X',
         KeyUpCommand::Close},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandAtRelease(c.events, c.key), c.expected) << c.name;
    }
}

TEST(KeyChord, AResetForgetsTheHeldKeys) {
    TKeyChord chord;
    chord.KeyDown('X', kCtrl);
    chord.Reset();
    // Without the reset, the kCtrl remembered from the press would count here; now only the
    // release's own modifiers do, and there are none.
    EXPECT_EQ(chord.KeyUp('X', 0), 0u);
}

TEST(KeyChord, LostReleasesNeverCrowdOutTheKeyBeingTyped) {
    TKeyChord chord;
    // X is among these letters, so it is already held without a modifier when it is pressed again
    // below. The new press has to count in spite of that stale one.
    for (int key = 'A'; key <= 'Z'; ++key) {
        chord.KeyDown(key, 0); // releases lost, e.g. while another window had the keyboard
    }
    chord.KeyDown(kAltKey, kAlt);
    chord.KeyDown('X', kAlt);
    // With Alt gone before X comes up, Close can only come from the modifiers kept from the press
    // of X.
    chord.KeyUp(kAltKey, 0);
    EXPECT_EQ(MapKeyUp('X', chord.KeyUp('X', 0)), KeyUpCommand::Close);
}

} // namespace
