/*
 * Puts the tray icon on the session bus as a StatusNotifier item, with its menu as a second
 * object, and turns the host's calls into the program's callbacks. The setters store the picture,
 * tip and entries and, while the item is registered, emit a signal; the host then reads the new
 * state through the functions in Calls, which get the item as userdata. The program's handlers are
 * run through Later, from the loop and not inside the bus dispatch. Registering needs a watcher,
 * whose presence the constructor asks for and WatcherOwner keeps current.
 */
#include "platform/dbus/StatusNotifierItem.h"

#include "platform/EventLoop.h"
#include "platform/TrayPicture.h"
#include "platform/dbus/SessionBus.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <tuple>
#include <unistd.h>

namespace brennix {

namespace {

constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
// The Menu property names this path and Register exports the menu there, so the two must agree.
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
constexpr int kRegisterTries = 20;
constexpr std::chrono::milliseconds kRegisterAgain{250};

// Appends one (iiay) structure for a square picture. `bytes` holds four bytes a pixel, so 1024 for
// size 16. The result is negative at the first failure, as in sd-bus.
int AppendPixmap(sd_bus_message* m, int size, const std::vector<std::uint8_t>& bytes) {
    int r = sd_bus_message_open_container(m, 'r', "iiay");
    if (r >= 0) {
        r = sd_bus_message_append(m, "ii", size, size);
    }
    if (r >= 0) {
        r = sd_bus_message_append_array(m, 'y', bytes.data(), bytes.size());
    }
    return r >= 0 ? sd_bus_message_close_container(m) : r;
}

// Appends an a{sv} dictionary. `names` is the host's filter, and an empty one lets every property
// through. The variant's three types go out as s, b and i. After a negative result containers may
// still be open, so the message must not be sent.
int AppendProperties(sd_bus_message* m, const TMenuProperties& properties,
                     const std::vector<std::string>& names) {
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    for (const TMenuProperty& p : properties) {
        if (r < 0) {
            return r;
        }
        if (!names.empty() && std::find(names.begin(), names.end(), p.name) == names.end()) {
            continue;
        }
        r = sd_bus_message_open_container(m, 'e', "sv");
        if (r >= 0) {
            r = sd_bus_message_append(m, "s", p.name.c_str());
        }
        if (r >= 0) {
            if (const auto* s = std::get_if<std::string>(&p.value)) {
                r = sd_bus_message_append(m, "v", "s", s->c_str());
            } else if (const auto* b = std::get_if<bool>(&p.value)) {
                r = sd_bus_message_append(m, "v", "b", static_cast<int>(*b));
            } else {
                r = sd_bus_message_append(m, "v", "i", std::get<int>(p.value));
            }
        }
        if (r >= 0) {
            r = sd_bus_message_close_container(m);
        }
    }
    return r >= 0 ? sd_bus_message_close_container(m) : r;
}

// Reads the string array at the message's current position, so calls must follow the order of the
// arguments. The strings are copied because sd-bus hands out pointers into the message. An
// unreadable array gives the same empty list as an empty one.
std::vector<std::string> ReadStrings(sd_bus_message* m) {
    std::vector<std::string> out;
    if (sd_bus_message_enter_container(m, 'a', "s") <= 0) {
        return out;
    }
    const char* s = nullptr;
    while (sd_bus_message_read(m, "s", &s) > 0) {
        out.emplace_back(s);
    }
    sd_bus_message_exit_container(m);
    return out;
}

TMenuProperties RootProperties() {
    return {{"children-display", std::string("submenu")}};
}

} // namespace

// The vtables' callbacks, which reach the item's private state.
struct TStatusNotifierItem::Calls {
    // The pointer is the `this` given to sd-bus by the constructor, Register and
    // RegisterWithWatcher; their slots must be gone before the item is.
    static TStatusNotifierItem& Item(void* userdata) {
        return *static_cast<TStatusNotifierItem*>(userdata);
    }

