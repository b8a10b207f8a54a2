/*
 * Carries out what the options window does, reaching each control by its name through
 * IOptionControls. FormCreate must run once the controls exist, and it fills them from the
 * monitor's state and settings. After that, a button click is looked up in one table and runs a
 * member function, and setting changes go through the shared TOptionsLogic. Showing, FrameSettled
 * and Hidden follow the window's appearances, with `placed_` telling the first from later ones.
 * The external address lookup is split in two: checkRealIP starts it and LookupEnded takes the
 * answer.
 */
#include "options/OptionsPresenter.h"

#include "options/HomePage.h"
#include "options/Presets.h"
#include "settings/ApplicationTitle.h"
#include "traffic/AdapterCatalogue.h"
#include "traffic/AddressText.h"
#include "traffic/TotalTexts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace brennix {

namespace {

// The letter, not the row's position, decides where a colour goes, so 'M' may stand between 'F'
// and 'G'. Rows without a swatch take their colour from the system.
constexpr std::array kCustomColours{
    TCustomColourSource{'A', "PanelDL"},
    TCustomColourSource{'B', "PanelDLAvg"},
    TCustomColourSource{'C', "PanelUL"},
    TCustomColourSource{'D', "PanelULAvg"},
    TCustomColourSource{'E', "PanelCombined"},
    TCustomColourSource{'F', "PanelBorder"},
    TCustomColourSource{'M', "PanelGrid"},
    TCustomColourSource{'G', "PanelBG"},
    TCustomColourSource{'H', "PanelFont"},
    TCustomColourSource{'I', "PanelSeparate"},
    TCustomColourSource{'J', "PanelShadow"},
    TCustomColourSource{'K', {}, TSystemColour::ButtonFace},
    TCustomColourSource{'L', {}, TSystemColour::Desktop},
};

} // namespace

std::span<const TCustomColourSource> CustomColourSources() {
    return kCustomColours;
}

std::span<const TOptionsPresenter::ButtonAction> TOptionsPresenter::ButtonActions() {
    using P = TOptionsPresenter;
    // ButtonNames repeats the count 13 for its own array. The two must change together, or its
    // copy would run past the end or leave empty names.
    static constexpr std::array<ButtonAction, 13> kButtons{{
        {"Button3", &P::Button3Click},
        {"Button9", &P::checkRealIP},
        {"Button1", &P::CloseOptions},
        {"Button5", &P::ExitProgram},
        {"Button4", &P::Button4Click},
        {"Button6", &P::Button6Click},
        {"Button7", &P::Button7Click},
        {"btPresetDefault", &P::PresetDefaultClick},
        {"btPresetNice", &P::PresetNiceClick},
        {"btPresetGhost", &P::PresetGhostClick},
        {"Button2", &P::PresetMinimalClick},
        {"btHistory", &P::OpenHistory},
        {"Button10", &P::Button10Click},
    }};
    return kButtons;
}

std::span<const std::string_view> TOptionsPresenter::ButtonNames() {
    // Built at the first call and kept for the program's life, so the returned span stays valid.
    // The views point at the string literals of the table.
    static const auto names = [] {
        std::array<std::string_view, 13> all{};
        const auto actions = ButtonActions();
        std::transform(actions.begin(), actions.end(), all.begin(),
                       [](const ButtonAction& a) { return a.name; });
        return all;
    }();
    return names;
}

// The controls, monitor and lookup are borrowed and must outlive the presenter. `logic_` works on
// the same controls and monitor.
TOptionsPresenter::TOptionsPresenter(IOptionControls& controls, IMonitorLink& monitor,
                                     IEchoLookup* lookup, std::string echoUrl)
    : controls_(controls), monitor_(monitor), lookup_(lookup), echoUrl_(std::move(echoUrl)),
      logic_(controls, monitor) {}

void TOptionsPresenter::FormCreate() {
    // The monitor chose its adapter when it started sampling; the list shows that choice.
    ListAdapters();
    controls_.SelectIndex("Adapter", monitor_.Settings().AdapterItemIndex);
    // Reads the selection back from the list, so it has to follow SelectIndex.
    ShowAdapterInfo();
    logic_.FormCreate();
    controls_.SetCaption("lVersionInfo", kApplicationTitle);
    controls_.SetHint("Button9", LookupHint(echoUrl_));
    controls_.SetVisible("btHistory", static_cast<bool>(historyAction_));
    SetHomePage(BuiltInHomePage());
    // Last, because it reads colours from swatches that must have been filled already.
    PresetCustomColours();
}

