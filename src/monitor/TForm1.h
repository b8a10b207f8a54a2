#pragma once

#include "graph/Canvas.h"
#include "graph/GlyphCache.h"
#include "graph/GraphRenderer.h"
#include "graph/PixelImage.h"
#include "history/HistoryKeeping.h"
#include "monitor/MonitorWindow.h"
#include "monitor/TPlatform.h"
#include "monitor/WindowTimer.h"
#include "options/MonitorLink.h"
#include "platform/FileStore.h"
#include "platform/Tray.h"
#include "settings/Placement.h"
#include "settings/SettingsFields.h"
#include "settings/TotalsSaving.h"
#include "traffic/AdapterCatalogue.h"
#include "traffic/IfObj.h"
#include "traffic/SamplingState.h"
#include "traffic/TrafficSampler.h"
#include "window/Blink.h"
#include "window/KeyChord.h"
#include "window/MenuModel.h"
#include "window/StyleWords.h"
#include "window/TrayClicks.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brennix {

// The monitor: every setting, the sampling state, the off-screen picture and the tray
// picture, the history, the timers, the menu and what each key, click and timer does. It
// knows its window only through IMonitorWindow, so each shell shows the same monitor. Its
// window closing ends the program.
class TForm1 : public TSettingsFields,
               public TSamplingState,
               public brennix::TGraphState,
               public IMonitorLink {
public:
    // Attaches itself to `window` and runs FormCreate: the window is shown with its first
    // picture. Sampling starts with StartSampling.
    TForm1(TPlatform platform, IMonitorWindow& window);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Settings file.
    void config_read();
    void config_write();
    // The all-time totals as they are to be stored: those of earlier runs and this run's.
    brennix::ByteTotals CountedTotals() const { return {TotDL + WSessDLCurr, TotUL + WSessULCurr}; }
    // For a program that ends without closing its window (exit() called by the toolkit):
    // writes the totals, if they changed, into the file as it is, touching nothing of the
    // window system.
    void SaveTotalsAtExit();

    // The rest of the start, after the first picture: the history is opened, the adapters
    // are read, the stored one is chosen and the sampling timer starts. Once only.
    void StartSampling();
    bool SamplingStarted() const { return samplingStarted_; }

    // Hooks of the tick, the drawing and the window style.
    void Timer1Timer();
    void UpdateInterfaces();
    void DrawGraph();
    // Makes the window-behaviour settings the window's native state; keeps no state of its
    // own, so it may be called at any time (start-up, options window, hiding and showing).
    void SetFormStyle();
    // Pushes see-through, click-through and stacking onto the windows LinkedWindow names.
    void SetFormStyleExternal();
    void MakeShadedPalettes();
    void CreateTrayIcon();
    void UpdateTrayIcon();
    void RemoveTrayIcon();
    void DeletePeaks();
    void mPeakClick();
    void mResetGraphClick();
    void ToggleHide();
    void BlinkDisplay(int period);
    // The tray icon's mouse messages, with the cursor's screen point.
    void WMTrayIcon(brennix::TrayEvent event, int x, int y);
    void clicktimerTimer();
    void TimerWindowTimer();
    void MenuCommandChosen(brennix::MenuCommand command);
    // An entry of the context menu (or the tray's copy of it) was chosen, by position.
    void MenuChosen(std::size_t index);
    // A timer of the window fired.
    void TimerFired(brennix::TimerId id);

    // Window events. Sizes are the window's inside in device pixels, with the device pixels
    // per logical pixel.
    void FormCreate();
    void FormResize(int pixelWidth, int pixelHeight, double pixelRatio);
    void FormActivate();
    void FormDeactivate();
    void FormClose();
    // A key pressed (each repeat too) or released. `key` tells the physical key apart for
    // the chord (the toolkit's own code); `virtualKey` is its virtual-key code; `modifiers`
    // are brennix::KeyModifier bits as the event has them.
    void KeyPressed(int key, int virtualKey, unsigned modifiers);
    void KeyReleased(int key, int virtualKey, unsigned modifiers);
    // The commands of a key; `modifiers` as the chord counts them.
    void FormKeyDown(int virtualKey, unsigned modifiers);
    void FormKeyUp(int virtualKey, unsigned modifiers);
    // Left button pressed, the mouse moved with it held, any button released; points in
    // the window's logical pixels.
    void FormMouseDown(bool leftButton, int x, int y);
    void FormMouseMove(bool leftButtonHeld, int x, int y);
    void FormMouseUp();
    void ScrDblClick();
    // The context menu asked for at a screen point.
    void ContextMenu(int x, int y);
    // The desktop session asks whether it may end, and then ends: both answer yes (1) and
    // close the window at once, so everything is saved as on a normal exit.
    int WMQueryEndSession();
    int WMEndSession();

    brennix::WindowBounds OuterBounds() const { return window_.OuterBounds(); }
    void SetOuterBounds(const brennix::WindowBounds& bounds) { window_.SetOuterBounds(bounds); }
    // Whether the window has a frame the window manager draws around the inside.
    bool Decorated() const;
    void ShowOptions() { window_.ShowOptions(); }
    // Opens the traffic history store where the platform keeps one (once; later calls do
    // nothing) and offers its window in the menu.
    void OpenHistory();
    bool KeepsHistory() const { return history_ != nullptr; }
    brennix::history::IHistoryKeeper* History() { return history_.get(); }
    const brennix::IScreen& Screen() const { return platform_.screen; }
    // The primary screen's width in device pixels: the history holds one sample per pixel.
    int ScreenPixelWidth() const { return platform_.screen.PrimaryPixelSize().width; }
    // The context menu as it stands, in MenuItems() order, and one entry by its item's name.
    const std::vector<brennix::TrayMenuEntry>& MenuEntries() const { return menu_; }
    const brennix::TrayMenuEntry& MenuEntry(std::string_view name) const;
    // The picture is shown inverted: a blink step.
    bool BlinkInverted() const { return blinkInverted_; }

    // IMonitorLink
    TSettingsFields& Settings() override { return *this; }
    void RedrawGraph() override { DrawGraph(); }
    void Trace(std::string_view step) override;
    brennix::IInterfaceTable& Interfaces() override { return *interfaces_; }
    const brennix::TAdapterCatalogue& Adapters() const override { return catalogue_; }
    void ReadAdapters() override;
    void SelectAdapter(int position) override;
    TSamplingState& Sampling() override { return *this; }
    int SamplingInterval() const override { return Timer1.Interval(); }
    void SetSamplingInterval(int ms) override;
    void SetMenuChecks(bool ignoreMouse, bool alwaysOnTop, bool hideOnMouseOver) override;
    void SetMouseOverTimer(bool enabled) override;
    void SetOpacity(int alphaValue, bool alphaBlend) override;
    void ApplyWindowStyle() override { SetFormStyle(); }
    void RemakePalettes() override { MakeShadedPalettes(); }
    std::string HideCommandCaption() const override;
    void ResetGraph() override { mResetGraphClick(); }
    void SmoothPeaks() override { mPeakClick(); }
    void WriteSettings() override { config_write(); }
    void CloseMonitor() override { window_.Close(); }

    // Drawing state (the graph's own fields come from TGraphState). Display is in device
    // pixels, so the graph stays crisp on a scaled screen.
    brennix::TPixelImage Display;
    double DisplayRatio = 1.0; // device pixels of Display per logical pixel of the window
    brennix::TGlyphCache Fonts;
    brennix::TCanvas DrawCanvas;
    brennix::TGraphRenderer Renderer;
    brennix::TPixelImage TrayBitmap;
    int HistoryWidth = 0;
    bool bdrawn = false;

    // Input and window state.
    int DragStartX = -1;
    int DragStartY = -1;
    bool showoptions = false;
    int AlphaBlendValue = 255;
    bool AlphaBlend = false;

    std::string IniFileName;
    TWindowTimer Timer1;
    TWindowTimer clicktimer;
    TWindowTimer TimerWindow;
    brennix::TTrayClicks TrayClicks; // the click counter that clicktimer decides on

private:
    brennix::TFrameInput FrameInput();
    // Writes the settings file with the window at `bounds`; says a failed write.
    void WriteSettingsFile(const brennix::WindowBounds& bounds);
    // The settings file's text before a save; false, with the failure noted as a failed
    // write of `totals`, when what is at the path may not be replaced.
    bool ReadSettingsForSave(std::string& text, const brennix::ByteTotals& totals, bool inTray);
    // Says once, on standard error and beside the tray icon, that other users may change
    // the settings file's folder.
    void SayWhenFolderShared(const brennix::OwnFileRead& read);
    // The window's bounds as the file keeps them: never beyond the top left corner.
    brennix::WindowBounds StoredBounds() const;
    // Writes the totals while the program runs, once they are due (see TTotalsSaving).
    void SaveTotalsWhenDue(bool historyCommitted);
    // Keeps the record of written totals, and says the first failure of a run of failed
    // writes on standard error and, with `inTray`, beside the tray icon.
    void NoteSettingsWrite(const brennix::FileWriteResult& result, brennix::ByteTotals totals,
                           bool inTray);
    void MakeContextMenu();
    // Gives the window and the tray the menu as it stands.
    void MenuEntriesChanged();
    void SetMenuEntry(std::string_view name, const brennix::TrayMenuEntry& entry);
    // Clicks a check box of the options window, as the user would.
    void ClickOptionsBox(std::string_view name);
    void BlinkStep();
    void ShowPictureToWindowSystem();
    bool OptionsShown();

    TPlatform platform_;
    IMonitorWindow& window_;
    std::unique_ptr<TIfObj> emptyIfObj_;
    brennix::NoInterfaceTable noInterfaces_;
    brennix::IInterfaceTable* interfaces_ = &noInterfaces_;
    // Grows only: the sampler, the history and the options window hold on to its entries.
    brennix::TAdapterCatalogue catalogue_;
    std::unique_ptr<brennix::TTrafficSampler> sampler_;
    bool samplingStarted_ = false;
    // Null when no history is kept.
    std::unique_ptr<brennix::history::IHistoryKeeper> history_;
    bool historyOpened_ = false;
    // Made once the file's totals are read.
    std::optional<brennix::TTotalsSaving> totalsSaving_;
    // The settings file as the start read it: a save replaces no other text that has no
    // settings in it.
    std::string settingsTextAtStart_;
    std::string trayTipWithQuota_;
    std::vector<brennix::TrayMenuEntry> menu_;
    brennix::INativeWindows* windows_ = nullptr;
    // The native words as the window has them, the way a Win32 window keeps its own.
    brennix::TStyleWords styleWords_{brennix::WS_CAPTION | brennix::WS_THICKFRAME |
                                         brennix::WS_SYSMENU | brennix::WS_MINIMIZEBOX |
                                         brennix::WS_MAXIMIZEBOX,
                                     0, brennix::TBorderStyle::Sizeable};
    brennix::TKeyChord keyChord_;
    std::vector<brennix::BlinkStep> blinkSteps_;
    std::size_t blinkStep_ = 0;
    bool blinkInverted_ = false;
    TWindowTimer blinkTimer_;
};

} // namespace brennix