    // One getter for all string properties of the item, told apart by name; a name not listed here
    // takes the last value.
    static int String(sd_bus*, const char*, const char*, const char* property, sd_bus_message* m,
                      void*, sd_bus_error*) {
        const std::string_view p(property);
        const char* value = p == "Category"             ? "ApplicationStatus"
                            : p == "Id" || p == "Title" ? "brennix"
                            : p == "Status"             ? "Active"
                                                        : "";
        return sd_bus_message_append(m, "s", value);
    }
    static int False(sd_bus*, const char*, const char*, const char*, sd_bus_message* m, void*,
                     sd_bus_error*) {
        return sd_bus_message_append(m, "b", 0);
    }
    static int Zero(sd_bus*, const char*, const char*, const char*, sd_bus_message* m, void*,
                    sd_bus_error*) {
        return sd_bus_message_append(m, "i", 0);
    }
    static int NoPixmap(sd_bus*, const char*, const char*, const char*, sd_bus_message* m, void*,
                        sd_bus_error*) {
        return sd_bus_message_append(m, "a(iiay)", 0);
    }
    static int MenuObject(sd_bus*, const char*, const char*, const char*, sd_bus_message* m, void*,
                          sd_bus_error*) {
        return sd_bus_message_append(m, "o", kMenuPath);
    }
    static int Pixmap(sd_bus*, const char*, const char*, const char*, sd_bus_message* m,
                      void* userdata, sd_bus_error*) {
        const TStatusNotifierItem& item = Item(userdata);
        // The picture's own size first, which hosts that take one picture take.
        int r = sd_bus_message_open_container(m, 'a', "(iiay)");
        // SetPicture fills all three sizes together, so one check covers them. Before the first
        // picture the array goes out empty.
        if (r >= 0 && !item.picture_.empty()) {
            r = AppendPixmap(m, ITray::kSize, item.picture_);
            if (r >= 0) {
                r = AppendPixmap(m, 16, item.small_);
            }
            if (r >= 0) {
                r = AppendPixmap(m, 24, item.medium_);
            }
        }
        return r >= 0 ? sd_bus_message_close_container(m) : r;
    }
    static int ToolTip(sd_bus*, const char*, const char*, const char*, sd_bus_message* m,
                       void* userdata, sd_bus_error*) {
        // Icon name, icon pixmaps, title, description: the tip is the title.
        int r = sd_bus_message_open_container(m, 'r', "sa(iiay)ss");
        if (r >= 0) {
            // The 0 is the number of pixmaps, so no arguments for any follow it.
            r = sd_bus_message_append(m, "sa(iiay)ss", "", 0, Item(userdata).tip_.c_str(), "");
        }
        return r >= 0 ? sd_bus_message_close_container(m) : r;
    }

    // Answers the host at once and leaves the handler to the loop, so a slow handler does not hold
    // up the reply. onEvent is looked up when the posted call runs, not when the click arrives.
    static int Click(sd_bus_message* m, void* userdata, sd_bus_error*, TrayEvent event) {
        int x = 0;
        int y = 0;
        sd_bus_message_read(m, "ii", &x, &y);
        TStatusNotifierItem& item = Item(userdata);
        item.Later([&item, event, x, y] {
            if (item.onEvent) {
                item.onEvent(event, x, y);
            }
        });
        return sd_bus_reply_method_return(m, "");
    }
    static int Activate(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        return Click(m, userdata, error, TrayEvent::LeftRelease);
    }
    static int ContextMenu(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        return Click(m, userdata, error, TrayEvent::RightRelease);
    }
    static int Ignore(sd_bus_message* m, void*, sd_bus_error*) {
        return sd_bus_reply_method_return(m, "");
    }

