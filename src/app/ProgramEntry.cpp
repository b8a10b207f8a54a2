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

TProgram::~TProgram() {
    // The options window refers to the monitor window; it goes first.
    FormOptions.reset();
    Form1.reset();
}

QPoint PlaceOptionsOnFirstRun(QWidget& options, const QWidget& monitor,
                              brennix::ScreenSize screen) {
    const QRect optionsFrame = options.frameGeometry();
    const QRect monitorFrame = monitor.frameGeometry();
    const QPoint place(screen.width - optionsFrame.width() - monitorFrame.width() - 32,
                       screen.height - optionsFrame.height() - monitorFrame.height() - 32);
    options.move(place);
    return place;
}

void StartProgram(TPlatform platform, TProgram& program) {
    const auto screen = platform.screen.PrimarySize();
    program.Form1 = std::make_unique<TForm1>(std::move(platform));
    TForm1& form1 = *program.Form1;
    program.FormOptions = std::make_unique<TFormOptions>(form1);
    form1.FormOptions = program.FormOptions.get();
    if (form1.KeepsHistory()) {
        program.FormOptions->SetHistoryAction([&form1] { form1.ShowHistory(); });
    }
    if (form1.showoptions) {
        TFormOptions* options = program.FormOptions.get();
        options->show();
        const QPoint placed = PlaceOptionsOnFirstRun(*options, form1, screen);
        // The window manager reports the options window's frame only after it is mapped;
        // place it once more with the real outer size unless the user moved it already.
        QTimer::singleShot(300, options, [options, &form1, screen, placed] {
            if (options->frameGeometry().topLeft() == placed) {
                PlaceOptionsOnFirstRun(*options, form1, screen);
            }
        });
    }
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
    // The installed menu entry and icon; a portable copy finds no icon and keeps Qt's.
    QGuiApplication::setDesktopFileName(QStringLiteral("brennix"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("brennix")));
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
    StartProgram(
        TPlatform{clock, screen, settingsPath, {}, &interfaces, &tray, windows.get(), true},
        program);

    TForm1* form1 = program.Form1.get();
    instance.Listen([form1] { form1->ShowOptions(); });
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
