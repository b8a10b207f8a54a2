#pragma once

#include "options/ExternalAddress.h"
#include "options/MonitorLink.h"
#include "options/OptionControls.h"
#include "options/OptionsLogic.h"
#include "options/OptionsWindow.h"
#include "platform/EchoLookup.h"
#include "settings/Placement.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace brennix {

// The title of the box that says why the external address lookup failed.
inline constexpr std::string_view kLookupFailedTitle = "Brennix: external address";

// The options window without a toolkit: the steps of its creation, the adapter list, the
// buttons, the external address lookup, where it goes when shown, and TOptionsLogic's
// copying between the settings and the controls. A view makes the controls, forwards their
// events here and shows what it is told through IOptionControls.
class TOptionsPresenter : public IOptionsWindow {
public:
    // `lookup` asks the echo service at `echoUrl`; without one the lookup button does nothing.
    TOptionsPresenter(IOptionControls& controls, IMonitorLink& monitor, IEchoLookup* lookup,
                      std::string echoUrl = ChosenEchoUrl());

    // Once the controls exist: the adapters listed and the stored one chosen, the controls
    // filled from the settings, the version, the hints and the colour dialog's custom colours.
    void FormCreate();

    // IOptionsWindow
    bool IsShown() const override { return controls_.WindowVisible(); }
    void ShowTotals(const TotalTexts& texts) override;
    void GetAdapters() override;
    void ListAdapters() override;
    void SetHideCaption(std::string_view caption) override;
    void ClickCheckBox(std::string_view name) override;

    // Events of the controls: a bound control changed, the user chose in the adapter list,
    // a button was clicked (false when the name is no button's).
    void ControlChanged(std::string_view name) { logic_.ControlChanged(name); }
    void AdapterChange();
    bool ButtonClicked(std::string_view name);

    // The window is about to show: the first time it goes where the first placement says
    // (centred on the desktop without one), every time onto the free part of its screen, and
    // the controls are filled from the settings. True the first time.
    bool Showing();
    // It shows.
    void Shown();
    // The window manager has framed it, so its outer size is known: placed once more.
    void FrameSettled(bool first);
    // It was hidden; the settings are written.
    void Hidden();

    // Where the window goes the first time it is shown, from its outer size.
    void SetFirstPlacement(std::function<WindowBounds(int width, int height)> place);
    // What the "Traffic history" button opens; the button shows only once this is set.
    void SetHistoryAction(std::function<void()> action);
    // The home page the link at the top leads to; without a web address there is no link.
    void SetHomePage(std::string_view page);
    void HomePageClicked();
    // Looks the external address up; the answer arrives later.
    void checkRealIP();
    bool LookupRunning() const { return lookup_ != nullptr && lookup_->Running(); }
    const std::string& EchoUrl() const { return echoUrl_; }

    TOptionsLogic& Logic() { return logic_; }

    // The names of the window's buttons, each with its action.
    static std::span<const std::string_view> ButtonNames();

private:
    struct ButtonAction {
        std::string_view name;
        void (TOptionsPresenter::*action)();
    };
    static std::span<const ButtonAction> ButtonActions();

    void ShowAdapterInfo();
    void PresetCustomColours();
    void PlaceFirst();
    void KeepOnScreen();
    void LookupEnded(const EchoAnswer& answer);
    void CloseOptions();
    void ExitProgram();
    void OpenHistory();
    void Button3Click();
    void Button4Click() { logic_.Button4Click(); }
    void Button6Click() { logic_.Button6Click(); }
    void Button7Click() { logic_.Button7Click(); }
    void Button10Click();
    void PresetDefaultClick();
    void PresetNiceClick();
    void PresetGhostClick() { logic_.btPresetGhostClick(); }
    void PresetMinimalClick();

    IOptionControls& controls_;
    IMonitorLink& monitor_;
    IEchoLookup* lookup_;
    std::string echoUrl_;
    TOptionsLogic logic_;
    bool placed_ = false;
    std::function<WindowBounds(int, int)> firstPlacement_;
    std::function<void()> historyAction_;
    std::string homePage_;
};

// Where each custom colour of the colour dialog comes from: the letter of its place and a
// swatch, or a colour of the system.
struct TCustomColourSource {
    char letter;
    std::string_view swatch; // empty: `system`
    TSystemColour system = TSystemColour::ButtonFace;
};
std::span<const TCustomColourSource> CustomColourSources();

} // namespace brennix
