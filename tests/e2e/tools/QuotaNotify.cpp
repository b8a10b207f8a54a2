// Checks the data limit of one adapter that has used 91 of its 100 GB today and announces
// it through the session bus's notification service; the message is sent before it ends.
//   quota-notify
#include "history/LimitText.h"
#include "history/LocalTime.h"
#include "history/Quota.h"
#include "history/fake/MemoryHistorySource.h"
#include "platform/dbus/DBusNotifier.h"

#include <cstdio>

using namespace brennix;
using namespace brennix::history;

int main() {
    MemoryHistorySource source;
    source.AddAdapter(AdapterInfo{"eth0", "eth0", ""});
    source.SetQuota("eth0", QuotaSetting{100 * kBytesPerGB, QuotaDirection::Total, 1});
    const LocalDate today = LocalToday();
    source.AddDay("eth0", today, ByteCounts{91 * kBytesPerGB, 0});
    DBusNotifier notifier;
    AnnouncedThresholds announced;
    const unsigned fired = CheckQuota(source, notifier, "eth0", today, announced);
    // The notifier's own connection has sent the message by the time Notify returns.
    std::printf("fired %u\n", fired);
    return fired == 0 ? 1 : 0;
}
