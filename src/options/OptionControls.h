#pragma once

#include "settings/Placement.h"
#include "settings/SettingsFields.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace brennix {

// A check box's state; the numbers are the ones the settings file stores for a triple state.
enum class TCheckState { Unchecked = 0, Checked = 1, Greyed = 2 };

// A click on a triple-state box: unchecked, greyed, checked, unchecked again.
constexpr TCheckState NextClickState(TCheckState state) {
    switch (state) {
    case TCheckState::Unchecked:
        return TCheckState::Greyed;
    case TCheckState::Greyed:
        return TCheckState::Checked;
    case TCheckState::Checked:
        return TCheckState::Unchecked;
    }
    return TCheckState::Unchecked;
}

constexpr int StateToInt(TCheckState state) {
    return static_cast<int>(state);
}

constexpr TCheckState IntToState(int value) {
    return value == 1 ? TCheckState::Checked
                      : (value == 2 ? TCheckState::Greyed : TCheckState::Unchecked);
}

// The system's colours the colour dialog's custom colours take besides the swatches'.
enum class TSystemColour { ButtonFace, Desktop };

// The colour dialog's sixteen custom colours, A to P; a place without one keeps its own.
using TCustomColours = std::array<std::optional<TColor>, 16>;

// The options window's controls, reached by name. A window toolkit implements it over its
// widgets; tests implement it in memory. Changing a control from code raises the same
// change event as a user's change, and only when the control's content really changes.
class IOptionControls {
public:
    virtual ~IOptionControls() = default;

    // Check boxes, triple-state boxes and radio buttons.
    virtual TCheckState State(std::string_view name) const = 0;
    virtual void SetState(std::string_view name, TCheckState state) = 0;
    // Number boxes and the track bar; the control keeps the value within its range.
    virtual int Value(std::string_view name) const = 0;
    virtual void SetValue(std::string_view name, int value) = 0;
    // Lists: the selected entry's text, empty when none is selected; setting selects the
    // entry spelled so and leaves the selection alone when none is. Text boxes: their text.
    // The font button: the name of its own font.
    virtual std::string Text(std::string_view name) const = 0;
    virtual void SetText(std::string_view name, std::string_view text) = 0;
    // Colour swatches.
    virtual TColor Colour(std::string_view name) const = 0;
    virtual void SetColour(std::string_view name, TColor colour) = 0;
    virtual bool Enabled(std::string_view name) const = 0;
    virtual void SetEnabled(std::string_view name, bool enabled) = 0;
    // Labels and buttons.
    virtual std::string Caption(std::string_view name) const = 0;
    virtual void SetCaption(std::string_view name, std::string_view caption) = 0;
    // The part of the track bar shown as selected.
    virtual void SetSelectionRange(std::string_view name, int low, int high) = 0;
    // The adapter list's entries and which is chosen (-1: none); neither raises a change
    // event, the list's own is the user's choice.
    virtual int EntryCount(std::string_view name) const = 0;
    virtual void AddEntry(std::string_view name, std::string_view text) = 0;
    virtual int SelectedIndex(std::string_view name) const = 0;
    virtual void SelectIndex(std::string_view name, int index) = 0;
    // The hint shown over a control.
    virtual void SetHint(std::string_view name, std::string_view hint) = 0;
    virtual void SetVisible(std::string_view name, bool visible) = 0;

    // The window as a whole.
    virtual bool WindowVisible() const = 0;
    virtual void TakeFocus() = 0;
    virtual void HideWindow() = 0;
    // The window's outer bounds, frame and caption included; moving them keeps the size.
    virtual WindowBounds FrameBounds() const = 0;
    virtual void MoveFrame(int left, int top) = 0;
    // The part of the screen that holds the window (or is nearest to it) that panels leave
    // free, and the desktop of all screens together.
    virtual WindowBounds WorkArea() const = 0;
    virtual WindowBounds DesktopBounds() const = 0;
    // The pointer shows that the window waits for something.
    virtual void SetBusy(bool busy) = 0;
    // Said in a box over the window; the program goes on meanwhile. `text` is plain text.
    virtual void ShowMessage(std::string_view title, std::string_view text) = 0;
    // Opens a web address with the desktop's browser; a failure is not said.
    virtual void OpenAddress(std::string_view address) = 0;
    virtual TColor SystemColour(TSystemColour which) const = 0;
    virtual void SetCustomColours(const TCustomColours& colours) = 0;
};

} // namespace brennix
