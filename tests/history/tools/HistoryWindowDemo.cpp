// Shows the traffic history window filled with twelve days of generated traffic, in the
// system's time zone, for looking at it (and taking screenshots) on a real X server.
//   history-window-demo [hours|days|months|periods]
#include "history/fake/GeneratedTraffic.h"
#include "history/qt/HistoryWindow.h"

#include <QApplication>
#include <cstring>

using namespace brennix::history;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const SystemTimeZone zone;
    const std::int64_t now = WallClockUtc();
    MemoryHistorySource source;
    FillWithGeneratedTraffic(source, zone, now, 12);
    // A period that began ten days ago, so the quota bar is part full.
    const LocalDate today = zone.Local(now).date;
    source.SetQuota("eth0",
                    QuotaSetting{400000000000ull, QuotaDirection::Total, AddDays(today, -10).day});

    HistoryTab tab = HistoryTab::Days;
    const char* wanted = argc > 1 ? argv[1] : "days";
    if (std::strcmp(wanted, "hours") == 0) {
        tab = HistoryTab::Hours;
    } else if (std::strcmp(wanted, "months") == 0) {
        tab = HistoryTab::Months;
    } else if (std::strcmp(wanted, "periods") == 0) {
        tab = HistoryTab::BillingPeriods;
    }
    THistoryWindow window(source, zone, WallClockUtc, HistoryColours{});
    window.SelectTab(tab);
    window.move(20, 20);
    window.show();
    return app.exec();
}
