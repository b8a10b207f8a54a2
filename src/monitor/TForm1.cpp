/*
 * Runs the monitor from start to close. Construction ends in FormCreate, which reads the settings,
 * styles and shows the window and draws a first picture; adapters are read and selected only after
 * StartSampling. From then on a sampling tick passes through TimerFired to UpdateInterfaces and
 * then DrawGraph, and a completed frame goes to the window. The pointer windows_ decides how
 * styling and stacking are done: natively when it is set, through window_ when it is null.
 * FormClose stops sampling, saves and quits.
 */
#include "monitor/TForm1.h"

#include "graph/TrayMiniature.h"
#include "platform/FileStore.h"
#include "settings/ApplicationTitle.h"
#include "settings/Opacity.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsFile.h"
#include "window/LinkedWindowNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace brennix {

TForm1::TForm1(TPlatform platform, IMonitorWindow& window)
    : Fonts(window.Glyphs()), Timer1(window, TimerId::Sampling),
      clicktimer(window, TimerId::Clicks, 222), TimerWindow(window, TimerId::MouseOver, 380),
      platform_(std::move(platform)), window_(window), blinkTimer_(window, TimerId::Blink) {
    // Without a table from the platform, interfaces_ keeps pointing at the member noInterfaces_,
    // so the dereference below is valid either way.
    if (platform_.interfaces != nullptr) {
        interfaces_ = platform_.interfaces;
    }
    sampler_ = std::make_unique<TTrafficSampler>(*interfaces_);
    windows_ = platform_.windows;
    // Attached before FormCreate, which shows the window, so that events raised by showing it have
    // a receiver.
    window_.Attach(this);
    FormCreate();
}

TForm1::~TForm1() {
    // The window is only referenced here and may live on, so it must not keep a pointer to a
    // destroyed monitor.
    window_.Attach(nullptr);
}

void TForm1::Trace(std::string_view step) {
    if (platform_.trace) {
        platform_.trace(step);
    }
}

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
    TrayClicks = TTrayClicks();

    Display.Reset();
    // An empty object stands in until an adapter is selected, so the frames drawn before that have
    // something to point at.
    emptyIfObj_ = std::make_unique<TIfObj>();
    CurrentIfObj = emptyIfObj_.get();

    // The menu must exist before config_read: SetMenuChecks changes entries of menu_, and
    // SetMenuEntry ignores an index past its end, so with an empty menu the stored check marks
    // would be lost.
    MakeContextMenu();

    TrayBitmap.Resize(kTraySize, kTraySize);
    DrawCanvas.SetFontSource(&Fonts);
    DrawCanvas.SetImage(&Display);

    IniFileName = platform_.settingsPath;

    config_read();
    // This call has to come before Show, because without native access the frame can be decided
    // only while the window is still unshown.
    SetFormStyle();
    window_.SetTitle(kApplicationTitle);
    Trace("Show");
    window_.Show(true);
    SetFormStyle();
    // A resize raised by Show draws nothing, since sampling has not started, so the palettes and
    // the first picture are made here.
    MakeShadedPalettes();
    DrawGraph();
    CreateTrayIcon();
    LastTick = platform_.clock.NowMs();

    // config_read keeps the text but not the state of the folder, so the file is read again. The
    // warning comes after CreateTrayIcon because it is shown beside the icon.
    const OwnFileRead read = ReadOwnFile(IniFileName);
    showoptions = IsFirstRun(ProfileFile(read.text));
    SayWhenFolderShared(read);
}

void TForm1::SayWhenFolderShared(const OwnFileRead& read) {
    if (!read.folderShared) {
        return;
    }
    std::string said = "other users can add and rename files in " + read.folder +
                       ", the settings file's folder: they could replace " + IniFileName;
    std::fprintf(stderr, "brennix: %s\n", said.c_str());
    if (platform_.tray != nullptr) {
        // The log line continues after "brennix: " in lower case, while the tray message stands
        // alone and gets a capital. The cast is needed because toupper is undefined for negative
        // char values.
        said[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(said[0])));
        platform_.tray->ShowMessage("Brennix", said);
    }
}

void TForm1::StartSampling() {
    if (samplingStarted_) {
        return;
    }
    // Set before the work below, so that a second call arriving during it returns at once.
    samplingStarted_ = true;
    OpenHistory();
    ReadAdapters();
    // The choice searches catalogue_ by the stored name and index, so ReadAdapters must have
    // filled it first.
    SelectAdapter(ChooseAdapter(catalogue_, AdapterName, AdapterItemIndex).Position);
}

