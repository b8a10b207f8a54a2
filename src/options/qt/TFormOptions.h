#pragma once

#include "options/OptionControls.h"
#include "options/OptionsPresenter.h"
#include "options/OptionsWindow.h"
#include "platform/qt/QtEchoLookup.h"
#include "traffic/TotalTexts.h"

#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace brennix {

class IMonitorLink;

class TColourSwatch;
class TLinkLabel;
class TTrackBar;

// The options window: created once after the monitor window, shown and hidden, never
// destroyed early. It lists the monitor's adapters, read before it is made, and starts
// sampling when it is created.
// Its controls are reached by name through IOptionControls; what they do is
// TOptionsPresenter's.
// How long after showing the window manager has framed a window, so that its outer size is
// known.
inline constexpr int kFrameKnownMs = 300;

class TFormOptions : public QWidget, public brennix::IOptionControls, public IOptionsWindow {
    Q_OBJECT
public:
    explicit TFormOptions(IMonitorLink& monitor, QWidget* parent = nullptr);
    ~TFormOptions() override;

    // IOptionsWindow, the presenter's.
    void GetAdapters() override { presenter_.GetAdapters(); }
    void ListAdapters() override { presenter_.ListAdapters(); }
    void ShowTotals(const brennix::TotalTexts& texts) override { presenter_.ShowTotals(texts); }
    bool IsShown() const override { return presenter_.IsShown(); }
    void SetHideCaption(std::string_view caption) override { presenter_.SetHideCaption(caption); }
    void ClickCheckBox(std::string_view name) override { presenter_.ClickCheckBox(name); }

    void GetColor(const std::string& swatch);
    void FontNameClick();
    // The home page the link at the top leads to; without a web address there is no link.
    void SetHomePage(std::string_view page) { presenter_.SetHomePage(page); }

    // Where the window goes the first time it is shown, from its outer size: centred on the
    // desktop unless this says otherwise.
    void SetFirstPlacement(std::function<brennix::WindowBounds(int width, int height)> place) {
        presenter_.SetFirstPlacement(std::move(place));
    }
    // What the "Traffic history" button opens; the button shows only once this is set.
    void SetHistoryAction(std::function<void()> action) {
        presenter_.SetHistoryAction(std::move(action));
    }

    brennix::TOptionsPresenter& Presenter() { return presenter_; }
    brennix::TOptionsLogic& Logic() { return presenter_.Logic(); }
    // A control by its name, or nothing.
    QWidget* Control(std::string_view name) const;

    // IOptionControls
    brennix::TCheckState State(std::string_view name) const override;
    void SetState(std::string_view name, brennix::TCheckState state) override;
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
    bool WindowVisible() const override { return isVisible(); }
    void TakeFocus() override;
    void HideWindow() override { hide(); }
    brennix::WindowBounds FrameBounds() const override;
    void MoveFrame(int left, int top) override { move(left, top); }
    brennix::WindowBounds WorkArea() const override;
    brennix::WindowBounds DesktopBounds() const override;
    void SetBusy(bool busy) override;
    void OpenAddress(std::string_view address) override;
    void ShowMessage(std::string_view title, std::string_view text) override;
    TColor SystemColour(brennix::TSystemColour which) const override;
    void SetCustomColours(const brennix::TCustomColours& colours) override;

    QGroupBox* GroupInterface = nullptr;
    QComboBox* Adapter = nullptr;
    QPushButton* Button3 = nullptr;
    QComboBox* UpdateInterval = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* lbIPAddress = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* lbMACAddress = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* lblExtIP = nullptr;
    QPushButton* Button9 = nullptr;
    QLabel* lVersionInfo = nullptr;
    brennix::TLinkLabel* Label19 = nullptr;
    brennix::TTrackBar* tpCount = nullptr;
    QLabel* lbTpCount = nullptr;
    QPushButton* FontName = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* btHistory = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* btPresetDefault = nullptr;
    QPushButton* btPresetNice = nullptr;
    QPushButton* btPresetGhost = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* lbWindowsSession = nullptr;
    QLabel* lbTotal = nullptr;
    QLabel* lbSession = nullptr;
    QPushButton* Button10 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLayout* CreateTopLine();
    QGroupBox* CreateInterfaceGroup();
    QGroupBox* CreateLayoutGroup();
    QGroupBox* CreateWindowGroup();
    QLayout* CreateRightColumn();
    QLayout* CreateTotalPanels();
    // A control of the tables, or one of the layout table's labels, buttons and groups with
    // its caption and hint from there.
    QWidget* Make(std::string_view name, QWidget* parent);
    QLabel* MakeLabel(std::string_view name, QWidget* parent, QWidget* buddy = nullptr);
    QPushButton* MakeButton(std::string_view name, QWidget* parent);
    QGroupBox* MakeGroup(std::string_view name);
    void Register(std::string_view name, QWidget* widget);
    static QString PlacedCaption(std::string_view name);

    brennix::TEchoLookup lookup_;
    brennix::TOptionsPresenter presenter_;
    std::map<std::string, QWidget*, std::less<>> controls_;
};

} // namespace brennix
