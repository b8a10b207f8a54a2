// Checks the data limit of one adapter that has used 91 of its 100 GB today and announces
// it through the session bus's notification service; the message is sent before it ends.
//   quota-notify
#include "history/LimitText.h"
#include "history/LocalTime.h"
#include "history/Quota.h"
#include "history/fake/MemoryHistorySource.h"
#include "platform/qt/DBusNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <cstdio>

using namespace brennix;
using namespace brennix::history;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    MemoryHistorySource source;
    source.AddAdapter(AdapterInfo{"eth0", "eth0", ""});
    source.SetQuota("eth0", QuotaSetting{100 * kBytesPerGB, QuotaDirection::Total, 1});
    const LocalDate today = LocalToday();
    source.AddDay("eth0", today, ByteCounts{91 * kBytesPerGB, 0});
    DBusNotifier notifier;
    AnnouncedThresholds announced;
    const unsigned fired = CheckQuota(source, notifier, "eth0", today, announced);
    // Messages leave a connection in order: once this blocking call is answered, the
    // notification has gone out.
    QDBusConnection::sessionBus().interface()->serviceOwner(
        QStringLiteral("org.freedesktop.Notifications"));
    std::printf("fired %u\n", fired);
    return fired == 0 ? 1 : 0;
}
