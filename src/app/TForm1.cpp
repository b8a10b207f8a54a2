/*
 * Runs the monitor window: it loads settings, samples traffic on a timer, draws the graph into an
 * off-screen picture and paints that picture into the window. A tick goes from Timer1Timer through
 * UpdateInterfaces to DrawGraph, which marks the picture as drawn and schedules a repaint;
 * FormPaint only copies it. The window object is itself the settings, sampling and graph state
 * handed to the helpers, so a setting changed elsewhere takes effect on the next draw or style
 * call. Start-up order matters: menu and canvas first, then settings, style, show and the first
 * frame. Closing stops the timers, saves and quits the program.
 */
#include "app/TForm1.h"

#include "app/HistoryKeeper.h"
#include "app/QtKeys.h"
#include "app/QtPixelImage.h"
#include "graph/TrayMiniature.h"
#include "options/qt/TFormOptions.h"
#include "platform/FileStore.h"
#include "platform/ProfileFile.h"
#include "settings/ApplicationTitle.h"
#include "settings/Opacity.h"
#include "settings/SettingsFile.h"
#include "window/KeyCommands.h"
#include "window/LinkedWindowNames.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <algorithm>

using namespace brennix;

// The order of the body counts: the interface table is chosen before the sampler is bound to it,
// and the native window access is stored before FormCreate, which already styles and shows the
// window.
TForm1::TForm1(TPlatform platform, QWidget* parent)
    : QWidget(parent), platform_(std::move(platform)) {
    // With no table from the platform, interfaces_ keeps pointing at the built-in empty one, so
    // the dereference below is valid either way.
    if (platform_.interfaces != nullptr) {
        interfaces_ = platform_.interfaces;
    }
    sampler_ = std::make_unique<brennix::TTrafficSampler>(*interfaces_);
    setMinimumSize(8, 8);
    // Every paint covers the whole window (the picture, or the background before there is
    // one), so Qt need not fill it first: at a screen-wide window that fill is a sixth of a
    // tick.
    setAttribute(Qt::WA_OpaquePaintEvent);
    clicktimer.setInterval(222);
    TimerWindow.setInterval(380);
    blinkTimer_.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(&clicktimer, &QTimer::timeout, this, &TForm1::clicktimerTimer);
    connect(&TimerWindow, &QTimer::timeout, this, &TForm1::TimerWindowTimer);
    windows_ = platform_.windows;
    FormCreate();
}

// Defined here rather than in the header because the history keeper is only forward declared
// there, and its unique_ptr needs the complete type to delete it.
TForm1::~TForm1() = default;

void TForm1::Trace(std::string_view step) {
    if (platform_.trace) {
        platform_.trace(step);
    }
}

// Brings the window from blank state to its first picture. It runs inside the constructor, while
// FormOptions is still null, so the resize handling and DrawGraph skip the parts that depend on
// the options window.
void TForm1::FormCreate() {
    Trace("FormCreate");

    SpeedCounter = 0;
    HistoryWrapped = false;
    bdrawn = false;
    updating = false;
    bSeparate = false;
    bScaleEqually = false;
    bValuesInColor = false;
    iFontState = 0;
    iFancyState = 0;
    LinkedWindow.clear();
    MaxDL = 0;
    MaxUL = 0;
    WSessDL = WSessUL = TotDL = TotUL = 0;
    TrayToggle = true;
    TrayClicks = brennix::TTrayClicks();

    Display.Reset();
    // Gives the renderer a valid adapter object to read until DrawGraph can select one from the
    // catalogue.
    emptyIfObj_ = std::make_unique<TIfObj>();
    CurrentIfObj = emptyIfObj_.get();

    // Must come before config_read, which sets the check marks through the menu action pointers;
    // they are null until then.
    MakeContextMenu();

    TrayBitmap.Resize(brennix::kTraySize, brennix::kTraySize);
    DrawCanvas.SetFontSource(&Fonts);
    DrawCanvas.SetImage(&Display);

    IniFileName = platform_.settingsPath;

    // Also sizes Display: the window is still hidden, so SetOuterBounds calls FormResize itself.
    // The canvas and its font source therefore have to be set up already.
    config_read();
    // The first call precedes show() so that, without native access, the frameless flag is set
    // before the window is created. The second call, after show(), leaves that flag alone and
    // applies the rest to the visible window.
    SetFormStyle();
    setWindowTitle(
        QString::fromUtf8(kApplicationTitle.data(), static_cast<int>(kApplicationTitle.size())));
    Trace("Show");
    show();
    SetFormStyle();
    MakeShadedPalettes();
    DrawGraph();
    CreateTrayIcon();
    LastTick = platform_.clock.NowMs();

    std::string text;
    ReadWholeFile(IniFileName, text);
    showoptions = IsFirstRun(ProfileFile(text));
}

