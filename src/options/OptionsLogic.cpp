/*
 * Moves values between the monitor's settings and the options window's named controls, and has the
 * monitor apply them. One table of rows drives both directions: GetSettings fills every control
 * from its row's field, and SetSettings reads the controls back and then updates menu checks,
 * opacity, style, palettes and graph. Control changes, presets, dialog choices and monitor
 * commands all end in SetSettings, which works on the whole window and not just the control that
 * changed. Since setting a control from code raises its change event, two flags steer nested
 * calls: dontupdate_ stops them during a fill, and monitorCommand_ keeps them from taking the
 * focus.
 */
#include "options/OptionsLogic.h"

#include "options/ExternalAddress.h"
#include "settings/Opacity.h"

#include <algorithm>
#include <string>

namespace brennix {

namespace {

// The lowest transparency, in percent, that the bar may hold while cbClickThrough is checked.
// SetSettings enforces it; GetSettings only shows the bar's selected part as 20 to 100 instead of
// 0 to 100.
constexpr int kClickThroughFloor = 20;

// Joins several lambdas into one object with all their call operators, so that std::visit can pick
// one by the type a variant holds.
template <class... F> struct Overloaded : F... { using F::operator()...; };

std::string Percent(int value) {
    return std::to_string(value) + "%";
}

} // namespace

// Both references are kept, so the controls and the monitor must outlive this object. No control
// is touched before FormCreate or another call.
TOptionsLogic::TOptionsLogic(IOptionControls& controls, IMonitorLink& monitor)
    : controls_(controls), monitor_(monitor) {}

// A greyed box counts as not checked.
bool TOptionsLogic::Checked(std::string_view name) const {
    return controls_.State(name) == TCheckState::Checked;
}

void TOptionsLogic::FormCreate() {
    dontupdate_ = true;
    GetSettings();
    dontupdate_ = false;
}

// Every showing starts again from "---", so an address from an earlier lookup does not stay, and
// the controls are refilled from the current settings.
void TOptionsLogic::FormShow() {
    dontupdate_ = true;
    controls_.SetText("lblExtIP", "---");
    GetSettings();
    dontupdate_ = false;
}

// SetSettings changes the fields in memory without calling WriteSettings, so hiding the window is
// the point where this class has them written.
void TOptionsLogic::FormHide() {
    monitor_.WriteSettings();
}

// The row's kind decides which member pointer is taken from its setting; a row whose kind and
// setting type disagree makes std::get throw. The flag is raised because an apply halfway through
// would copy controls not yet filled back over the settings.
void TOptionsLogic::GetSettings() {
    dontupdate_ = true;
    TSettingsFields& f = monitor_.Settings();
    for (const TControlRow& row : OptionControlRows()) {
        const auto& c = row.setting;
        switch (row.kind) {
        case TControlKind::Swatch:
            controls_.SetColour(row.name, f.*std::get<TColor TSettingsFields::*>(c));
            break;
        case TControlKind::Check:
            controls_.SetState(row.name, f.*std::get<bool TSettingsFields::*>(c)
                                             ? TCheckState::Checked
                                             : TCheckState::Unchecked);
            break;
        case TControlKind::Triple:
            // A stored number other than 1 or 2 shows as unchecked, and the next apply then stores
            // 0.
            controls_.SetState(row.name,
                               IntToState(f.*std::get<std::int32_t TSettingsFields::*>(c)));
            break;
        case TControlKind::Number:
        case TControlKind::Track: {
            const int value = f.*std::get<std::int32_t TSettingsFields::*>(c);
            // A field outside the row's range is shown at the nearer limit; the field itself
            // changes only at the next apply.
            controls_.SetValue(row.name, std::clamp(value, row.low, row.high));
            break;
        }
        case TControlKind::List: {
            // A row without a member pointer stands for the sampling interval, which is asked of
            // the monitor and not read from a settings field.
            const std::int64_t value = std::holds_alternative<std::monostate>(c)
                                           ? monitor_.SamplingInterval()
                                           : f.*std::get<std::int32_t TSettingsFields::*>(c);
            // SetText selects only an entry spelled exactly so and otherwise leaves the old
            // selection, so the number is first turned into an entry's text.
            controls_.SetText(row.name, NearestEntry(row.entries, value));
            break;
        }
        case TControlKind::Text:
            controls_.SetText(row.name, f.*std::get<std::string TSettingsFields::*>(c));
            break;
        case TControlKind::FontButton:
            // The text is what SetSettings reads back as the font name; the caption is what the
            // button shows.
            controls_.SetText(row.name, f.FontName);
            controls_.SetCaption(row.name, f.FontName);
            break;
        // The three mode buttons share one field, so SetDrawMode sets them together after the
        // loop.
        case TControlKind::Radio:
            break;
        }
    }
    SetDrawMode(f.drawmode);
    // Read from the bar and not from the field, so the label agrees with a value the clamp
    // changed.
    controls_.SetCaption("lbTpCount", Percent(controls_.Value("tpCount")));
    const bool clickThrough = Checked("cbClickThrough");
    controls_.SetSelectionRange("tpCount", clickThrough ? kClickThroughFloor : 0, 100);
    controls_.SetEnabled("HideBorder", !clickThrough);
    FollowGridUnits();
    FollowDrawMode();
    // Lowered outright, not put back to its earlier value, so a guard the caller raised ends here
    // too.
    dontupdate_ = false;
}

// With `special` the window style is applied as well. Every control is copied, so the window must
// have been filled before the first call that gets past the guard.
void TOptionsLogic::SetSettings(bool special) {
    if (dontupdate_) {
        return;
    }
    TSettingsFields& f = monitor_.Settings();
    controls_.SetEnabled("HideBorder", !Checked("cbClickThrough"));
    for (const TControlRow& row : OptionControlRows()) {
        const auto& c = row.setting;
        switch (row.kind) {
        case TControlKind::Swatch:
            f.*std::get<TColor TSettingsFields::*>(c) = controls_.Colour(row.name);
            break;
        case TControlKind::Check:
            f.*std::get<bool TSettingsFields::*>(c) = Checked(row.name);
            break;
        case TControlKind::Triple:
            f.*std::get<std::int32_t TSettingsFields::*>(c) = StateToInt(controls_.State(row.name));
            break;
        case TControlKind::Number:
            f.*std::get<std::int32_t TSettingsFields::*>(c) = controls_.Value(row.name);
            break;
        case TControlKind::List:
            // A list without a selection keeps the value it stands for.
            if (const auto number = NumberOf(controls_.Text(row.name))) {
                // The variant decides where the number goes: the sampling interval to the monitor,
                // an integer member to its field. The last lambda is there because std::visit must
                // accept every alternative.
                std::visit(
                    Overloaded{[&](std::monostate) { monitor_.SetSamplingInterval(*number); },
                               [&](std::int32_t TSettingsFields::*m) { f.*m = *number; },
                               [](auto) {}},
                    c);
            }
            break;
        case TControlKind::Text:
            f.*std::get<std::string TSettingsFields::*>(c) = controls_.Text(row.name);
            break;
        case TControlKind::FontButton:
            f.FontName = controls_.Text(row.name);
            break;
        // Both are stored after the loop: the radio buttons together as one draw mode, the bar
        // where the click-through floor can be checked.
        case TControlKind::Radio:
        case TControlKind::Track:
            break;
        }
    }
    f.drawmode = GetDrawMode();
    FollowGridUnits();
    FollowDrawMode();
    // These calls read the fields, so they must follow the loop that stores them.
    monitor_.SetMenuChecks(f.bClickThrough, f.bOnTop, f.bHideOnMouseOver);
    monitor_.SetMouseOverTimer(f.bHideOnMouseOver);

    f.tpCount = controls_.Value("tpCount");
    controls_.SetCaption("lbTpCount", Percent(f.tpCount));
    const bool clickThrough = Checked("cbClickThrough");
    controls_.SetSelectionRange("tpCount", clickThrough ? kClickThroughFloor : 0, 100);
    // With click-through on and the bar at 5, the field first holds 5. The nested call stores 20,
    // finds it not below the floor and so goes no deeper; since `f` is a reference, the alpha
    // below is worked out from 20.
    if (clickThrough && controls_.Value("tpCount") < kClickThroughFloor) {
        // Moving the bar raises its change event, which applies everything again with the
        // floor stored; this call then goes on with that stored value.
        controls_.SetValue("tpCount", kClickThroughFloor);
    }
    const int alpha = AlphaFromTransparency(f.tpCount);
    monitor_.SetOpacity(alpha, alpha < 255);
    if (special) {
        monitor_.ApplyWindowStyle();
    }
    // The palettes come first, so the redraw can use the colours just stored.
    monitor_.RemakePalettes();
    monitor_.RedrawGraph();
    if (controls_.WindowVisible() && !monitorCommand_) {
        controls_.TakeFocus();
    }
}

void TOptionsLogic::FollowGridUnits() {
    const bool on = Checked("cbGridUnits");
    controls_.SetEnabled("Label1", on);
    controls_.SetEnabled("GridUnit", on);
}

// Reads the mode buttons and not the field, so they must be set first; GetSettings calls
// SetDrawMode before it. Scaling equally is offered in every mode but mode1, and the "Combined"
// label is enabled only there.
void TOptionsLogic::FollowDrawMode() {
    const bool single = Checked("mode1");
    controls_.SetEnabled("cbScaleEqually", !single);
    controls_.SetEnabled("Label4", single);
}

// Names without a row, and rows with any other event kind, are ignored. Events raised during a
// fill also arrive here and end at the guard in SetSettings.
void TOptionsLogic::ControlChanged(std::string_view name) {
    const TControlRow* row = FindControl(name);
    if (row == nullptr) {
        return;
    }
    if (row->event == TControlEvent::Apply) {
        UpdateThisControl();
    } else if (row->event == TControlEvent::ApplyStyle) {
        UpdateThisSpecialControl();
    }
}

// A triple-state box moves one step, for example from greyed to checked; any other box is simply
// flipped.
void TOptionsLogic::MonitorCommand(std::string_view name) {
    const TControlRow* row = FindControl(name);
    if (row == nullptr) {
        return;
    }
    const TCheckState state = controls_.State(name);
    const TCheckState next =
        row->kind == TControlKind::Triple
            ? NextClickState(state)
            : (state == TCheckState::Checked ? TCheckState::Unchecked : TCheckState::Checked);
    // Setting the box raises its change event, which applies; nested applies (the
    // transparency floor) happen inside this call.
    const bool outer = monitorCommand_;
    monitorCommand_ = true;
    controls_.SetState(name, next);
    // Put back to its earlier value, not to false, so a command run inside another does not end
    // the outer one's hold on the focus.
    monitorCommand_ = outer;
}

void TOptionsLogic::ColourChosen(std::string_view swatch, TColor colour) {
    controls_.SetColour(swatch, colour);
    // The background colour is also the colour the window style keys out.
    SetSettings(swatch == "PanelBG");
    if (controls_.WindowVisible()) {
        controls_.TakeFocus();
    }
}

// A size of 40 becomes 32 and a size of 5 becomes 8.
void TOptionsLogic::FontChosen(std::string_view family, int size, bool bold) {
    // The change events of these controls apply at once; the font name is set first, so
    // every apply already sees the chosen font.
    controls_.SetText("FontName", family);
    controls_.SetCaption("FontName", family);
    controls_.SetValue("FontSize", std::clamp(size, 8, 32));
    controls_.SetState("cbBold", bold ? TCheckState::Checked : TCheckState::Unchecked);
    // Choosing the font already in use changes no control and raises no event; this call applies
    // in that case too.
    UpdateThisControl();
}

// Falls back to 1 when no button is checked, and mode0 wins if several are.
int TOptionsLogic::GetDrawMode() const {
    if (Checked("mode0")) {
        return 0;
    }
    return Checked("mode2") ? 2 : 1;
}

// Any number other than 0 or 2 selects mode1. The callers here hold dontupdate_ raised: going from
// 0 to 2, both buttons can be checked for a moment, and an apply then would store 0.
void TOptionsLogic::SetDrawMode(int mode) {
    const std::string_view chosen = mode == 0 ? "mode0" : (mode == 2 ? "mode2" : "mode1");
    // The chosen button first: a checked radio button of a group cannot be unchecked alone.
    controls_.SetState(chosen, TCheckState::Checked);
    for (const std::string_view other : {"mode0", "mode1", "mode2"}) {
        if (other != chosen) {
            controls_.SetState(other, TCheckState::Unchecked);
        }
    }
}

// Changes controls only; the settings follow when the caller runs SetSettings after the last step.
void TOptionsLogic::ApplyStep(const TPresetStep& step) {
    switch (step.action) {
    case TPresetAction::Colour:
        controls_.SetColour(step.control, static_cast<TColor>(step.number));
        break;
    case TPresetAction::State:
        controls_.SetState(step.control, IntToState(static_cast<int>(step.number)));
        break;
    case TPresetAction::Value:
        controls_.SetValue(step.control, static_cast<int>(step.number));
        break;
    case TPresetAction::FirstEntry:
        // A control without a row or without entries is skipped, as front() on an empty list is
        // undefined.
        if (const TControlRow* row = FindControl(step.control); row && !row->entries.empty()) {
            controls_.SetText(step.control, row->entries.front());
        }
        break;
    case TPresetAction::DrawMode:
        SetDrawMode(static_cast<int>(step.number));
        break;
    case TPresetAction::Font:
        controls_.SetText(step.control, step.text);
        controls_.SetCaption(step.control, step.text);
        break;
    case TPresetAction::Caption:
        controls_.SetCaption(step.control, step.text);
        break;
    }
}

// The steps are applied together at the end instead of one by one. Controls the preset does not
// name keep their state.
void TOptionsLogic::ApplyPreset(std::span<const TPresetStep> preset) {
    dontupdate_ = true;
    for (const TPresetStep& step : preset) {
        ApplyStep(step);
    }
    // Must be lowered before SetSettings, which would otherwise return at once.
    dontupdate_ = false;
    SetSettings(true);
}

// The button's caption is the only record of which way the next click goes, so a Caption step in
// the lists is what turns it round.
void TOptionsLogic::btPresetGhostClick() {
    dontupdate_ = true;
    if (controls_.Caption("btPresetGhost") == kGhostCaption) {
        for (const TPresetStep& step : PresetGhost()) {
            ApplyStep(step);
        }
        dontupdate_ = false;
    } else {
        for (const TPresetStep& step : PresetUnghost()) {
            ApplyStep(step);
        }
        dontupdate_ = false;
        // Set with the guard down, so a real change applies at once. If click-through is still
        // checked, the floor moves the bar from 0 back to 20.
        controls_.SetValue("tpCount", 0);
    }
    SetSettings(true);
}

// An address found wins even when an error came with it, and an empty result means there is
// nothing to tell.
std::string TOptionsLogic::LookupEnded(std::string_view answer, bool whole,
                                       std::string_view error) {
    switch (ReadEchoAnswer(answer, whole)) {
    case EchoReading::Address:
        controls_.SetText("lblExtIP", LeadingAddress(answer));
        return {};
    case EchoReading::NoAddress:
        // Waiting longer would not have changed that.
        return kNoAddressText;
    case EchoReading::Unfinished:
        return error.empty() ? std::string(kNoAddressText) : std::string(error);
    // With no answer at all the error is passed on as it is, even when it is empty.
    case EchoReading::Empty:
        break;
    }
    return std::string(error);
}

void TOptionsLogic::Button4Click() {
    monitor_.ToggleHide();
    // Asked for after the toggle, so the button names what the next click does: "S&how" once the
    // monitor is hidden.
    controls_.SetCaption("Button4", monitor_.HideCommandCaption());
}

} // namespace brennix
