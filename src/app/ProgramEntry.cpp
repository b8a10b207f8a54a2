#include "app/ProgramEntry.h"

#include "app/DisplayLocale.h"
#include "app/PlatformCheck.h"
#include "app/SettingsFileLocation.h"
#include "app/TForm1.h"
#include "platform/FileStore.h"
#include "platform/linux/NetlinkInterfaceTable.h"
#include "platform/linux/TerminationSignals.h"
#include "platform/qt/QtScreen.h"
#include "platform/x11/X11NativeWindows.h"
#include "settings/options/TFormOptions.h"

#include <QApplication>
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
    // The overlay hints need X11; on a Wayland desktop the program runs on XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brennix"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (const auto notice = PlatformLossNotice(QGuiApplication::platformName().toStdString());
        !notice.empty()) {
        std::fprintf(stderr, "%s\n", notice.c_str());
    }
    const auto decimalPoint = brennix::FollowLocaleDecimalPoint(app);

    brennix::SteadyClock clock;
    brennix::QtScreen screen;
    brennix::NetlinkInterfaceTable interfaces;
    const auto windows = brennix::MakeX11NativeWindows();
    TProgram program;
    StartProgram(TPlatform{clock,
                           screen,
                           LocateSettingsFile(brennix::ExecutablePath()),
                           {},
                           &interfaces,
                           windows.get()},
                 program);

    TForm1* form1 = program.Form1.get();
    brennix::TerminationSignals termination;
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
