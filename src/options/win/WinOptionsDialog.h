#pragma once

#include "options/ExternalAddress.h"
#include "options/OptionControls.h"
#include "options/OptionsLayout.h"
#include "options/OptionsPresenter.h"
#include "options/OptionsWindow.h"
#include "platform/StartAtLogin.h"
#include "platform/win/WinEchoService.h"
#include "settings/Placement.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

struct HWND__;
struct HFONT__;
struct HBRUSH__;

namespace brennix {

class IMonitorLink;

struct TControlRow;

// The options window on Win32: a modeless dialog made at run time from the window's layout
// table and the control table, so every control of the tables is there. Its controls are
// reached by name through IOptionControls; what they do is TOptionsPresenter's, the same as
// on every desktop.
class TWinOptionsDialog final : public IOptionControls, public IOptionsWindow {
public:
    // `echoUrl` is the service the external address is asked of.
    TWinOptionsDialog(IMonitorLink& monitor, std::string echoUrl = ChosenEchoUrl());
    ~TWinOptionsDialog() override;
    TWinOptionsDialog(const TWinOptionsDialog&) = delete;
    TWinOptionsDialog& operator=(const TWinOptionsDialog&) = delete;

    HWND__* Handle() const { return dialog_; }
    HWND__* Control(std::string_view name) const;
    TOptionsPresenter& Presenter() { return presenter_; }
    TOptionsLogic& Logic() { return presenter_.Logic(); }

    // Shows the window (centred on the desktop the first time, or where the first placement
    // puts it, later where it was left) and fills it from the settings.
    void Show();
    // Hides it; the settings are written.
    void Hide();
    // Where the window goes the first time it is shown, from its outer size.
    void SetFirstPlacement(std::function<WindowBounds(int width, int height)> place) {
        presenter_.SetFirstPlacement(std::move(place));
    }
    // What the "Traffic history" button opens; the button shows only once this is set.
    void SetHistoryAction(std::function<void()> action) {
        presenter_.SetHistoryAction(std::move(action));
    }
    // The home page the link at the top leads to; without a web address there is no link.
    void SetHomePage(std::string_view page) { presenter_.SetHomePage(page); }

    // Finds the dialog's controls and fills them, as the dialog is made.
    void Initialise(HWND__* dialog);
    // The dialog procedure's work; true when the message was handled, `result` its answer.
    bool Handle(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                std::intptr_t& result);

    // IOptionsWindow, the presenter's.
    bool IsShown() const override;
    void ShowTotals(const TotalTexts& texts) override { presenter_.ShowTotals(texts); }
    void GetAdapters() override { presenter_.GetAdapters(); }
    void ListAdapters() override { presenter_.ListAdapters(); }
    void SetHideCaption(std::string_view caption) override { presenter_.SetHideCaption(caption); }
    void ClickCheckBox(std::string_view name) override { presenter_.ClickCheckBox(name); }

    // IOptionControls
    TCheckState State(std::string_view name) const override;
    void SetState(std::string_view name, TCheckState state) override;
    int Value(std::string_view name) const override;
    void SetValue(std::string_view name, int value) override;
    std::string Text(std::string_view name) const override;
    void SetText(std::string_view name, std::string_view text) override;
    TColor Colour(std::string_view name) const override;
    void SetColour(std::string_view name, TColor colour) override;
    bool Enabled(std::string_view name) const override;
    void SetEnabled(std::string_view name, bool enabled) override;
    std::string Caption(std::string_view name) const override;
    void SetCaption(std::string_view name, std::string_view caption) override;
    void SetSelectionRange(std::string_view name, int low, int high) override;
    int EntryCount(std::string_view name) const override;
    void AddEntry(std::string_view name, std::string_view text) override;
    int SelectedIndex(std::string_view name) const override;
    void SelectIndex(std::string_view name, int index) override;
    void SetHint(std::string_view name, std::string_view hint) override;
    void SetVisible(std::string_view name, bool visible) override;
    bool WindowVisible() const override { return IsShown(); }
    void TakeFocus() override;
    void HideWindow() override { Hide(); }
    WindowBounds FrameBounds() const override;
    void MoveFrame(int left, int top) override;
    WindowBounds WorkArea() const override;
    WindowBounds DesktopBounds() const override;
    void SetBusy(bool busy) override;
    void OpenAddress(std::string_view address) override;
    void ShowMessage(std::string_view title, std::string_view text) override;
    TColor SystemColour(TSystemColour which) const override;
    void SetCustomColours(const TCustomColours& colours) override;

private:
    struct Item {
        const TPlacedControl* place = nullptr;
        const TControlRow* row = nullptr; // for controls bound to a setting
        HWND__* window = nullptr;
        HWND__* spin = nullptr; // the arrows of a number box
        HBRUSH__* brush = nullptr;
        TColor colour = 0;
    };

    void MakeControls();
    void SetUpControl(Item& item);
    void AddHint(HWND__* control, std::string_view hint);
    void Command(int id, int code);
    void Clicked(Item& item);
    void Changed(const Item& item);
    void ButtonClicked(std::string_view name);
    void GetColor(const std::string& swatch);
    void FontNameClick();
    void SetButtonFont(std::string_view family);
    Item* Find(std::string_view name);
    const Item* Find(std::string_view name) const;
    Item* FindByWindow(HWND__* window);
    Item* FindId(int id);

    WinEchoService lookup_;
    TOptionsPresenter presenter_;
    HWND__* dialog_ = nullptr;
    HWND__* tips_ = nullptr;
    HFONT__* boldFont_ = nullptr;
    HFONT__* smallFont_ = nullptr; // the address boxes'
    HFONT__* buttonFont_ = nullptr;
    std::map<std::string, Item, std::less<>> items_;
    // While the program sets a control, the control's own notification is not a change: the
    // setter raises the change itself, and only when the content really changed.
    int setting_ = 0;
    bool busy_ = false;
    std::unique_ptr<IStartAtLogin> startAtLogin_;
};

} // namespace brennix
