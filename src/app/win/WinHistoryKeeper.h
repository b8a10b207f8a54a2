#pragma once

#include "history/HistoryRecorder.h"
#include "platform/DesktopNotifier.h"
#include "platform/Tray.h"

#include <functional>
#include <string>
#include <string_view>

namespace brennix {

struct TPlatform;

// Where brennix.exe says what a person should know about its history: the trace (for tests
// and bug reports) and the tray's balloon.
class TWinHistorySay final : public brennix::history::ILogSink, public brennix::IDesktopNotifier {
public:
    TWinHistorySay(brennix::ITray* tray, std::function<void(std::string_view)> trace)
        : tray_(tray), trace_(std::move(trace)) {}
    // A message of the recorder: traced, and shown in a balloon.
    void Log(std::string_view message) override;
    // A passed data limit: a balloon, and a trace line.
    void Notify(std::string_view summary, std::string_view body) override;

private:
    brennix::ITray* tray_;
    std::function<void(std::string_view)> trace_;
};

// Makes the monitor keep its history in the database beside the settings file, with the
// Windows clocks and zone, a boot known by its boot time, and what is to be said traced and
// shown in the tray's balloon.
void KeepWindowsHistory(TPlatform& platform, brennix::ITray* tray,
                        std::function<void(std::string_view)> trace);

} // namespace brennix
