#include "settings/options/TFormOptions.h"

#include "settings/options/MonitorLink.h"

TFormOptions::TFormOptions(IMonitorLink& monitor, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      monitor_(monitor) {
    setWindowTitle(QStringLiteral("Brennix Options"));
    setFixedSize(kClientWidth, kClientHeight);
    FormCreate();
}

void TFormOptions::FormCreate() {
    GetAdapters();
    // Only the all-adapters entry exists so far; any other stored position falls back to it.
    const int stored = monitor_.Settings().AdapterItemIndex;
    selectedAdapter_ = stored == 0 ? stored : 0;
    AdapterChange();
}

void TFormOptions::GetAdapters() {
    monitor_.Trace("GetAdapters");
}

void TFormOptions::AdapterChange() {
    monitor_.SetSamplingEnabled(false);
    monitor_.Settings().AdapterItemIndex = selectedAdapter_;
    monitor_.SetSamplingEnabled(true);
    monitor_.Trace("AdapterChange");
    if (monitor_.CurrentSpeedCounter() > 0) {
        monitor_.RedrawGraph();
    }
}
