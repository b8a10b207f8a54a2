#pragma once

#include "app/TPlatform.h"
#include "graph/Canvas.h"
#include "graph/GraphRenderer.h"
#include "graph/QtFontSource.h"
#include "settings/Placement.h"
#include "settings/SettingsFields.h"
#include "settings/options/MonitorLink.h"
#include "traffic/IfObj.h"
#include "traffic/SamplingState.h"
#include "traffic/TrafficSampler.h"
#include "window/KeyChord.h"
#include "window/StyleWords.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QMenu;
class QAction;
class TFormOptions;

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
    void BlinkDisplay(int period);

    // Window events.
    void FormCreate();
    void FormResize();
    void FormPaint();
    void FormActivate();
    void FormClose();
    // `modifiers` are brennix::KeyModifier bits.
    void FormKeyUp(int key, unsigned modifiers);
    // The desktop session asks whether it may end, and then ends: both answer yes (1) and
    // close the window at once, so everything is saved as on a normal exit.
    int WMQueryEndSession();
    int WMEndSession();

    brennix::WindowBounds OuterBounds() const;
    void SetOuterBounds(const brennix::WindowBounds& bounds);
    void ApplyBoundsAwaitingFrame();
    void ShowOptions();

    // IMonitorLink
    TSettingsFields& Settings() override { return *this; }
    void SetSamplingEnabled(bool enabled) override;
    int CurrentSpeedCounter() const override { return SpeedCounter; }
    void RedrawGraph() override { DrawGraph(); }
    void Trace(std::string_view step) override;
    brennix::IInterfaceTable& Interfaces() override { return *interfaces_; }
    int ScreenPixelWidth() const override { return platform_.screen.PrimaryPixelSize().width; }
    TSamplingState& Sampling() override { return *this; }

    TFormOptions* FormOptions = nullptr;

    // Drawing state (the graph's own fields come from TGraphState). Display is in device
    // pixels, so the graph stays crisp on a scaled screen.
    QImage Display;
    brennix::TQtFontSource Fonts;
    brennix::TCanvas DrawCanvas;
    brennix::TGraphRenderer Renderer;
    QImage TrayBitmap;
    int HistoryWidth = 0;
    bool bdrawn = false;

    // Input and window state.
    bool TrayDblClicked = false;
    int DragStartX = -1;
    int DragStartY = -1;
    bool showoptions = false;
    int AlphaBlendValue = 255;
    bool AlphaBlend = false;

    std::string IniFileName;
    QTimer Timer1;
    QTimer clicktimer;
    QTimer TimerWindow;
    int clickCount = -1;
    QMenu* displaypopup = nullptr;
    QAction* mTitle = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    brennix::TFrameInput FrameInput();
    bool Decorated() const;
    void ShowPictureToWindowSystem();

    TPlatform platform_;
    std::unique_ptr<TIfObj> emptyIfObj_;
    brennix::NoInterfaceTable noInterfaces_;
    brennix::IInterfaceTable* interfaces_ = &noInterfaces_;
    std::unique_ptr<brennix::TTrafficSampler> sampler_;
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
};