    // com.canonical.dbusmenu
    static int Version(sd_bus*, const char*, const char*, const char*, sd_bus_message* m, void*,
                       sd_bus_error*) {
        return sd_bus_message_append(m, "u", 3u);
    }
    static int MenuString(sd_bus*, const char*, const char*, const char* property,
                          sd_bus_message* m, void*, sd_bus_error*) {
        return sd_bus_message_append(m, "s",
                                     std::string_view(property) == "Status" ? "normal" : "ltr");
    }
    static int NoPaths(sd_bus*, const char*, const char*, const char*, sd_bus_message* m, void*,
                       sd_bus_error*) {
        return sd_bus_message_append(m, "as", 0);
    }
    // Answers with the current revision and the tree below `parent`. A depth of 0 asks for the
    // item alone, a negative one for everything below it. A negative return makes sd-bus answer
    // with an error.
    static int GetLayout(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        int parent = 0;
        int depth = -1;
        if (sd_bus_message_read(m, "ii", &parent, &depth) < 0) {
            return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "parentId, recursionDepth");
        }
        const std::vector<std::string> names = ReadStrings(m);
        const TStatusNotifierItem& item = Item(userdata);
        // The root has id 0, for which MenuEntryIndex also gives -1, so it is let through first.
        if (parent != 0 && MenuEntryIndex(parent, item.entries_.size()) < 0) {
            return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "no such item");
        }
        sd_bus_message* reply = nullptr;
        int r = sd_bus_message_new_method_return(m, &reply);
        if (r >= 0) {
            r = sd_bus_message_append(reply, "u", item.revision_);
        }
        if (r >= 0) {
            item.AppendLayout(reply, parent, depth, names);
            // Given no bus, sd-bus sends on the connection the reply was made for.
            r = sd_bus_send(nullptr, reply, nullptr);
        }
        sd_bus_message_unref(reply);
        return r;
    }
    static int GetGroupProperties(sd_bus_message* m, void* userdata, sd_bus_error*) {
        const TStatusNotifierItem& item = Item(userdata);
        std::vector<int> ids;
        if (sd_bus_message_enter_container(m, 'a', "i") > 0) {
            int id = 0;
            while (sd_bus_message_read(m, "i", &id) > 0) {
                ids.push_back(id);
            }
            sd_bus_message_exit_container(m);
        }
        const std::vector<std::string> names = ReadStrings(m);
        // No ids means all entries, without the root.
        if (ids.empty()) {
            for (std::size_t i = 0; i < item.entries_.size(); ++i) {
                ids.push_back(MenuItemId(i));
            }
        }
        sd_bus_message* reply = nullptr;
        int r = sd_bus_message_new_method_return(m, &reply);
        if (r >= 0) {
            r = sd_bus_message_open_container(reply, 'a', "(ia{sv})");
        }
        for (const int id : ids) {
            const int index = MenuEntryIndex(id, item.entries_.size());
            // Unknown ids are left out of the answer. With three entries, ids 0, 2 and 7 give the
            // root, entry 1 and nothing. After a failure the remaining ids are passed over too.
            if (r < 0 || (index < 0 && id != 0)) {
                continue;
            }
            r = sd_bus_message_open_container(reply, 'r', "ia{sv}");
            if (r >= 0) {
                r = sd_bus_message_append(reply, "i", id);
            }
            if (r >= 0) {
                r = AppendProperties(
                    reply, index < 0 ? RootProperties() : MenuItemProperties(item.entries_[index]),
                    names);
            }
            if (r >= 0) {
                r = sd_bus_message_close_container(reply);
            }
        }
        if (r >= 0) {
            r = sd_bus_message_close_container(reply);
        }
        if (r >= 0) {
            r = sd_bus_send(nullptr, reply, nullptr);
        }
        sd_bus_message_unref(reply);
        return r;
    }
    // An id that is neither the root nor an entry gets an empty list, and so ends in the same
    // error as a property the item lacks, such as "toggle-type" on an entry without a check mark.
    static int GetProperty(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        const TStatusNotifierItem& item = Item(userdata);
        int id = 0;
        const char* name = nullptr;
        if (sd_bus_message_read(m, "is", &id, &name) < 0) {
            return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "id, name");
        }
        const int index = MenuEntryIndex(id, item.entries_.size());
        const TMenuProperties properties = index >= 0 ? MenuItemProperties(item.entries_[index])
                                           : id == 0  ? RootProperties()
                                                      : TMenuProperties{};
        for (const TMenuProperty& p : properties) {
            if (p.name != name) {
                continue;
            }
            if (const auto* s = std::get_if<std::string>(&p.value)) {
                return sd_bus_reply_method_return(m, "v", "s", s->c_str());
            }
            if (const auto* b = std::get_if<bool>(&p.value)) {
                return sd_bus_reply_method_return(m, "v", "b", static_cast<int>(*b));
            }
            return sd_bus_reply_method_return(m, "v", "i", std::get<int>(p.value));
        }
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "no such property");
    }
    // True when the id names an entry.
    static bool Event(TStatusNotifierItem& item, int id, std::string_view event) {
        const int index = MenuEntryIndex(id, item.entries_.size());
        if (index < 0) {
            return false;
        }
        const TrayMenuEntry& entry = item.entries_[static_cast<std::size_t>(index)];
        // A click on a separator or a disabled entry, like any other event name, does nothing but
        // still counts as known.
        if (event == "clicked" && !entry.caption.empty() && entry.enabled) {
            // Captures the index, since a reference to the entry would not survive SetMenu
            // replacing entries_.
            item.Later([&item, index] {
                if (item.onChosen) {
                    item.onChosen(static_cast<std::size_t>(index));
                }
            });
        }
        return true;
    }
    static int MenuEvent(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        int id = 0;
        const char* event = nullptr;
        if (sd_bus_message_read(m, "is", &id, &event) < 0) {
            return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "id, eventId");
        }
        if (!Event(Item(userdata), id, event)) {
            return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "no such item");
        }
        return sd_bus_reply_method_return(m, "");
    }
    // One unknown id does not stop the batch: the others are handled and the unknown ones
    // returned.
    static int EventGroup(sd_bus_message* m, void* userdata, sd_bus_error*) {
        std::vector<int> unknown;
        if (sd_bus_message_enter_container(m, 'a', "(isvu)") > 0) {
            while (sd_bus_message_enter_container(m, 'r', "isvu") > 0) {
                int id = 0;
                const char* event = "";
                sd_bus_message_read(m, "is", &id, &event);
                if (!Event(Item(userdata), id, event)) {
                    unknown.push_back(id);
                }
                // sd-bus refuses to leave a structure with unread members, so the data and the
                // timestamp are skipped first.
                sd_bus_message_skip(m, "vu");
                sd_bus_message_exit_container(m);
            }
            sd_bus_message_exit_container(m);
        }
        sd_bus_message* reply = nullptr;
        int r = sd_bus_message_new_method_return(m, &reply);
        if (r >= 0) {
            // The size is counted in bytes, not in elements.
            r = sd_bus_message_append_array(reply, 'i', unknown.data(),
                                            unknown.size() * sizeof(int));
        }
        if (r >= 0) {
            r = sd_bus_send(nullptr, reply, nullptr);
        }
        sd_bus_message_unref(reply);
        return r;
    }
    // False says the host need not fetch the menu again before showing it, as SetMenu announces
    // each change itself.
    static int AboutToShow(sd_bus_message* m, void*, sd_bus_error*) {
        return sd_bus_reply_method_return(m, "b", 0);
    }
    static int AboutToShowGroup(sd_bus_message* m, void*, sd_bus_error*) {
        return sd_bus_reply_method_return(m, "aiai", 0, 0);
    }

    // Follows the watcher's name on the bus. The signal carries the name, its old owner and its
    // new one; an empty new owner means the watcher has gone. Returning 0 lets other handlers see
    // the signal too.
    static int WatcherOwner(sd_bus_message* m, void* userdata, sd_bus_error*) {
        const char* name = nullptr;
        const char* before = nullptr;
        const char* after = nullptr;
        if (sd_bus_message_read(m, "sss", &name, &before, &after) < 0 ||
            std::string_view(name) != kWatcher) {
            return 0;
        }
        TStatusNotifierItem& item = Item(userdata);
        item.watcherPresent_ = after != nullptr && *after != 0;
        item.registerTries_ = 0;
        // A new watcher knows nothing of this item, so a registered one announces itself again,
        // with a fresh count of tries.
        if (item.watcherPresent_ && item.Registered()) {
            item.RegisterWithWatcher();
        }
        item.Later([&item] {
            if (item.watcherChanged_) {
                item.watcherChanged_(item.watcherPresent_);
            }
        });
        return 0;
    }

    // Takes the watcher's answer to the registration call; success clears the count of failures.
    static int Registered(sd_bus_message* m, void* userdata, sd_bus_error*) {
        TStatusNotifierItem& item = Item(userdata);
        if (sd_bus_message_is_method_error(m, nullptr) == 0) {
            item.registerTries_ = 0;
            return 0;
        }
        // Failures 1 to 20 may each set a 250 ms timer, about five seconds of waiting in all, and
        // the next one gives up. A timer already running is not doubled.
        if (++item.registerTries_ > kRegisterTries || item.retry_ != 0) {
            return 0;
        }
        item.retry_ = item.loop_.AddTimer(kRegisterAgain, [&item] {
            // Cleared before the new try, so that its failure can set a timer again.
            item.retry_ = 0;
            // The item may have been unregistered during the wait.
            if (item.Registered()) {
                item.RegisterWithWatcher();
            }
            return false;
        });
        return 0;
    }

    static const sd_bus_vtable kItemTable[];
    static const sd_bus_vtable kMenuTable[];
};

