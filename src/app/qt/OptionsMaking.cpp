#include "app/qt/OptionsMaking.h"

#include "monitor/TForm1.h"
#include "options/qt/TFormOptions.h"
#include "settings/Placement.h"

#include <QGuiApplication>
#include <QScreen>

namespace brennix {

namespace {

// The whole desktop of the toolkit's window system, which its windows are placed on.
MonitorArea Desktop() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return {0, 0, 640, 480};
    }
    const QRect all = primary->virtualGeometry();
    return {all.x(), all.y(), all.width(), all.height()};
}

} // namespace

TFormOptions* MakeOptions(TForm1& form1, std::function<void(TFormOptions*)> historyAction) {
    auto* options = new TFormOptions(form1);
    if (form1.KeepsHistory() && historyAction) {
        options->SetHistoryAction(
            [options, historyAction = std::move(historyAction)] { historyAction(options); });
    }
    // Where the monitor, always on top on Wayland, would cover it, the window opens beside it.
    options->SetFirstPlacement(
        [&form1, knownWidth = 0, knownHeight = 0](int width, int height) mutable {
            // XWayland under KWin may tell a frame of 1 x 1 for a moment: the size known before.
            if (width > 1 && height > 1) {
                knownWidth = width;
                knownHeight = height;
            } else if (knownWidth > 0) {
                width = knownWidth;
                height = knownHeight;
            }
            const WindowBounds monitor = form1.OuterBounds();
            const auto monitors = form1.Screen().Monitors();
            const MonitorArea screen = MonitorHolding(monitor, monitors);
            const WindowBounds wanted =
                form1.showoptions
                    ? OptionsPlaceOnFirstRun(width, height, monitor, form1.Screen().PrimarySize())
                    : CentredOn({0, 0, width, height}, Desktop());
            return PlaceClearOf(wanted, monitor, screen);
        });
    return options;
}

} // namespace brennix