void TForm1::config_read() {
    Trace("config_read");
    // A missing file, or one that may not be read (its save says why), reads as empty.
    const OwnFileRead read = ReadOwnFile(IniFileName);
    // Kept for later saves: WhyNotReplaced lets a file without the program's section be
    // overwritten only if its text is still this one or blank.
    settingsTextAtStart_ = read.text;
    StoredValues stored;
    ReadSettings(ProfileFile(read.text), platform_.screen.Monitors(), *this, stored);
    SetOuterBounds(stored.bounds);
    TotDL = stored.totalDL;
    TotUL = stored.totalUL;
    // Until this is made, SaveTotalsWhenDue and SaveTotalsAtExit return without writing. It starts
    // from the totals just read, as those are what the file already holds.
    totalsSaving_.emplace(platform_.clock, ByteTotals{TotDL, TotUL});
    Timer1.SetInterval(static_cast<int>(stored.interval));
    AlphaBlendValue = AlphaFromTransparency(tpCount);
    // An alpha of 255 is fully opaque, so blending is on only below it.
    AlphaBlend = AlphaBlendValue < 255;
    SetMenuChecks(bClickThrough, bOnTop, bHideOnMouseOver);
    SetMouseOverTimer(bHideOnMouseOver);
}

void TForm1::SetSamplingInterval(int ms) {
    // Setting the interval restarts a running timer; an unchanged one keeps its rhythm.
    if (Timer1.Interval() != ms) {
        Timer1.SetInterval(ms);
    }
}

void TForm1::SetMouseOverTimer(bool enabled) {
    if (!enabled) {
        // Stopping needs no check, but a timer already running is left alone rather than started
        // anew.
        TimerWindow.Stop();
    } else if (!TimerWindow.IsActive()) {
        TimerWindow.Start();
    }
}

// Only stores the values; the window takes them on at the next SetFormStyle, which works out
// AlphaBlend again from the alpha.
void TForm1::SetOpacity(int alphaValue, bool alphaBlend) {
    AlphaBlendValue = alphaValue;
    AlphaBlend = alphaBlend;
}

void TForm1::config_write() {
    Trace("config_write");
    // Negative edges become 0 and the window is moved to match: at left -15, top 40 it goes to 0,
    // 40 and is stored there. The periodic save in SaveTotalsWhenDue stores the same bounds
    // without moving the window.
    const WindowBounds bounds = StoredBounds();
    if (bounds != OuterBounds()) {
        SetOuterBounds(bounds);
    }
    WriteSettingsFile(bounds);
}

void TForm1::FormResize(int pixelWidth, int pixelHeight, double pixelRatio) {
    const auto screen = platform_.screen.PrimarySize();
    window_.SetMaximumSize(screen.width + 2, screen.height + 2);
    Display.Resize(pixelWidth, pixelHeight);
    DisplayRatio = pixelRatio;
    DrawCanvas.SetImage(&Display);
    Fonts.SetScale(pixelRatio);
    // The old picture no longer fits, so ShowPictureToWindowSystem holds back until a frame
    // completes at the new size.
    bdrawn = false;
    // At least the primary screen's width in device pixels is kept, so a picture 300 wide on a
    // 1920 screen gives 1920, and one 2500 wide gives 2500.
    HistoryWidth = std::max(Display.Width(), platform_.screen.PrimaryPixelSize().width);
    if (window_.IsVisible() && samplingStarted_) {
        MakeShadedPalettes();
        DrawGraph();
    }
}

void TForm1::FormActivate() {
    DragStartX = -1;
    DragStartY = -1;
    if (IOptionsWindow* options = window_.Options(false)) {
        options->GetAdapters();
    } else if (samplingStarted_) {
        ReadAdapters();
    }
}

void TForm1::FormDeactivate() {
    keyChord_.Reset(); // keys let go elsewhere send no release here
}

void TForm1::FormClose() {
    Trace("FormClose");
    // The timers stop first, so no tick comes between the save and the end. The tray icon goes
    // only after config_write, which may need it to report a failed write.
    Timer1.Stop();
    TimerWindow.Stop();
    clicktimer.Stop();
    config_write();
    if (history_) {
        history_->CommitAtExit();
    }
    RemoveTrayIcon();
    TrayBitmap.Reset();
    // The monitor window is the main window: its closing ends the program, whatever other
    // window is still open.
    window_.Quit();
}

int TForm1::WMQueryEndSession() {
    window_.Close();
    return 1;
}

int TForm1::WMEndSession() {
    window_.Close();
    return 1;
}

void TForm1::TimerFired(TimerId id) {
    switch (id) {
    case TimerId::Sampling:
        Timer1Timer();
        break;
    case TimerId::Clicks:
        clicktimerTimer();
        break;
    case TimerId::MouseOver:
        TimerWindowTimer();
        break;
    case TimerId::Blink:
        // Stopping makes the repeating timer a single shot; BlinkStep starts it again with the
        // length of the next step, if there is one.
        blinkTimer_.Stop();
        ++blinkStep_;
        BlinkStep();
        break;
    }
}

