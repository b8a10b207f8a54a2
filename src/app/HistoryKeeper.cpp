#include "app/HistoryKeeper.h"

#include "history/LocalTime.h"
#include "history/sqlite/HistoryKeeper.h"
#include "platform/dbus/DBusNotifier.h"
#include "platform/linux/SystemClocks.h"

#include <cstdlib>
#include <optional>

namespace brennix {

namespace {

using namespace brennix::history;

// Connects to the session bus only when there is something to announce, and only to a bus
// the session names: asking for the bus where none is running makes the D-Bus library start
// one, which can hold the monitor up for many seconds.
class SessionNotifier final : public brennix::IDesktopNotifier {
public:
    void Notify(std::string_view summary, std::string_view body) override {
        if (!bus_) {
            if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
                return;
            }
            bus_.emplace();
        }
        bus_->Notify(summary, body);
    }

private:
    std::optional<brennix::DBusNotifier> bus_;
};

class LinuxHistorySystem final : public IHistorySystem {
public:
    const IRecorderClocks& Clocks() const override { return clocks_; }
    ITimeZone& Zone() override { return zone_; }
    ILogSink& Log() override { return log_; }
    brennix::IDesktopNotifier& Notifier() override { return notifier_; }
    std::string BootId(SqliteHistoryStore& /*store*/, const RecorderClocks& /*now*/) override {
        return ReadBootId();
    }

private:
    SystemClocks clocks_;
    SystemTimeZone zone_;
    StderrLog log_;
    SessionNotifier notifier_;
};

} // namespace

std::unique_ptr<IHistoryKeeper> OpenLinuxHistory(const std::string& settingsPath,
                                                 const IRecorderClocks* clocks) {
    return HistoryKeeper::Open(settingsPath, std::make_unique<LinuxHistorySystem>(), clocks);
}

} // namespace brennix
