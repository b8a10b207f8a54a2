#pragma once

#include "app/TPlatform.h"
#include "graph/Canvas.h"
#include "graph/GraphRenderer.h"
#include "graph/QtFontSource.h"
#include "settings/Placement.h"
#include "settings/SettingsFields.h"
#include "settings/options/MonitorLink.h"
#include "traffic/IfObj.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

class QMenu;
class QAction;
class TFormOptions;

// The monitor window: holds every setting, the sampling state and the off-screen picture,
// and owns the timers. Closing it ends the program.
class TForm1 : public QWidget,
               public TSettingsFields,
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
    void SetFormStyle();
    void MakeShadedPalettes();
    void CreateTrayIcon();
    void UpdateTrayIcon();
    void RemoveTrayIcon();
    void DeletePeaks();
    void BlinkDisplay(int period);

    // Window events.
    void FormCreate();
    void FormResize();
    void FormPaint();
    void FormActivate();
    void FormClose();
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);

    brennix::WindowBounds OuterBounds() const;
    void SetOuterBounds(const brennix::WindowBounds& bounds);
    void ShowOptions();

    // IMonitorLink
    TSettingsFields& Settings() override { return *this; }
    void SetSamplingEnabled(bool enabled) override;
    int CurrentSpeedCounter() const override { return SpeedCounter; }
    void RedrawGraph() override { DrawGraph(); }
    void SaveSettings() override { config_write(); }
    void Trace(std::string_view step) override;

    TFormOptions* FormOptions = nullptr;

    // Runtime state of sampling.
    int SpeedCounter = 0;
    int globalx = 0;
    bool HistoryWrapped = false;
    std::uint64_t LastTick = 0;
    std::uint64_t WSessDL = 0;
    std::uint64_t WSessUL = 0;
    std::uint64_t WSessDLCurr = 0;
    std::uint64_t WSessULCurr = 0;
    std::uint64_t TotDL = 0;
    std::uint64_t TotUL = 0;
    TIfObj* CurrentIfObj = nullptr;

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
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    brennix::TFrameInput FrameInput();

    TPlatform platform_;
    std::unique_ptr<TIfObj> emptyIfObj_;
};
