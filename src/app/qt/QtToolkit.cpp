#include "app/qt/QtToolkit.h"

#include "app/PlatformCheck.h"
#include "app/qt/DisplayLocale.h"
#include "app/qt/OptionsMaking.h"
#include "app/qt/QtDialogs.h"
#include "monitor/TForm1.h"
#include "options/qt/TFormOptions.h"
#include "platform/qt/QtJoinedLoop.h"
#include "platform/qt/QtScreen.h"
#include "platform/x11/X11NativeWindows.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

namespace brennix {

std::unique_ptr<TQtMonitorWindow> MakeQtMonitorWindow() {
    auto window = std::make_unique<TQtMonitorWindow>();
    TQtMonitorWindow* w = window.get();
    w->SetOptionsMaker([w] {
        return MakeOptions(*w->Monitor(),
                           [w](TFormOptions* options) { w->ShowHistoryAbove(options); });
    });
    return window;
}

namespace {

// Qt ends the process with an abort when no platform can be opened (a DISPLAY whose server is
// gone): that is said in the program's own line and ends with status 1 through exit(), whose
// hook saves the totals of a monitor that has been running.
QtMessageHandler g_qtMessages = nullptr;
bool g_opening = false;

void CatchPlatformFailure(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && g_opening && text.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr, "%s\n",
                     NoDisplayNotice(qEnvironmentVariable("DISPLAY").toStdString()).c_str());
        std::exit(1);
    }
    if (g_qtMessages != nullptr) {
        g_qtMessages(type, context, text);
    }
}

class TQtToolkit final : public IToolkit {
public:
    TQtToolkit(int* argc, char** argv, IJoinableLoop& loop) {
        // Qt's own dispatcher, which serves the program's loop through its descriptor: GLib's
        // would load GLib's main context for nothing. Programs started later get the user's
        // setting back.
        const QByteArray noGlib = qgetenv("QT_NO_GLIB");
        qputenv("QT_NO_GLIB", "1");
        app_ = std::make_unique<QApplication>(*argc, argv);
        if (noGlib.isNull()) {
            qunsetenv("QT_NO_GLIB");
        } else {
            qputenv("QT_NO_GLIB", noGlib);
        }
        joined_ = JoinLoop(loop);
        QApplication::setApplicationName(QStringLiteral("brennix"));
        QApplication::setQuitOnLastWindowClosed(false);
        // The installed menu entry, and its icon; a portable copy finds none and keeps Qt's.
        QGuiApplication::setDesktopFileName(QStringLiteral("brennix"));
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("brennix")));
        decimalPoint_ = FollowLocaleDecimalPoint(*app_);
    }

    ~TQtToolkit() override {
        decimalPoint_.reset();
        joined_.reset();
        // Its windows went with their owners; Qt's own go with the application.
    }

    std::string PlatformName() const override {
        return QGuiApplication::platformName().toStdString();
    }

    IScreen& Screen() override { return screen_; }

    std::unique_ptr<IDialogs> MakeDialogs(TForm1& monitor,
                                          std::function<void()> toolkitWindowMade) override {
        return std::make_unique<TQtDialogs>(monitor, std::move(toolkitWindowMade));
    }

    std::uint32_t X11GroupLeader() override {
        auto* x11 = app_->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->connection() == nullptr) {
            return 0;
        }
        xcb_connection_t* c = x11->connection();
        // What the toolkit wrote about its windows may still wait in its connection.
        xcb_flush(c);
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, 16, "WM_CLIENT_LEADER"), nullptr);
        if (atom == nullptr) {
            return 0;
        }
        const xcb_atom_t leaderAtom = atom->atom;
        std::free(atom);
        for (const QWindow* toolkit : QGuiApplication::topLevelWindows()) {
            if (toolkit->handle() == nullptr || leaderAtom == XCB_ATOM_NONE) {
                continue;
            }
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                c,
                xcb_get_property(c, 0, static_cast<xcb_window_t>(toolkit->winId()), leaderAtom,
                                 XCB_ATOM_WINDOW, 0, 1),
                nullptr);
            std::uint32_t leader = 0;
            if (reply != nullptr && reply->format == 32 &&
                xcb_get_property_value_length(reply) == 4) {
                leader = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
            }
            std::free(reply);
            if (leader != 0) {
                return leader;
            }
        }
        return 0;
    }

    std::unique_ptr<IMonitorWindow> MakeMonitorWindow(std::function<void()> firstFrame) override {
        auto window = MakeQtMonitorWindow();
        TQtMonitorWindow* w = window.get();
        // Queued: the frame reaches the screen when the paint returns, before the rest is built.
        QObject::connect(w, &TQtMonitorWindow::firstFramePainted, w, std::move(firstFrame),
                         Qt::QueuedConnection);
        return window;
    }

    std::unique_ptr<INativeWindows> MakeNativeWindows() override { return MakeX11NativeWindows(); }

    void FollowSessionEnd(TForm1& monitor, IMonitorWindow& window) override {
        // The desktop session is ending: save and close now, exactly like a normal exit.
        // Should the application be told to quit without asking first, the close still runs.
        QObject::connect(app_.get(), &QGuiApplication::commitDataRequest, app_.get(),
                         [&monitor](QSessionManager&) { monitor.WMQueryEndSession(); });
        QObject::connect(app_.get(), &QCoreApplication::aboutToQuit, app_.get(),
                         [&monitor, &window] {
                             if (window.IsVisible()) {
                                 monitor.WMEndSession();
                             }
                         });
    }

    void ProcessEvents() override { QApplication::processEvents(); }
    int Run() override { return QApplication::exec(); }
    void Quit() override { QCoreApplication::quit(); }

private:
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<QObject> decimalPoint_;
    std::unique_ptr<QObject> joined_;
    QtScreen screen_;
};

} // namespace

} // namespace brennix

extern "C" brennix::IToolkit* brennix_join_toolkit(int* argc, char** argv,
                                                   brennix::IJoinableLoop* loop,
                                                   std::string* /*whyNot*/) {
    using namespace brennix;
    g_opening = true;
    g_qtMessages = qInstallMessageHandler(CatchPlatformFailure);
    auto* toolkit = new TQtToolkit(argc, argv, *loop);
    qInstallMessageHandler(g_qtMessages);
    g_opening = false;
    return toolkit;
}
