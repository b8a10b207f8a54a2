/*
 * Holds each control of the options window as a record found by name, filled first from the
 * window's layout and then from the control table. State, value and text go through one template
 * that stores a new value and then calls `changed`, while the other setters write the record
 * directly. The window's own state, such as its frame, messages and opened addresses, sits in
 * public fields that a test can set or read.
 */
#pragma once

#include "options/ControlTable.h"
#include "options/OptionControls.h"
#include "options/OptionsLayout.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace brennix {

// The options window's controls in memory, with the ranges and list entries of the control
// table and the change events of real controls: raised when a value really changes, also
// when the program changes it; swatches, captions and enabling raise none. Serves a shell
// that has no options window of its own, and tests.
class TMemoryControls : public IOptionControls {
public:
    // One record serves every kind of control and does not say which kind it is, so the setters do
    // not check that a call suits the control.
    struct Control {
        TCheckState state = TCheckState::Unchecked;
        int value = 0;
        // Limits for SetValue. A control without a row in the control table keeps 0 and 0, so
        // SetValue can only give it 0.
        int low = 0;
        int high = 0;
        std::string text;
        std::vector<std::string> entries;
        TColor colour = 0;
        bool enabled = true;
        std::string caption;
        int selectionLow = 0;
        int selectionHigh = 0;
        int selected = -1; // of the adapter list's entries
        std::string hint;
        // This control alone; whether the window is visible is kept apart, in `visible`.
        bool shown = true;
    };

    TMemoryControls() {
        for (const auto& place : OptionsWindowLayout()) {
            Control& c = controls_[std::string(place.name)];
            c.caption = place.caption;
            c.hint = place.hint;
            if (place.kind == TPlacedKind::ReadOnly) {
                c.text = place.caption;
            }
        }
        // Runs after the layout, so where both name a control the table's caption replaces the
        // layout's, while the hint stays.
        for (const auto& row : OptionControlRows()) {
            Control& c = controls_[std::string(row.name)];
            c.low = row.low;
            c.high = row.high;
            c.caption = row.caption;
            c.entries.assign(row.entries.begin(), row.entries.end());
            // Starts at the low limit, since the default of 0 may lie outside the range.
            c.value = row.low;
        }
        // These starting states are written straight into the records, so they raise no change.
        controls_["mode1"].state = TCheckState::Checked;
        controls_["UpdateInterval"].text = "1000";
    }

    // Receives the control's name after the new value is stored; while it is empty, changes are
    // stored silently.
    std::function<void(std::string_view)> changed;
    bool visible = false;
    // Called as the window hides, as a toolkit's hide event is.
    std::function<void()> hidden;
    // Counts the calls of TakeFocus.
    int focusTaken = 0;
    WindowBounds frame{0, 0, 460, 520};
    WindowBounds workArea{0, 0, 1920, 1040};
    WindowBounds desktop{0, 0, 1920, 1080};
    bool busy = false;
    // What the message boxes said: title and text.
    std::vector<std::pair<std::string, std::string>> messages;
    TCustomColours customColours{};
    std::vector<std::string> opened; // web addresses

    // Gives direct access to the record: writing through it raises no change and skips the range
    // and entry checks. An unknown name makes a new control.
    Control& operator[](std::string_view name) { return controls_[std::string(name)]; }

    // A user's click on a check box.
    void Click(std::string_view name, bool triple = false) {
        const auto state = At(name).state;
        // Goes through SetState, so a click raises a change as a user's would. Without `triple`,
        // every state but Checked becomes Checked.
        SetState(name, triple ? NextClickState(state)
                              : (state == TCheckState::Checked ? TCheckState::Unchecked
                                                               : TCheckState::Checked));
    }