void TOptionsPresenter::PresetCustomColours() {
    // From the swatches as the settings read at start-up fill them; not refreshed later.
    TCustomColours colours{};
    for (const TCustomColourSource& source : CustomColourSources()) {
        // 'A' goes to place 0 and 'M' to place 12, so a new letter needs a place within
        // TCustomColours.
        colours[static_cast<std::size_t>(source.letter - 'A')] =
            source.swatch.empty() ? controls_.SystemColour(source.system)
                                  : controls_.Colour(source.swatch);
    }
    controls_.SetCustomColours(colours);
}

void TOptionsPresenter::ShowTotals(const TotalTexts& texts) {
    controls_.SetCaption("lbWindowsSession", texts.windowsSession);
    controls_.SetCaption("lbTotal", texts.total);
    controls_.SetCaption("lbSession", texts.session);
}

void TOptionsPresenter::GetAdapters() {
    monitor_.ReadAdapters();
    ListAdapters();
}

// Only appends: with 3 entries listed and 5 texts in the catalogue, it adds texts 3 and 4. Listed
// entries keep their positions, which other methods use as indexes into the catalogue. When
// nothing was gained, the list stays as it is.
void TOptionsPresenter::ListAdapters() {
    const auto& texts = monitor_.Adapters().Texts;
    for (auto i = static_cast<std::size_t>(std::max(controls_.EntryCount("Adapter"), 0));
         i < texts.size(); ++i) {
        controls_.AddEntry("Adapter", texts[i]);
    }
}

void TOptionsPresenter::SetHideCaption(std::string_view caption) {
    controls_.SetCaption("Button4", caption);
}

void TOptionsPresenter::ClickCheckBox(std::string_view name) {
    // The settings may have changed since (keys, another toggle): the box starts from them.
    logic_.GetSettings();
    logic_.MonitorCommand(name);
}

void TOptionsPresenter::AdapterChange() {
    monitor_.SelectAdapter(controls_.SelectedIndex("Adapter"));
    ShowAdapterInfo();
}

// A position below zero or past the catalogue's end counts as no adapter: both addresses show
// "---" and the list keeps its previous hint.
void TOptionsPresenter::ShowAdapterInfo() {
    const auto& entries = monitor_.Adapters().Entries;
    const int selected = controls_.SelectedIndex("Adapter");
    const bool known = selected >= 0 && static_cast<std::size_t>(selected) < entries.size();
    const TIfObj* entry = known ? entries[static_cast<std::size_t>(selected)].get() : nullptr;
    controls_.SetText("lbIPAddress", entry != nullptr ? std::string_view(entry->IP) : "---");
    controls_.SetText("lbMACAddress", entry != nullptr ? std::string_view(entry->Mac) : "---");
    if (entry != nullptr) {
        controls_.SetHint("Adapter", AdapterHint(*entry));
    }
}

// Names are compared exactly, and the first match runs before true is returned.
bool TOptionsPresenter::ButtonClicked(std::string_view name) {
    for (const ButtonAction& button : ButtonActions()) {
        if (button.name == name) {
            (this->*button.action)();
            return true;
        }
    }
    return false;
}

// Reading the adapters again may bring back the stored one, so the choice is made anew from the
// stored name and position. AdapterChange then passes the list's selection to the monitor and
// shows its addresses.
void TOptionsPresenter::Button3Click() {
    GetAdapters();
    const TSettingsFields& stored = monitor_.Settings();
    controls_.SelectIndex(
        "Adapter",
        ChooseAdapter(monitor_.Adapters(), stored.AdapterName, stored.AdapterItemIndex).Position);
    AdapterChange();
}

void TOptionsPresenter::Button10Click() {
    ClearMonitoredSession(monitor_.Sampling());
    // The texts are made after the clearing, so the panels show the cleared session at once.
    ShowTotals(MakeTotalTexts(monitor_.Sampling()));
}

void TOptionsPresenter::CloseOptions() {
    controls_.HideWindow();
}

void TOptionsPresenter::ExitProgram() {
    controls_.HideWindow();
    monitor_.CloseMonitor();
}

void TOptionsPresenter::OpenHistory() {
    // Calling an empty std::function would throw.
    if (historyAction_) {
        historyAction_();
    }
}

void TOptionsPresenter::PresetDefaultClick() {
    logic_.ApplyPreset(PresetDefault());
}

void TOptionsPresenter::PresetNiceClick() {
    logic_.ApplyPreset(PresetNice());
}

void TOptionsPresenter::PresetMinimalClick() {
    logic_.ApplyPreset(PresetMinimal());
}

