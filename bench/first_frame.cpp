// Starts a program and reports when its window first shows on the X display: when the window
// of the given title was mapped, and when the program first drew into it after that. It waits
// for the X server's events instead of asking again and again, so measuring does not take the
// processor away from the program being measured.
//   first_frame TITLE PROGRAM [ARGUMENT...]
// prints "pid P mapped M painted N" (milliseconds from just before the program was started)
// and leaves the program running, its output thrown away; exits 1 when no such window is drawn
// within 20 s. Needs the X server's DAMAGE extension (Xvfb and Xorg have it).
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

extern char** environ;

namespace {

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr double kServerFillMs = 2;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Intern(xcb_connection_t* c, std::string_view name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::string TextProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr),
        &std::free);
    if (!reply || reply->format != 8) {
        return {};
    }
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_frame TITLE PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const std::string title = argv[1];
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "first_frame: no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
        std::fprintf(stderr, "first_frame: the X server has no DAMAGE extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(
        c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const xcb_atom_t netName = Intern(c, "_NET_WM_NAME");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(c);

    const double start = NowMs();
    pid_t pid = 0;
    // The program's output goes nowhere: whoever reads ours must not wait for it to end.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, argv[2], &actions, nullptr, argv + 2, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "first_frame: cannot start %s\n", argv[2]);
        return 1;
    }

    // Windows of that title and when each was mapped (-1: not yet). The title is on more
    // than one window: Qt also names its client leader, which is never mapped.
    std::map<xcb_window_t, double> candidates;
    std::set<xcb_window_t> watched;
    const auto consider = [&](xcb_window_t window) {
        if (candidates.count(window) != 0 || (TextProperty(c, window, netName) != title &&
                                              TextProperty(c, window, XCB_ATOM_WM_NAME) != title)) {
            return;
        }
        const xcb_damage_damage_t damageId = xcb_generate_id(c);
        xcb_damage_create(c, damageId, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        // Mapped before its title was seen: the map is not missed.
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
            &std::free);
        candidates[window] =
            attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED ? NowMs() : -1;
        xcb_flush(c);
    };
    const int fd = xcb_get_file_descriptor(c);
    while (NowMs() - start < 20000) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (event == nullptr) {
            if (xcb_connection_has_error(c) != 0) {
                break;
            }
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, 100);
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                std::fprintf(stderr, "first_frame: %s ended before its window was drawn\n",
                             argv[2]);
                return 1;
            }
            continue;
        }
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const xcb_window_t window = reinterpret_cast<xcb_create_notify_event_t*>(event)->window;
            const std::uint32_t events =
                XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &events);
            watched.insert(window);
            // The title may have been set before the request above took effect.
            consider(window);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* changed = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if ((changed->atom == netName || changed->atom == XCB_ATOM_WM_NAME) &&
                watched.count(changed->window) != 0) {
                consider(changed->window);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto found =
                candidates.find(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
            if (found != candidates.end() && found->second < 0) {
                found->second = NowMs();
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto found =
                candidates.find(reinterpret_cast<xcb_damage_notify_event_t*>(event)->drawable);
            // The server fills a window's background itself as the window is mapped; a program
            // needs longer than kServerFillMs to read the expose event and draw.
            if (found != candidates.end() && found->second >= 0 &&
                NowMs() - found->second > kServerFillMs) {
                std::printf("pid %d mapped %.0f painted %.0f\n", static_cast<int>(pid),
                            found->second - start, NowMs() - start);
                return 0;
            }
        }
    }
    std::fprintf(stderr, "first_frame: no window \"%s\" was drawn within 20 s\n", title.c_str());
    return 1;
}