// Each offset is 0, so the callbacks get the item pointer unchanged. The CONST flag tells hosts
// that a value stays the same and may be cached; the picture and the tip go without it, and
// NewIcon and NewToolTip announce them. sd-bus keeps a pointer to the table, which therefore has
// to be static.
const sd_bus_vtable TStatusNotifierItem::Calls::kItemTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Category", "s", TStatusNotifierItem::Calls::String, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Id", "s", TStatusNotifierItem::Calls::String, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Title", "s", TStatusNotifierItem::Calls::String, 0, 0),
    SD_BUS_PROPERTY("Status", "s", TStatusNotifierItem::Calls::String, 0, 0),
    SD_BUS_PROPERTY("WindowId", "i", TStatusNotifierItem::Calls::Zero, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconThemePath", "s", TStatusNotifierItem::Calls::String, 0, 0),
    SD_BUS_PROPERTY("IconName", "s", TStatusNotifierItem::Calls::String, 0, 0),
    SD_BUS_PROPERTY("IconPixmap", "a(iiay)", TStatusNotifierItem::Calls::Pixmap, 0, 0),
    SD_BUS_PROPERTY("OverlayIconName", "s", TStatusNotifierItem::Calls::String, 0, 0),
    SD_BUS_PROPERTY("OverlayIconPixmap", "a(iiay)", TStatusNotifierItem::Calls::NoPixmap, 0, 0),
    SD_BUS_PROPERTY("AttentionIconName", "s", TStatusNotifierItem::Calls::String, 0, 0),
    SD_BUS_PROPERTY("AttentionIconPixmap", "a(iiay)", TStatusNotifierItem::Calls::NoPixmap, 0, 0),
    SD_BUS_PROPERTY("AttentionMovieName", "s", TStatusNotifierItem::Calls::String, 0, 0),
    SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", TStatusNotifierItem::Calls::ToolTip, 0, 0),
    SD_BUS_PROPERTY("ItemIsMenu", "b", TStatusNotifierItem::Calls::False, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Menu", "o", TStatusNotifierItem::Calls::MenuObject, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("ContextMenu", "ii", "", TStatusNotifierItem::Calls::ContextMenu, 0),
    SD_BUS_METHOD("Activate", "ii", "", TStatusNotifierItem::Calls::Activate, 0),
    SD_BUS_METHOD("SecondaryActivate", "ii", "", TStatusNotifierItem::Calls::Ignore, 0),
    SD_BUS_METHOD("Scroll", "is", "", TStatusNotifierItem::Calls::Ignore, 0),
    SD_BUS_SIGNAL("NewTitle", "", 0),
    SD_BUS_SIGNAL("NewIcon", "", 0),
    SD_BUS_SIGNAL("NewAttentionIcon", "", 0),
    SD_BUS_SIGNAL("NewOverlayIcon", "", 0),
    SD_BUS_SIGNAL("NewToolTip", "", 0),
    SD_BUS_SIGNAL("NewStatus", "s", 0),
    SD_BUS_VTABLE_END};

// The signatures must match what the callbacks read and append. sd-bus checks a call's arguments
// against them before the callback runs.
const sd_bus_vtable TStatusNotifierItem::Calls::kMenuTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Version", "u", TStatusNotifierItem::Calls::Version, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("TextDirection", "s", TStatusNotifierItem::Calls::MenuString, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", TStatusNotifierItem::Calls::MenuString, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconThemePath", "as", TStatusNotifierItem::Calls::NoPaths, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", TStatusNotifierItem::Calls::GetLayout, 0),
    SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})",
                  TStatusNotifierItem::Calls::GetGroupProperties, 0),
    SD_BUS_METHOD("GetProperty", "is", "v", TStatusNotifierItem::Calls::GetProperty, 0),
    SD_BUS_METHOD("Event", "isvu", "", TStatusNotifierItem::Calls::MenuEvent, 0),
    SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", TStatusNotifierItem::Calls::EventGroup, 0),
    SD_BUS_METHOD("AboutToShow", "i", "b", TStatusNotifierItem::Calls::AboutToShow, 0),
    SD_BUS_METHOD("AboutToShowGroup", "ai", "aiai", TStatusNotifierItem::Calls::AboutToShowGroup,
                  0),
    SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
    SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
    SD_BUS_SIGNAL("ItemActivationRequested", "iu", 0),
    SD_BUS_VTABLE_END};