// Passing an empty action hides the button again.
void TOptionsPresenter::SetHistoryAction(std::function<void()> action) {
    historyAction_ = std::move(action);
    controls_.SetVisible("btHistory", static_cast<bool>(historyAction_));
}

void TOptionsPresenter::SetHomePage(std::string_view page) {
    // HomePageLink's result is what gets kept. When it is empty the label is hidden and
    // HomePageClicked does nothing.
    homePage_ = HomePageLink(page);
    controls_.SetCaption("Label19", homePage_);
    controls_.SetVisible("Label19", !homePage_.empty());
}

void TOptionsPresenter::HomePageClicked() {
    // The address is the build's own or the program's, a checked web address; nothing from
    // outside reaches it.
    if (!homePage_.empty()) {
        controls_.OpenAddress(homePage_);
    }
}

// Consulted only for the first showing and its FrameSettled, so it has to be set before then to
// have an effect.
void TOptionsPresenter::SetFirstPlacement(std::function<WindowBounds(int, int)> place) {
    firstPlacement_ = std::move(place);
}

// The caller keeps the result and hands it to FrameSettled, which can no longer learn it from
// `placed_`.
bool TOptionsPresenter::Showing() {
    const bool first = !placed_;
    placed_ = true;
    if (first) {
        PlaceFirst();
    }
    // Runs after PlaceFirst so that it can correct a first placement too.
    KeepOnScreen();
    logic_.FormShow();
    return first;
}

void TOptionsPresenter::Shown() {
    monitor_.Trace("OptionsShown");
}

// The outer size may differ from the one Showing measured, so the first placement is worked out
// again. Later showings are only kept on the screen.
void TOptionsPresenter::FrameSettled(bool first) {
    if (first) {
        PlaceFirst();
    }
    KeepOnScreen();
}

void TOptionsPresenter::Hidden() {
    logic_.FormHide();
    monitor_.Trace("OptionsHidden");
}

void TOptionsPresenter::PlaceFirst() {
    const WindowBounds frame = controls_.FrameBounds();
    WindowBounds at{};
    if (firstPlacement_) {
        at = firstPlacement_(frame.width, frame.height);
    } else {
        // Centred on the desktop: all screens together.
        const WindowBounds desktop = controls_.DesktopBounds();
        // The desktop's own origin counts, as it can be negative. With left -1280, width 3200 and
        // a frame 500 wide, the window goes to -1280 + 1350 = 70.
        at.left = desktop.left + (desktop.width - frame.width) / 2;
        at.top = desktop.top + (desktop.height - frame.height) / 2;
    }
    if (at.left != frame.left || at.top != frame.top) {
        controls_.MoveFrame(at.left, at.top);
    }
}

void TOptionsPresenter::KeepOnScreen() {
    // Measured afresh, since PlaceFirst may just have moved the window. Only the position is
    // applied, never a size.
    const WindowBounds frame = controls_.FrameBounds();
    const WindowBounds kept = KeepWithin(frame, controls_.WorkArea());
    if (kept.left != frame.left || kept.top != frame.top) {
        controls_.MoveFrame(kept.left, kept.top);
    }
}

// Returns before touching the controls when there is no lookup or one is running, so the busy
// state is set only for a lookup that is started here.
void TOptionsPresenter::checkRealIP() {
    if (lookup_ == nullptr || lookup_->Running()) {
        return;
    }
    controls_.SetBusy(true);
    controls_.SetEnabled("Button9", false);
    monitor_.Trace("ExternalAddressAsked");
    // The callback holds a bare `this`, so it may run only while the presenter exists. The busy
    // state is set before the start, so even an immediate answer would find it in place to undo.
    lookup_->Start(echoUrl_, [this](const EchoAnswer& answer) { LookupEnded(answer); });
}

void TOptionsPresenter::LookupEnded(const EchoAnswer& answer) {
    // Undone before the outcome is looked at, so success and failure both leave the button usable,
    // and the message box opens with the busy state gone.
    controls_.SetBusy(false);
    controls_.SetEnabled("Button9", true);
    // An empty result means success, and the address is then read back from lblExtIP for the
    // trace. Other text is the reason for the failure, which is traced and shown.
    const std::string said = logic_.LookupEnded(answer.body, answer.whole, answer.error);
    if (said.empty()) {
        monitor_.Trace("ExternalAddress " + controls_.Text("lblExtIP"));
        return;
    }
    monitor_.Trace("ExternalAddressFailed: " + said);
    controls_.ShowMessage(kLookupFailedTitle, said);
}

} // namespace brennix