// Loads the settings into this object, then brings the window bounds, totals, timers, opacity and
// menu into line with them. The sampling interval is set here, but the timer is not started.
void TForm1::config_read() {
    Trace("config_read");
    std::string text;
    ReadWholeFile(IniFileName, text); // a missing or unreadable file reads as empty
    StoredValues stored;
    ReadSettings(ProfileFile(text), platform_.screen.PrimarySize(), *this, stored);
    SetOuterBounds(stored.bounds);
    TotDL = stored.totalDL;
    TotUL = stored.totalUL;
    // The record of saved totals starts from the values just read, so it has to be made after both
    // are assigned.
    totalsSaving_.emplace(platform_.clock, brennix::ByteTotals{TotDL, TotUL});
    Timer1.setInterval(static_cast<int>(stored.interval));
    AlphaBlendValue = AlphaFromTransparency(tpCount);
    AlphaBlend = AlphaBlendValue < 255;
    SetMenuChecks(bClickThrough, bOnTop, bHideOnMouseOver);
    SetMouseOverTimer(bHideOnMouseOver);
}

void TForm1::SetSamplingInterval(int ms) {
    // Setting the interval restarts a running timer; an unchanged one keeps its rhythm.
    if (Timer1.interval() != ms) {
        Timer1.setInterval(ms);
    }
}

void TForm1::SetMenuChecks(bool ignoreMouse, bool alwaysOnTop, bool hideOnMouseOver) {
    mIgnoreMouse->setChecked(ignoreMouse);
    mAlwaysonTop->setChecked(alwaysOnTop);
    mHideonMouseOver->setChecked(hideOnMouseOver);
}

void TForm1::SetMouseOverTimer(bool enabled) {
    if (!enabled) {
        TimerWindow.stop();
    } else if (!TimerWindow.isActive()) {
        TimerWindow.start();
    }
}

void TForm1::SetOpacity(int alphaValue, bool alphaBlend) {
    AlphaBlendValue = alphaValue;
    AlphaBlend = alphaBlend;
}

std::string TForm1::HideCommandCaption() const {
    return mHide->text().toStdString();
}

// If the bounds to be stored differ from the present ones, the window is moved to them first, so
// the screen and the file agree.
void TForm1::config_write() {
    Trace("config_write");
    const WindowBounds bounds = StoredBounds();
    if (bounds != OuterBounds()) {
        SetOuterBounds(bounds);
    }
    WriteSettingsFile(bounds);
}

