/*
 * Joins the X11 window layer to a running Qt application. MakeX11NativeWindows gives a layer only
 * when Qt runs on X11 with an open connection, and null otherwise. The object it makes registers
 * itself as a native event filter for its whole life and passes each xcb event to HandleEvent.
 */
#include "platform/x11/X11NativeWindows.h"
#include "platform/x11/X11NativeWindowsImpl.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

namespace brennix {

namespace {

// On Qt's connection: its events reach the layer through Qt's native event filter, and a
// window is shown when Qt shows it.
class QtX11NativeWindows final : public X11NativeWindows, public QAbstractNativeEventFilter {
public:
    explicit QtX11NativeWindows(xcb_connection_t* connection)
        : X11NativeWindows(connection, &ShownByToolkit) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~QtX11NativeWindows() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        // The result of HandleEvent goes back to Qt, which drops an event when a filter returns
        // true.
        return eventType == "xcb_generic_event_t" &&
               HandleEvent(static_cast<const xcb_generic_event_t*>(message));
    }

private:
    static bool ShownByToolkit(xcb_window_t window) {
        for (QWindow* shown : QGuiApplication::allWindows()) {
            // winId() creates the native window if there is none yet, so handle() is tested first
            // to keep this lookup free of side effects.
            if (shown->handle() != nullptr && shown->winId() == window) {
                return shown->isVisible();
            }
        }
        // A window that belongs to no QWindow counts as shown.
        return true;
    }
};

} // namespace

std::unique_ptr<INativeWindows> MakeX11NativeWindows() {
    auto* app = qGuiApp;
    if (app == nullptr) {
        return nullptr;
    }
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    return std::make_unique<QtX11NativeWindows>(x11->connection());
}

} // namespace brennix
