#pragma once

#include "options/OptionControls.h"
#include "options/OptionsLogic.h"
#include "options/OptionsWindow.h"
#include "traffic/TotalTexts.h"

#include <QWidget>
#include <functional>
#include <map>
#include <string>

class IMonitorLink;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace brennix {
class TColourSwatch;
class TEchoLookup;
class TLinkLabel;
class TTrackBar;
} // namespace brennix

// The options window: created once after the monitor window, shown and hidden, never
// destroyed early. It lists the monitor's adapters, read before it is made, and starts
// sampling when it is created.
// Its controls are reached by name through IOptionControls; the logic behind them is
// TOptionsLogic.
// How long after showing the window manager has framed a window, so that its outer size is
// known.
inline constexpr int kFrameKnownMs = 300;

class TFormOptions : public QWidget, public brennix::IOptionControls, public IOptionsWindow {
    Q_OBJECT
public:
    explicit TFormOptions(IMonitorLink& monitor, QWidget* parent = nullptr);
    ~TFormOptions() override;

    void GetAdapters() override;
    // Adds to the list the monitor's adapters it does not show yet.
    void ListAdapters() override;
    // The adapter picked in the list is the one sampled from now on.
    void AdapterChange();
    void UpdateAdapterInfo();
    void Button3Click();
    void Button10Click();
    std::string GetIPAddress(int index);
    // Fills the three total panels.
    void ShowTotals(const brennix::TotalTexts& texts) override;
    bool IsShown() const override;
    void SetHideCaption(std::string_view caption) override;
    void ClickCheckBox(std::string_view name) override;
    // Looks the external address up; the answer arrives later.
    void checkRealIP();
    void GetColor(const std::string& swatch);
    void FontNameClick();
    void Label19Click();
    // The home page the link at the top leads to; without a web address there is no link.
    void SetHomePage(std::string_view page);

    // Where the window goes the first time it is shown, from its outer size: centred on the
    // desktop unless this says otherwise.
    void SetFirstPlacement(std::function<QPoint(QSize)> place);

    // What the "Traffic history" button opens; the button shows only once this is set.
    void SetHistoryAction(std::function<void()> action);

    int SelectedAdapter() const;
    brennix::TOptionsLogic& Logic() { return logic_; }
    // A control by its name, or nothing.
    QWidget* Control(std::string_view name) const;
    // Moves the window, frame and caption included, onto the free part of the screen it is
    // on (or nearest to) by the least distance; a window already there stays.
    void KeepOnScreen();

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
    bool WindowVisible() const override { return isVisible(); }
    void TakeFocus() override;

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
    void FormCreate();
    void SelectStoredAdapter();
    // The chosen adapter's addresses and hint.
    void ShowAdapterInfo();
    QLayout* CreateTopLine();
    QGroupBox* CreateInterfaceGroup();
    QGroupBox* CreateLayoutGroup();
    QGroupBox* CreateWindowGroup();
    QLayout* CreateRightColumn();
    QLayout* CreateTotalPanels();
    QWidget* Make(std::string_view name, QWidget* parent);
    QLabel* MakeLabel(const char* name, const char* caption, QWidget* parent,
                      QWidget* buddy = nullptr);
    QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent);
    QPoint FirstPlace(QSize frame) const;
    void PresetCustomColours();
    void LookupEnded();

    IMonitorLink& monitor_;
    brennix::TOptionsLogic logic_;
    std::map<std::string, QWidget*, std::less<>> controls_;
    brennix::TEchoLookup* lookup_ = nullptr;
    std::string echoUrl_;
    bool placed_ = false;
    std::function<QPoint(QSize)> firstPlacement_;
    std::function<void()> historyAction_;
};
