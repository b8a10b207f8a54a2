#include "app/ProgramEntry.h"

#include "app/TForm1.h"
#include "platform/FileStore.h"
#include "platform/linux/NetlinkInterfaceTable.h"
#include "platform/linux/TerminationSignals.h"
#include "platform/qt/QtScreen.h"
#include "settings/options/TFormOptions.h"

#include <QApplication>
#include <QSessionManager>

TProgram::~TProgram() {
    // The options window refers to the monitor window; it goes first.
    FormOptions.reset();
    Form1.reset();
}

void StartProgram(TPlatform platform, TProgram& program) {
    const auto screen = platform.screen.PrimarySize();
    program.Form1 = std::make_unique<TForm1>(std::move(platform));
    TForm1& form1 = *program.Form1;
    program.FormOptions = std::make_unique<TFormOptions>(form1);
    form1.FormOptions = program.FormOptions.get();
    if (form1.showoptions) {
        TFormOptions& options = *program.FormOptions;
        options.show();
        const QRect optionsFrame = options.frameGeometry();
        const QRect monitorFrame = form1.frameGeometry();
        options.move(screen.width - optionsFrame.width() - monitorFrame.width() - 32,
                     screen.height - optionsFrame.height() - monitorFrame.height() - 32);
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

    brennix::SteadyClock clock;
    brennix::QtScreen screen;
    brennix::NetlinkInterfaceTable interfaces;
    TProgram program;
    StartProgram(TPlatform{clock, screen, brennix::ExecutablePath(), {}, &interfaces}, program);

    TForm1* form1 = program.Form1.get();
    brennix::TerminationSignals termination;
    QObject::connect(&termination, &brennix::TerminationSignals::terminationRequested, form1,
                     [form1](int) { form1->close(); });
    // The desktop session is ending: save and close now, exactly like a normal exit.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, form1,
                     [form1](QSessionManager&) { form1->close(); });
    return QApplication::exec();
}
