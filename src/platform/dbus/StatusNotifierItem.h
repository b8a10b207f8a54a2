#pragma once

#include "platform/Tray.h"
#include "platform/dbus/DBusMenuModel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef struct sd_bus_slot sd_bus_slot;
typedef struct sd_bus_message sd_bus_message;

namespace brennix {

class IEventLoop;
class TSessionBus;

// The tray icon as a StatusNotifier item (org.kde.StatusNotifierItem at /StatusNotifierItem)
// with its menu exported at /MenuBar (com.canonical.dbusmenu), for the hosts that listen on
// the session bus. The host's calls reach the program from the loop, never inside the call:
// the answer may open a window or close the program.
class TStatusNotifierItem {
public:
    static constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";

    TStatusNotifierItem(TSessionBus& bus, IEventLoop& loop);
    ~TStatusNotifierItem();
    TStatusNotifierItem(const TStatusNotifierItem&) = delete;
    TStatusNotifierItem& operator=(const TStatusNotifierItem&) = delete;

    // Whether a watcher owns its name on the bus now; told of each change.
    bool WatcherPresent() const { return watcherPresent_; }
    void OnWatcherChanged(std::function<void(bool present)> changed) {
        watcherChanged_ = std::move(changed);
    }

    // Takes the item's name, exports the objects and registers with the watcher; again with
    // each watcher that appears later. Unregister gives the name back: hosts drop the item.
    void Register();
    void Unregister();
    bool Registered() const { return !objects_.empty(); }
    const std::string& Name() const { return name_; }

    // The picture is ITray::kSize square, 0xXXRRGGBB; the tip has plain line feeds.
    void SetPicture(const std::uint32_t* pixels);
    void SetTip(const std::string& tip);
    void SetMenu(const std::vector<TrayMenuEntry>& entries);

    // The host's clicks, with the point it gave; the chosen menu entry.
    std::function<void(TrayEvent, int x, int y)> onEvent;
    std::function<void(std::size_t index)> onChosen;

private:
    struct Calls;
    friend struct Calls;

    void Emit(const char* path, const char* interface, const char* member);
    void Later(std::function<void()> run);
    void RegisterWithWatcher();
    void AppendLayout(sd_bus_message* reply, int id, int depth,
                      const std::vector<std::string>& names) const;

    TSessionBus& bus_;
    IEventLoop& loop_;
    std::string name_;
    bool watcherPresent_ = false;
    std::function<void(bool)> watcherChanged_;
    sd_bus_slot* watcherMatch_ = nullptr;
    std::vector<sd_bus_slot*> objects_;
    std::vector<std::uint8_t> picture_; // ARGB bytes at kSize
    std::vector<std::uint8_t> small_;   // at 16
    std::vector<std::uint8_t> medium_;  // at 24
    std::string tip_;
    std::vector<TrayMenuEntry> entries_;
    std::uint32_t revision_ = 1;
    std::vector<std::uint32_t> posted_;
    sd_bus_slot* registerCall_ = nullptr;
    int registerTries_ = 0;
    std::uint32_t retry_ = 0;
};

} // namespace brennix