TStatusNotifierItem::TStatusNotifierItem(TSessionBus& bus, IEventLoop& loop)
    : bus_(bus), loop_(loop) {
    // The counter keeps items of one process apart: in process 4711 the first is named
    // "org.kde.StatusNotifierItem-4711-1".
    static int instances = 0;
    name_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" +
            std::to_string(++instances);
    sd_bus* b = bus_.Bus();
    if (b == nullptr) {
        return;
    }
    // Subscribed before the question below, so that a watcher appearing in between is not missed.
    sd_bus_add_match(b, &watcherMatch_,
                     "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                     "member='NameOwnerChanged',arg0='org.kde.StatusNotifierWatcher'",
                     Calls::WatcherOwner, this);
    // Asked once at the start, while the program decides which icon to show.
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int has = 0;
    if (sd_bus_call_method(b, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s",
                           kWatcher) >= 0 &&
        sd_bus_message_read(reply, "b", &has) >= 0) {
        // If the question fails, the flag keeps its initial value until a signal says otherwise.
        watcherPresent_ = has != 0;
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    // The blocking call may have read other messages into sd-bus's queue, which the descriptor no
    // longer reports as readable; Wake has the loop process them.
    bus_.Wake();
}

// Everything released here holds a pointer to the item: the exported objects, the pending
// registration call, the retry timer, the watcher match and the posted calls.
TStatusNotifierItem::~TStatusNotifierItem() {
    Unregister();
    sd_bus_slot_unref(registerCall_);
    loop_.Remove(retry_);
    sd_bus_slot_unref(watcherMatch_);
    for (const auto id : posted_) {
        loop_.Remove(id);
    }
}

// Runs a call from the loop and remembers its id so that the destructor can cancel it. The id is
// known only once Post returns, hence the shared cell that the call reads later. Post must
// therefore return before the call runs.
void TStatusNotifierItem::Later(std::function<void()> run) {
    // Ids of calls that ran are removed from the list as they run.
    auto id = std::make_shared<IEventLoop::Id>(0);
    *id = loop_.Post([this, id, run = std::move(run)] {
        // The id leaves the list before run() starts, and nothing here touches the item after it.
        posted_.erase(std::remove(posted_.begin(), posted_.end(), *id), posted_.end());
        run();
    });
    posted_.push_back(*id);
}

// Exports the two objects before asking for the name and the watcher, so that a host looking the
// item up on hearing of it finds them. Does nothing when already registered or without a bus.
void TStatusNotifierItem::Register() {
    sd_bus* b = bus_.Bus();
    if (b == nullptr || Registered()) {
        return;
    }
    for (const auto& [path, interface, table] :
         {std::tuple{kItemPath, kItemInterface, Calls::kItemTable},
          std::tuple{kMenuPath, kMenuInterface, Calls::kMenuTable}}) {
        sd_bus_slot* slot = nullptr;
        if (sd_bus_add_object_vtable(b, &slot, path, interface, table, this) >= 0) {
            objects_.push_back(slot);
        }
    }
    // Without a callback sd-bus closes the connection when the name cannot be had, which is why
    // name_ has to be unique.
    sd_bus_request_name_async(b, nullptr, name_.c_str(), 0, nullptr, nullptr);
    RegisterWithWatcher();
}

// Called by Register, by WatcherOwner for a new watcher and by the retry timer. Without a watcher
// it does nothing, and WatcherOwner makes up for it when one appears.
void TStatusNotifierItem::RegisterWithWatcher() {
    sd_bus* b = bus_.Bus();
    if (b == nullptr || !watcherPresent_) {
        return;
    }
    // Not waited for. A watcher that has just taken its name may not answer yet: asked again
    // a little later, a few times.
    sd_bus_slot_unref(registerCall_);
    // Releasing the old slot also drops its callback, so only the latest call's answer is counted.
    registerCall_ = nullptr;
    sd_bus_call_method_async(b, &registerCall_, kWatcher, "/StatusNotifierWatcher", kWatcher,
                             "RegisterStatusNotifierItem", Calls::Registered, this, "s",
                             name_.c_str());
    bus_.Wake();
}

// Releasing the slots takes the objects off the bus. The picture, tip and entries stay, so a later
// Register shows them again. The watcher gets no call; the released name is the sign.
void TStatusNotifierItem::Unregister() {
    if (!Registered()) {
        return;
    }
    for (sd_bus_slot* slot : objects_) {
        sd_bus_slot_unref(slot);
    }
    objects_.clear();
    if (sd_bus* b = bus_.Bus()) {
        sd_bus_release_name_async(b, nullptr, name_.c_str(), nullptr, nullptr);
        bus_.Wake();
    }
}

// For signals without arguments. They carry no data, so the new value must be stored before the
// call. An unregistered item sends nothing, and the host reads the stored state later.
void TStatusNotifierItem::Emit(const char* path, const char* interface, const char* member) {
    if (sd_bus* b = bus_.Bus(); b != nullptr && Registered()) {
        sd_bus_emit_signal(b, path, interface, member, "");
        bus_.Wake();
    }
}

// `pixels` must point at 32 × 32 = 1024 pixels. They are copied and scaled here, so the caller's
// buffer is not needed afterwards.
void TStatusNotifierItem::SetPicture(const std::uint32_t* pixels) {
    const std::vector<std::uint32_t> full(pixels, pixels + ITray::kSize * ITray::kSize);
    picture_ = ArgbBytes(full);
    small_ = ArgbBytes(ScalePicture(pixels, ITray::kSize, ITray::kSize, 16, 16));
    medium_ = ArgbBytes(ScalePicture(pixels, ITray::kSize, ITray::kSize, 24, 24));
    Emit(kItemPath, kItemInterface, "NewIcon");
}

void TStatusNotifierItem::SetTip(const std::string& tip) {
    tip_ = tip;
    Emit(kItemPath, kItemInterface, "NewToolTip");
}

// Stores the new entries and tells the host as little as will do: nothing, the changed items'
// properties, or that the layout must be read again.
void TStatusNotifierItem::SetMenu(const std::vector<TrayMenuEntry>& entries) {
    const TMenuChange change = CompareMenus(entries_, entries);
    if (change == TMenuChange::None) {
        return;
    }
    const std::vector<TrayMenuEntry> before = std::move(entries_);
    entries_ = entries;
    sd_bus* b = bus_.Bus();
    if (b == nullptr || !Registered()) {
        // Nobody is listening, but the next layout read must still carry a new revision.
        ++revision_;
        return;
    }
    if (change == TMenuChange::Layout) {
        ++revision_;
        // The 0 is the root's id: the whole menu is to be read again.
        sd_bus_emit_signal(b, kMenuPath, kMenuInterface, "LayoutUpdated", "ui", revision_, 0);
        bus_.Wake();
        return;
    }
    sd_bus_message* signal = nullptr;
    if (sd_bus_message_new_signal(b, &signal, kMenuPath, kMenuInterface, "ItemsPropertiesUpdated") <
        0) {
        return;
    }
    int r = sd_bus_message_open_container(signal, 'a', "(ia{sv})");
    // A Properties change means both lists have the same length, so before[i] exists for each i.
    for (std::size_t i = 0; i < entries_.size() && r >= 0; ++i) {
        if (entries_[i] == before[i]) {
            continue;
        }
        r = sd_bus_message_open_container(signal, 'r', "ia{sv}");
        if (r >= 0) {
            r = sd_bus_message_append(signal, "i", MenuItemId(i));
        }
        if (r >= 0) {
            r = AppendProperties(signal, MenuItemProperties(entries_[i]), {});
        }
        if (r >= 0) {
            r = sd_bus_message_close_container(signal);
        }
    }
    if (r >= 0) {
        r = sd_bus_message_close_container(signal);
    }
    // The properties an item no longer has (a check mark taken away).
    if (r >= 0) {
        r = sd_bus_message_open_container(signal, 'a', "(ias)");
    }
    for (std::size_t i = 0; i < entries_.size() && r >= 0; ++i) {
        const TMenuProperties now = MenuItemProperties(entries_[i]);
        // Turning a checkable entry into a plain one leaves label and enabled, so toggle-type and
        // toggle-state are listed as gone. Items that lost nothing are not mentioned.
        std::vector<std::string> gone;
        for (const TMenuProperty& p : MenuItemProperties(before[i])) {
            if (std::none_of(now.begin(), now.end(),
                             [&p](const TMenuProperty& q) { return q.name == p.name; })) {
                gone.push_back(p.name);
            }
        }
        if (gone.empty()) {
            continue;
        }
        r = sd_bus_message_open_container(signal, 'r', "ias");
        if (r >= 0) {
            r = sd_bus_message_append(signal, "i", MenuItemId(i));
        }
        if (r >= 0) {
            r = sd_bus_message_open_container(signal, 'a', "s");
        }
        for (const std::string& name : gone) {
            if (r >= 0) {
                r = sd_bus_message_append(signal, "s", name.c_str());
            }
        }
        if (r >= 0) {
            r = sd_bus_message_close_container(signal);
        }
        if (r >= 0) {
            r = sd_bus_message_close_container(signal);
        }
    }
    if (r >= 0) {
        r = sd_bus_message_close_container(signal);
    }
    // Only a signal built to the end is sent; a failed one is just released.
    if (r >= 0) {
        sd_bus_send(b, signal, nullptr);
        bus_.Wake();
    }
    sd_bus_message_unref(signal);
}

// Writes one node: id, properties and children, each child wrapped in a variant. Only the root has
// children, so the recursion goes one level deep even for an unlimited depth of -1. With depth 1
// the root lists its entries, and each is written with depth 0.
void TStatusNotifierItem::AppendLayout(sd_bus_message* reply, int id, int depth,
                                       const std::vector<std::string>& names) const {
    const int index = MenuEntryIndex(id, entries_.size());
    sd_bus_message_open_container(reply, 'r', "ia{sv}av");
    sd_bus_message_append(reply, "i", id);
    AppendProperties(reply,
                     index < 0 ? RootProperties()
                               : MenuItemProperties(entries_[static_cast<std::size_t>(index)]),
                     names);
    sd_bus_message_open_container(reply, 'a', "v");
    if (id == 0 && depth != 0) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            sd_bus_message_open_container(reply, 'v', "(ia{sv}av)");
            AppendLayout(reply, MenuItemId(i), depth - 1, names);
            sd_bus_message_close_container(reply);
        }
    }
    sd_bus_message_close_container(reply);
    sd_bus_message_close_container(reply);
}

} // namespace brennix
