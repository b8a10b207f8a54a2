#pragma once

#include "app/TPlatform.h"
#include "graph/Canvas.h"
#include "graph/GlyphCache.h"
#include "graph/GraphRenderer.h"
#include "graph/PixelImage.h"
#include "graph/qt/QtGlyphRasteriser.h"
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

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QAction;
class TFormOptions;
class THistoryKeeper;

// The monitor window: holds every setting, the sampling state and the off-screen picture,
// and owns the timers. Closing it ends the program.
class TForm1 : public QWidget,
               public TSettingsFields,
               public TSamplingState,
               public brennix::TGraphState,
               public IMonitorLink {
    Q_OBJECT
public:
    explicit TForm1(TPlatform platform, QWidget* parent = nullptr);
    ~TForm1() override;

    // Settings file.
    void config_read();
    void config_write();
    // The all-time totals as they are to be stored: those of earlier runs and this run's.
    brennix::ByteTotals CountedTotals() const { return {TotDL + WSessDLCurr, TotUL + WSessULCurr}; }
    // For a program that ends without closing its window (exit() called by the toolkit):
    // writes the totals, if they changed, into the file as it is, touching nothing of the
    // window system.
    void SaveTotalsAtExit();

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
    // Gives the tray the context menu's items as they stand.
    void UpdateTrayMenu();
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

    // Window events.
    void FormCreate();
    void FormResize();
    void FormPaint();
    void FormActivate();
    void FormClose();
    // `modifiers` are brennix::KeyModifier bits.
    void FormKeyDown(int key, unsigned modifiers);
    void FormKeyUp(int key, unsigned modifiers);
    void FormMouseDown(Qt::MouseButton button, int x, int y);
    void FormMouseMove(Qt::MouseButtons buttons, int x, int y);
    void FormMouseUp();
    void ScrDblClick();
    // The desktop session asks whether it may end, and then ends: both answer yes (1) and
    // close the window at once, so everything is saved as on a normal exit.
    int WMQueryEndSession();
    int WMEndSession();

    brennix::WindowBounds OuterBounds() const;
    void SetOuterBounds(const brennix::WindowBounds& bounds);
    void ApplyBoundsAwaitingFrame();
    void ShowOptions();
    // Opens the traffic history store where the platform keeps one (once; later calls do
    // nothing) and offers its window in the menu.
    void OpenHistory();
    // The traffic history window, above the window it is opened from (the monitor when none
    // is named); nothing where no history is kept.
    void ShowHistory(QWidget* opener = nullptr);
    bool KeepsHistory() const { return history_ != nullptr; }

    // IMonitorLink
    TSettingsFields& Settings() override { return *this; }
    void SetSamplingEnabled(bool enabled) override;
    int CurrentSpeedCounter() const override { return SpeedCounter; }
    void RedrawGraph() override { DrawGraph(); }
    void Trace(std::string_view step) override;
    brennix::IInterfaceTable& Interfaces() override { return *interfaces_; }
    const brennix::TAdapterCatalogue& Adapters() const override { return catalogue_; }
    void ReadAdapters() override;
    const brennix::IScreen& Screen() const { return platform_.screen; }
    // The primary screen's width in device pixels: the history holds one sample per pixel.
    int ScreenPixelWidth() const { return platform_.screen.PrimaryPixelSize().width; }
    TSamplingState& Sampling() override { return *this; }
    int SamplingInterval() const override { return Timer1.interval(); }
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
    void CloseMonitor() override { close(); }

    TFormOptions* FormOptions = nullptr;

    // Drawing state (the graph's own fields come from TGraphState). Display is in device
    // pixels, so the graph stays crisp on a scaled screen.
    brennix::TPixelImage Display;
    qreal DisplayRatio = 1.0; // device pixels of Display per logical pixel of the window
    brennix::TQtGlyphRasteriser Glyphs;
    brennix::TGlyphCache Fonts{Glyphs};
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
    QTimer Timer1;
    QTimer clicktimer;
    QTimer TimerWindow;
    brennix::TTrayClicks TrayClicks; // the click counter that clicktimer decides on
    QMenu* displaypopup = nullptr;
    QAction* mTitle = nullptr;
    QAction* mHide = nullptr;
    QAction* mAlwaysonTop = nullptr;
    QAction* mHideonMouseOver = nullptr;
    QAction* mIgnoreMouse = nullptr;
    // The menu's items in menu order, as MenuItems() lists them.
    std::vector<QAction*> MenuActions;

signals:
    // The first complete picture has been painted into the window, once per window.
    void firstFramePainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    brennix::TFrameInput FrameInput();
    // Writes the settings file with the window at `bounds`; says a failed write.
    void WriteSettingsFile(const brennix::WindowBounds& bounds);
    // The window's bounds as the file keeps them: never beyond the top left corner.
    brennix::WindowBounds StoredBounds() const;
    // Writes the totals while the program runs, once they are due (see TTotalsSaving).
    void SaveTotalsWhenDue(bool historyCommitted);
    // Keeps the record of written totals, and says the first failure of a run of failed
    // writes on standard error and, with `inTray`, beside the tray icon.
    void NoteSettingsWrite(const brennix::FileWriteResult& result, brennix::ByteTotals totals,
                           bool inTray);
    void MakeContextMenu();
    // Clicks a check box of the options window, as the user would.
    void ClickOptionsBox(const char* name);
    // Shows the monitor without taking the keyboard from the window that has it.
    void ShowWithoutActivating();
    void BlinkStep(std::size_t step);
    bool Decorated() const;
    void ShowPictureToWindowSystem();

    TPlatform platform_;
    std::unique_ptr<TIfObj> emptyIfObj_;
    brennix::NoInterfaceTable noInterfaces_;
    brennix::IInterfaceTable* interfaces_ = &noInterfaces_;
    // Grows only: the sampler, the history and the options window hold on to its entries.
    brennix::TAdapterCatalogue catalogue_;
    std::unique_ptr<brennix::TTrafficSampler> sampler_;
    // Null when no history is kept.
    std::unique_ptr<THistoryKeeper> history_;
    bool historyOpened_ = false;
    // Made once the file's totals are read.
    std::optional<brennix::TTotalsSaving> totalsSaving_;
    bool firstFramePainted_ = false;
    std::string trayTipWithQuota_;
    // Bounds asked for before the window manager told us the frame's size; applied again
    // once it has, so a framed window does not grow by its frame at every start.
    std::optional<brennix::WindowBounds> boundsAwaitingFrame_;
    brennix::INativeWindows* windows_ = nullptr;
    // The native words as the window has them, the way a Win32 window keeps its own.
    brennix::TStyleWords styleWords_{brennix::WS_CAPTION | brennix::WS_THICKFRAME |
                                         brennix::WS_SYSMENU | brennix::WS_MINIMIZEBOX |
                                         brennix::WS_MAXIMIZEBOX,
                                     0, brennix::TBorderStyle::Sizeable};
    brennix::TKeyChord keyChord_;
    std::vector<brennix::BlinkStep> blinkSteps_;
    bool blinkInverted_ = false;
    QTimer blinkTimer_;
};
