#include "app/ProgramEntry.h"

#include "app/CommandLine.h"
#include "app/DisplayLocale.h"
#include "app/PlatformCheck.h"
#include "app/SingleInstance.h"
#include "app/TForm1.h"
#include "options/qt/TFormOptions.h"
#include "platform/FileStore.h"
#include "platform/linux/NetlinkInterfaceTable.h"
#include "platform/linux/TerminationSignals.h"
#include "platform/qt/QtScreen.h"
#include "platform/qt/QtTray.h"
#include "platform/x11/X11NativeWindows.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <memory>

TProgram::~TProgram() {
    // The options window refers to the monitor window; it goes first.
    FormOptions.reset();
    Form1.reset();
}

QPoint OptionsPlaceOnFirstRun(QSize options, QSize monitor, brennix::ScreenSize screen) {
    return {screen.width - options.width() - monitor.width() - 32,
            screen.height - options.height() - monitor.height() - 32};
}

void StartMonitor(TPlatform platform, TProgram& program) {
    program.Form1 = std::make_unique<TForm1>(std::move(platform));
}

void FinishStart(TProgram& program) {
    if (program.FormOptions != nullptr) {
        return;
    }
    TForm1& form1 = *program.Form1;
    form1.OpenHistory();
    program.FormOptions = std::make_unique<TFormOptions>(form1);
    form1.FormOptions = program.FormOptions.get();
    if (form1.KeepsHistory()) {
        TFormOptions* options = program.FormOptions.get();
        options->SetHistoryAction([&form1, options] { form1.ShowHistory(options); });
    }
    if (form1.showoptions) {
        const auto screen = form1.Screen().PrimarySize();
        program.FormOptions->SetFirstPlacement([&form1, screen](QSize options) {
            return OptionsPlaceOnFirstRun(options, form1.frameGeometry().size(), screen);
        });
        program.FormOptions->show();
    }
}

void StartProgram(TPlatform platform, TProgram& program) {
    StartMonitor(std::move(platform), program);
    FinishStart(program);
}

void StartProgramAroundFirstFrame(TPlatform platform, TProgram& program,
                                  std::function<void()> beforeFinish) {
    StartMonitor(std::move(platform), program);
    TForm1* form1 = program.Form1.get();
    // Both ways in may come; the first one finishes the start.
    auto done = std::make_shared<bool>(false);
    auto finish = [&program, done, beforeFinish = std::move(beforeFinish)] {
        if (!*done) {
            *done = true;
            beforeFinish();
            FinishStart(program);
        }
    };
    // Queued: the frame reaches the screen when the paint returns, before the rest is built.
    QObject::connect(form1, &TForm1::firstFramePainted, form1, finish, Qt::QueuedConnection);
    QTimer::singleShot(kFirstFrameWaitMs, form1, finish);
}

int RunProgram(int argc, char** argv) {
    std::string settingsPath;
    if (int status = 0; !ReadStartCommand(argc, argv, settingsPath, status)) {
        return status;
    }
    SingleInstance instance(settingsPath);
    if (instance.TakeLock() == SingleInstance::Start::Running) {
        return instance.HandOverToRunning(argc, argv);
    }
    // The overlay hints need X11; on a Wayland desktop the program runs on XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // Qt's own event loop instead of GLib's: the monitor wakes a few times a second all day,
    // and GLib's bookkeeping of each wake-up costs more than the loop needs. Nothing here
    // hands work to a GLib main loop. Left alone when the user chose; programs started from
    // here do not inherit it.
    const bool ownEventLoop = !qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (ownEventLoop) {
        qputenv("QT_NO_GLIB", "1");
    }
    QApplication app(argc, argv);
    if (ownEventLoop) {
        qunsetenv("QT_NO_GLIB");
    }
    QApplication::setApplicationName(QStringLiteral("brennix"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("brennix"));
    if (const auto notice = PlatformLossNotice(QGuiApplication::platformName().toStdString());
        !notice.empty()) {
        std::fprintf(stderr, "%s\n", notice.c_str());
    }
    const auto decimalPoint = brennix::FollowLocaleDecimalPoint(app);

    brennix::SteadyClock clock;
    brennix::QtScreen screen;
    brennix::NetlinkInterfaceTable interfaces;
    brennix::QtTray tray;
    const auto windows = brennix::MakeX11NativeWindows();
    // Caught from before the first window shows: a signal that arrives while the windows are
    // made waits in the handler's pipe and closes the program, with saving, once it runs.
    brennix::TerminationSignals termination;
    TProgram program;
    // What the first frame does not need waits until it is on the screen.
    StartProgramAroundFirstFrame(
        TPlatform{clock, screen, settingsPath, {}, &interfaces, &tray, windows.get(), true},
        program, [] {
            // The installed menu entry's icon; a portable copy finds none and keeps Qt's. Set
            // before the options window exists: windows made later are made with it, while
            // each existing one is given it anew.
            QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("brennix")));
        });

    TForm1* form1 = program.Form1.get();
    instance.Listen([&program, form1] {
        FinishStart(program);
        form1->ShowOptions();
    });
    QObject::connect(&termination, &brennix::TerminationSignals::terminationRequested, form1,
                     [form1](int) { form1->close(); });
    // The desktop session is ending: save and close now, exactly like a normal exit. Should
    // the application be told to quit without asking first, the close still runs.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, form1,
                     [form1](QSessionManager&) { form1->WMQueryEndSession(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, form1, [form1] {
        if (form1->isVisible()) {
            form1->WMEndSession();
        }
    });
    return QApplication::exec();
}