    TCheckState State(std::string_view name) const override { return At(name).state; }
    void SetState(std::string_view name, TCheckState state) override {
        // Changes only the named control: checking one draw mode button does not uncheck the
        // others.
        Change(name, At(name).state, state);
    }
    int Value(std::string_view name) const override { return At(name).value; }
    void SetValue(std::string_view name, int value) override {
        const Control& c = At(name);
        // The change is judged after clamping: with limits 0 and 255, setting 300 stores 255, and
        // setting 300 again raises nothing.
        Change(name, At(name).value, std::clamp(value, c.low, c.high));
    }
    std::string Text(std::string_view name) const override { return At(name).text; }
    void SetText(std::string_view name, std::string_view text) override {
        const Control& c = At(name);
        // A list takes only text equal to one of its entries and otherwise keeps what it had, with
        // no change raised. A control without entries takes any text.
        if (!c.entries.empty() &&
            std::find(c.entries.begin(), c.entries.end(), text) == c.entries.end()) {
            return;
        }
        Change(name, At(name).text, std::string(text));
    }
    TColor Colour(std::string_view name) const override { return At(name).colour; }
    void SetColour(std::string_view name, TColor colour) override { At(name).colour = colour; }
    bool Enabled(std::string_view name) const override { return At(name).enabled; }
    void SetEnabled(std::string_view name, bool enabled) override { At(name).enabled = enabled; }
    std::string Caption(std::string_view name) const override { return At(name).caption; }
    void SetCaption(std::string_view name, std::string_view caption) override {
        At(name).caption = caption;
    }
    void SetSelectionRange(std::string_view name, int low, int high) override {
        At(name).selectionLow = low;
        At(name).selectionHigh = high;
    }
    int EntryCount(std::string_view name) const override {
        return static_cast<int>(At(name).entries.size());
    }
    void AddEntry(std::string_view name, std::string_view text) override {
        // Adds at the end and keeps duplicates, so earlier indexes stay valid; SetText accepts the
        // new text from then on.
        At(name).entries.emplace_back(text);
    }
    int SelectedIndex(std::string_view name) const override { return At(name).selected; }
    void SelectIndex(std::string_view name, int index) override {
        Control& c = At(name);
        // An index outside the entries, such as 3 in a list of three, clears the selection to -1.
        // No change is raised either way.
        c.selected = index >= 0 && index < static_cast<int>(c.entries.size()) ? index : -1;
    }
    void SetHint(std::string_view name, std::string_view hint) override { At(name).hint = hint; }
    void SetVisible(std::string_view name, bool shown) override { At(name).shown = shown; }
    bool WindowVisible() const override { return visible; }
    void TakeFocus() override { ++focusTaken; }
    void HideWindow() override {
        if (visible) {
            // Cleared before the callback, so hiding again from inside it does nothing; hiding a
            // hidden window does not call it at all.
            visible = false;
            if (hidden) {
                hidden();
            }
        }
    }
    WindowBounds FrameBounds() const override { return frame; }
    void MoveFrame(int left, int top) override {
        // Moves the frame without keeping it inside the work area; the size stays as it is.
        frame.left = left;
        frame.top = top;
    }
    WindowBounds WorkArea() const override { return workArea; }
    WindowBounds DesktopBounds() const override { return desktop; }
    void SetBusy(bool on) override { busy = on; }
    void ShowMessage(std::string_view title, std::string_view text) override {
        messages.emplace_back(title, text);
    }
    void OpenAddress(std::string_view address) override { opened.emplace_back(address); }
    TColor SystemColour(TSystemColour which) const override {
        return which == TSystemColour::ButtonFace ? 0x00F0F0F0 : 0x00FFFFFF;
    }
    void SetCustomColours(const TCustomColours& colours) override { customColours = colours; }

private:
    // Makes a default control for an unknown name, so a setter with a misspelt name succeeds on a
    // record of its own.
    Control& At(std::string_view name) { return controls_[std::string(name)]; }
    // Throws std::out_of_range for an unknown name, since a const map cannot add one; the getters
    // therefore need a name that exists.
    const Control& At(std::string_view name) const { return controls_.at(std::string(name)); }

    template <class T> void Change(std::string_view name, T& slot, T value) {
        if (slot == value) {
            return;
        }
        // Stored before the call, so a handler reads the new value, and setting that same value
        // again from the handler ends at the test above instead of looping.
        slot = value;
        if (changed) {
            changed(name);
        }
    }

    // A map keeps its elements in place as others are added, so a reference to one control stays
    // valid when a handler creates another.
    std::map<std::string, Control> controls_;
};

} // namespace brennix