bool TForm1::OptionsShown() {
    const IOptionsWindow* options = window_.Options(false);
    return options != nullptr && options->IsShown();
}

void TForm1::Timer1Timer() {
    UpdateInterfaces();
    DrawGraph();
    // Stacking is renewed at each tick, but not while the options window is shown, which the
    // monitor would otherwise cover.
    if (bOnTop && !OptionsShown() && window_.IsVisible()) {
        if (windows_ != nullptr) {
            windows_->SetTopmost(window_.NativeHandle(), true);
        } else {
            window_.Raise();
        }
    }
}

void TForm1::DrawGraph() {
    Trace("DrawGraph");
    // The frame draws the selected adapter; choosing it has no effect on the picture, so it
    // is done before the renderer runs.
    if (!updating) {
        const auto& entries = catalogue_.Entries;
        // With an index outside the catalogue, such as -1, CurrentIfObj stays as it was. The plain
        // pointer remains valid because the catalogue owns its entries and only grows.
        if (AdapterItemIndex >= 0 && AdapterItemIndex < static_cast<int>(entries.size())) {
            CurrentIfObj = entries[static_cast<std::size_t>(AdapterItemIndex)].get();
        }
    }
    const TFrameResult result =
        Renderer.DrawGraph(*this, *this, FrameInput(), DrawCanvas, TrayBitmap);
    Fonts.PictureDrawn();
    // The tray picture is judged apart from the frame: it can be new even when the frame did not
    // complete.
    if (result.trayUpdated) {
        UpdateTrayIcon();
    }
    if (result.end == TFrameEnd::Complete) {
        bdrawn = true;
        window_.Invalidate();
        ShowPictureToWindowSystem();
    }
}

void TForm1::SetFormStyle() {
    Trace("SetFormStyle");
    SetFormStyleExternal();
    // The monitor window carries its own taskbar entry (set below): there is no separate
    // application window to hide first. The tray icon is kept: it belongs to the tray's own
    // window, which a style change leaves alone, and registering it anew would show the black
    // start picture and, under wine, take the foreground from the window the change was made in.
    const TFormStyle style = FormStyle(*this, AlphaBlendValue, styleWords_);
    // Kept because the next FormStyle call starts from these words and Decorated reads them.
    styleWords_ = style.words;
    if (windows_ == nullptr) {
        // Without native access the caption setting decides the frame once, before the
        // window is first shown.
        window_.SetFramelessBeforeShow(bHideCaption);
    } else {
        const WindowHandle window = window_.NativeHandle();
        windows_->SetStyle(window, style.words.style);
        windows_->SetExStyle(window, style.words.exStyle);
    }
    AlphaBlendValue = style.layered.alpha;
    AlphaBlend = AlphaBlendValue < 255;
    if (windows_ != nullptr) {
        const WindowHandle window = window_.NativeHandle();
        windows_->SetLayeredAttributes(window, style.layered);
        windows_->SetTaskbarButton(window, style.taskbarButton);
        windows_->SetTopmost(window, style.topmost);
        // During start-up bdrawn is still false, so this does nothing until the first complete
        // frame.
        ShowPictureToWindowSystem();
    }
}

void TForm1::SetFormStyleExternal() {
    if (LinkedWindow.empty() || windows_ == nullptr) {
        return;
    }
    const TLayeredAttributes layered = LayeredAttributesOf(*this, AlphaBlendValue);
    for (const auto& name : LinkedWindowNames(LinkedWindow)) {
        const WindowHandle window = windows_->FindTopLevelWindow(name);
        // A name with no open window is skipped and the remaining ones are still handled.
        if (window == 0) {
            continue;
        }
        // Built from the other window's own current word, whereas the monitor's comes from
        // styleWords_.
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
    // The last value is the row step in pixels of four bytes, which may exceed the width if rows
    // are padded: 1200 bytes per line give 300.
    const PixelRows picture{Display.Bits(), Display.Width(), Display.Height(),
                            Display.BytesPerLine() / 4};
    windows_->PictureShown(window_.NativeHandle(), picture);
}

bool TForm1::Decorated() const {
    if (windows_ == nullptr) {
        return window_.HasFrame();
    }
    // Either bit is enough: a caption without a sizing border still counts as a frame.
    return (styleWords_.style & (WS_CAPTION | WS_THICKFRAME)) != 0;
}

void TForm1::MakeShadedPalettes() {
    Trace("MakeShadedPalettes");
    Renderer.MakeShadedPalettes(*this, *this, FrameInput(), DrawCanvas);
}

TFrameInput TForm1::FrameInput() {
    DrawCanvas.SetImage(&Display); // Display may have been reallocated since
    return {CurrentIfObj,
            SpeedCounter,
            HistoryWrapped,
            HistoryWidth,
            platform_.screen.PrimaryPixelSize().height,
            window_.IsVisible()};
}

} // namespace brennix