WindowBounds TForm1::OuterBounds() const {
    const QRect frame = frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

// Takes bounds that include the frame, while resize() wants the client size, so the frame's share
// is subtracted. With a frame of 310 by 230 around a client of 300 by 200, a request for 400 by
// 300 resizes the client to 390 by 270. The size never goes below 1.
void TForm1::SetOuterBounds(const WindowBounds& bounds) {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const int frameWidth = frame.width() - client.width();
    const int frameHeight = frame.height() - client.height();
    move(bounds.left, bounds.top);
    resize(std::max(bounds.width - frameWidth, 1), std::max(bounds.height - frameHeight, 1));
    // Equal sizes on a decorated window mean the frame has not been reported yet, so the client
    // was just given the full outer size. The request is kept and repeated by
    // ApplyBoundsAwaitingFrame. During start-up the default style words count as decorated, so a
    // captionless window also waits until SetFormStyle drops the request.
    const bool frameUnknown = frame.size() == client.size();
    if (frameUnknown && Decorated()) {
        boundsAwaitingFrame_ = bounds;
    } else {
        boundsAwaitingFrame_.reset();
    }
    if (!isVisible()) {
        FormResize(); // Qt defers the resize event of a hidden window until it is shown
    }
}

// Rebuilds what depends on the window's size. Display is kept in device pixels: a window of 200 by
// 100 at scale 1.5 gets a picture of 300 by 150, and the fonts follow the same scale.
void TForm1::FormResize() {
    const auto screen = platform_.screen.PrimarySize();
    setMaximumSize(screen.width + 2, screen.height + 2);
    const qreal scale = devicePixelRatioF();
    const QSize client = size() * scale;
    Display.Resize(client.width(), client.height());
    DisplayRatio = scale;
    // The canvas is pointed at the picture again because resizing may have reallocated its pixels.
    DrawCanvas.SetImage(&Display);
    Fonts.SetScale(scale);
    // The resized picture holds no finished frame yet, so painting falls back to the plain
    // background until DrawGraph completes one.
    bdrawn = false;
    // At least as wide as the primary screen, so widening the window later does not run short of
    // samples.
    HistoryWidth = std::max(Display.Width(), platform_.screen.PrimaryPixelSize().width);
    if (isVisible() && FormOptions != nullptr) {
        MakeShadedPalettes();
        DrawGraph();
    }
}

void TForm1::FormPaint() {
    QPainter painter(this);
    if (!bdrawn) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    // The source rectangle is in device pixels and the target in logical ones, so the picture is
    // copied without scaling on a scaled screen.
    const QRectF source(0, 0, width() * DisplayRatio, height() * DisplayRatio);
    if (blinkInverted_) {
        QImage inverted = QtImageOver(Display, DisplayRatio).copy(); // only while blinking
        inverted.invertPixels();
        painter.drawImage(QRectF(0, 0, width(), height()), inverted, source);
        return;
    }
    painter.drawImage(QRectF(0, 0, width(), height()), QtImageOver(Display, DisplayRatio), source);
}

void TForm1::FormActivate() {
    // Forgets an unfinished drag, -1 being the value these fields also start with.
    DragStartX = -1;
    DragStartY = -1;
    if (FormOptions != nullptr) {
        FormOptions->GetAdapters();
    }
}

// The timers stop first, so no tick changes the totals or redraws while settings and history are
// being written.
void TForm1::FormClose() {
    Trace("FormClose");
    Timer1.stop();
    TimerWindow.stop();
    clicktimer.stop();
    config_write();
    if (history_) {
        history_->Commit();
    }
    RemoveTrayIcon();
    TrayBitmap.Reset();
}

int TForm1::WMQueryEndSession() {
    // close() delivers the close event before it returns, so FormClose has done its saving by the
    // time the session gets its answer.
    close();
    return 1;
}

int TForm1::WMEndSession() {
    close();
    return 1;
}

void TForm1::Timer1Timer() {
    UpdateInterfaces();
    DrawGraph();
    const bool optionsVisible = FormOptions != nullptr && FormOptions->isVisible();
    // Stacking is asserted again on each tick, since other windows may have come above. It is
    // skipped while the options window is visible, so the monitor does not cover it.
    if (bOnTop && !optionsVisible && isVisible()) {
        if (windows_ != nullptr) {
            windows_->SetTopmost(winId(), true);
        } else {
            raise();
        }
    }
}

void TForm1::SetSamplingEnabled(bool enabled) {
    if (enabled) {
        Timer1.start();
    } else {
        Timer1.stop();
    }
}

void TForm1::DrawGraph() {
    Trace("DrawGraph");
    // The frame draws the selected adapter; choosing it has no effect on the picture, so it
    // is done before the renderer runs.
    if (FormOptions != nullptr && !updating) {
        const auto& entries = catalogue_.Entries;
        // An index outside the catalogue, such as -1 or one equal to the number of entries, keeps
        // the adapter drawn before.
        if (AdapterItemIndex >= 0 && AdapterItemIndex < static_cast<int>(entries.size())) {
            CurrentIfObj = entries[static_cast<std::size_t>(AdapterItemIndex)].get();
        }
    }
    const brennix::TFrameResult result =
        Renderer.DrawGraph(*this, *this, FrameInput(), DrawCanvas, TrayBitmap);
    if (result.trayUpdated) {
        UpdateTrayIcon();
    }
    // A frame that ends early leaves bdrawn as it was, so an earlier complete mark stands and no
    // repaint is requested. The tray icon is handled separately above, as it may have changed even
    // then.
    if (result.end == brennix::TFrameEnd::Complete) {
        bdrawn = true;
        update();
        ShowPictureToWindowSystem();
    }
}

// Computes the wanted style from the settings and the current style words, then applies it
// natively or, without native access, through Qt's frameless flag. The tray icon is removed and
// made again on each call.
void TForm1::SetFormStyle() {
    Trace("SetFormStyle");
    SetFormStyleExternal();
    // The monitor window carries its own taskbar entry (set below): there is no separate
    // application window to hide first.
    const TFormStyle style = FormStyle(*this, AlphaBlendValue, styleWords_);
    RemoveTrayIcon();
    CreateTrayIcon();
    // Stored before the Decorated() check at the end, which reads these words when native access
    // exists.
    styleWords_ = style.words;
    if (windows_ == nullptr) {
        // Without native access the caption setting decides the frame once, before the
        // window is first shown.
        if (!isVisible() && !testAttribute(Qt::WA_WState_Created)) {
            setWindowFlag(Qt::FramelessWindowHint, bHideCaption);
        }
    } else {
        const WindowHandle window = winId();
        windows_->SetStyle(window, style.words.style);
        windows_->SetExStyle(window, style.words.exStyle);
    }
    // The style step has the last word on opacity, so its alpha is written back and the blend flag
    // derived again.
    AlphaBlendValue = style.layered.alpha;
    AlphaBlend = AlphaBlendValue < 255;
    if (windows_ != nullptr) {
        const WindowHandle window = winId();
        windows_->SetLayeredAttributes(window, style.layered);
        windows_->SetTaskbarButton(window, style.taskbarButton);
        windows_->SetTopmost(window, style.topmost);
        ShowPictureToWindowSystem();
    }
    if (!Decorated()) {
        boundsAwaitingFrame_.reset(); // no frame will come to wait for
    }
}

void TForm1::SetFormStyleExternal() {
    if (LinkedWindow.empty() || windows_ == nullptr) {
        return;
    }
    const TLayeredAttributes layered = LayeredAttributesOf(*this, AlphaBlendValue);
    // Names that match no open window are skipped. A found window keeps its own extended style as
    // the base, and the layered bits are worked out from that.
    for (const auto& name : LinkedWindowNames(LinkedWindow)) {
        const WindowHandle window = windows_->FindTopLevelWindow(name);
        if (window == 0) {
            continue;
        }
        windows_->SetExStyle(window,
                             LayeredExStyle(windows_->ExStyle(window), *this, AlphaBlendValue));
        windows_->SetLayeredAttributes(window, layered);
        windows_->SetTopmost(window, bOnTop);
    }
}

void TForm1::ShowPictureToWindowSystem() {
    if (windows_ == nullptr || !bdrawn || Display.IsNull()) {
        return;
    }
    // The last field is the row stride in pixels, not bytes: at 4 bytes per pixel, a row of 1200
    // bytes gives 300.
    const PixelRows picture{Display.Bits(), Display.Width(), Display.Height(),
                            Display.BytesPerLine() / 4};
    windows_->PictureShown(winId(), picture);
}

// Asks whichever source decides the frame: Qt's window flag without native access, otherwise the
// stored style words, where either a caption or a sizing border is enough.
bool TForm1::Decorated() const {
    if (windows_ == nullptr) {
        return !windowFlags().testFlag(Qt::FramelessWindowHint);
    }
    return (styleWords_.style & (WS_CAPTION | WS_THICKFRAME)) != 0;
}

void TForm1::MakeShadedPalettes() {
    Trace("MakeShadedPalettes");
    Renderer.MakeShadedPalettes(*this, *this, FrameInput(), DrawCanvas);
}

brennix::TFrameInput TForm1::FrameInput() {
    DrawCanvas.SetImage(&Display); // Display may have been reallocated since
    return {CurrentIfObj,
            SpeedCounter,
            HistoryWrapped,
            HistoryWidth,
            platform_.screen.PrimaryPixelSize().height,
            isVisible()};
}

void TForm1::ShowOptions() {
    if (FormOptions == nullptr) {
        return;
    }
    FormOptions->show();
    FormOptions->raise();
    FormOptions->activateWindow();
}

void TForm1::FormKeyUp(int key, unsigned modifiers) {
    switch (MapKeyUp(key, modifiers)) {
    case KeyUpCommand::ShowOptions:
        ShowOptions();
        break;
    case KeyUpCommand::Close:
        close();
        break;
    case KeyUpCommand::Blink:
        BlinkDisplay(666);
        break;
    case KeyUpCommand::SmoothPeaks:
        DeletePeaks();
        break;
    case KeyUpCommand::None:
        break;
    }
}

void TForm1::paintEvent(QPaintEvent* /*event*/) {
    FormPaint();
    // Painting the bare background does not count as the first frame; the signal waits for a paint
    // with a finished picture and is sent once.
    if (bdrawn && !firstFramePainted_) {
        firstFramePainted_ = true;
        emit firstFramePainted();
    }
}

void TForm1::resizeEvent(QResizeEvent* /*event*/) {
    // Any outstanding bounds are applied first, so that FormResize then works with the corrected
    // size.
    ApplyBoundsAwaitingFrame();
    FormResize();
}

void TForm1::moveEvent(QMoveEvent* event) {
    ApplyBoundsAwaitingFrame();
    QWidget::moveEvent(event);
}

void TForm1::ApplyBoundsAwaitingFrame() {
    // Waits until the frame makes the outer size differ from the client size. If 300 by 200 was
    // asked for and a frame of 10 by 30 appears, the client shrinks to 290 by 170.
    if (boundsAwaitingFrame_ && isVisible() && frameGeometry().size() != geometry().size()) {
        // A copy, because SetOuterBounds takes a reference and may clear the stored value while
        // still running.
        const auto bounds = *boundsAwaitingFrame_;
        SetOuterBounds(bounds);
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    // The monitor window is the main window: its closing ends the program, whatever other
    // window is still open.
    QCoreApplication::quit();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Every press counts, repeats too: holding an arrow key keeps moving the window.
    FormKeyDown(VirtualKeyOf(event->key()),
                keyChord_.KeyDown(event->key(), KeyModifiersOf(event->modifiers())));
}

void TForm1::keyReleaseEvent(QKeyEvent* event) {
    // A held key sends repeated releases; dropping them makes a command run once, when the key is
    // really let go.
    if (event->isAutoRepeat()) {
        return;
    }
    FormKeyUp(VirtualKeyOf(event->key()),
              keyChord_.KeyUp(event->key(), KeyModifiersOf(event->modifiers())));
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            FormActivate();
        } else {
            keyChord_.Reset(); // keys let go elsewhere send no release here
        }
    }
    QWidget::changeEvent(event);
}
