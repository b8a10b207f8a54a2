/*
 * Collects screen facts and settings text from the X server with requests that wait for their
 * replies. ReadRandrFacts fills its result in steps, the root's size first, then the RandR
 * version, the primary output and either monitors or outputs, and returns what it has as soon as a
 * step rules RandR out. Both branches describe outputs through ReadOutput, while the two text
 * readers share ReadBytes. A failed request shows up as an empty or default value, not as an
 * error.
 */
#include "platform/x11screen/X11ScreenReader.h"

#include <cstdlib>
#include <memory>
#include <xcb/randr.h>

namespace brennix {

namespace {

// xcb allocates replies with malloc, so the smart pointer has to release them with free, not
// delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// Counts along the screens in the connection's setup; a number outside them gives nullptr. The
// result points into data the connection owns, so it must not be freed or used after a disconnect.
xcb_screen_t* ScreenOf(xcb_connection_t* connection, int screenNumber) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
        if (i == screenNumber) {
            return it.data;
        }
    }
    return nullptr;
}

std::string AtomName(xcb_connection_t* connection, xcb_atom_t atom) {
    if (atom == XCB_ATOM_NONE) {
        return {};
    }
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (!reply) {
        return {};
    }
    // The name comes without a closing NUL, so its length has to be passed along.
    return {xcb_get_atom_name_name(reply.get()),
            static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get()))};
}

// An output as the server describes it, with its CRTC's geometry; empty when it names no
// such output.
std::optional<RandrOutput> ReadOutput(xcb_connection_t* connection, xcb_randr_output_t id,
                                      xcb_timestamp_t timestamp, bool crtcAtOutputTime) {
    Reply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
        connection, xcb_randr_get_output_info(connection, id, timestamp), nullptr));
    if (!info) {
        return std::nullopt;
    }
    RandrOutput output;
    output.id = id;
    output.name.assign(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                       static_cast<std::size_t>(xcb_randr_get_output_info_name_length(info.get())));
    output.connected = info->connection == XCB_RANDR_CONNECTION_CONNECTED;
    output.enabled = info->crtc != XCB_NONE;
    output.widthMm = static_cast<int>(info->mm_width);
    output.heightMm = static_cast<int>(info->mm_height);
    if (output.enabled) {
        // Outputs found through monitors use the caller's timestamp for both requests; those from
        // the screen resources ask for the CRTC with the time in the output's own reply.
        const xcb_timestamp_t crtcTime = crtcAtOutputTime ? info->timestamp : timestamp;
        Reply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
            connection, xcb_randr_get_crtc_info(connection, info->crtc, crtcTime), nullptr));
        // Without an answer crtc stays empty although enabled is true, so a reader of the facts
        // has to check both.
        if (crtc) {
            output.crtc =
                RandrCrtc{crtc->x,       crtc->y, crtc->width, crtc->height, crtc->mode != XCB_NONE,
                          crtc->rotation};
        }
    }
    return output;
}

void ReadMonitors(xcb_connection_t* connection, xcb_window_t root, RandrFacts& facts) {
    // The last argument, 1, asks for active monitors only. Without a reply the monitor list stays
    // empty, while the level set by the caller still says Monitors.
    Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
        connection, xcb_randr_get_monitors(connection, root, 1), nullptr));
    if (!reply) {
        return;
    }
    for (xcb_randr_monitor_info_iterator_t it =
             xcb_randr_get_monitors_monitors_iterator(reply.get());
         it.rem > 0; xcb_randr_monitor_info_next(&it)) {
        // This points into the reply, which therefore has to live until the loop ends.
        const xcb_randr_monitor_info_t* info = it.data;
        RandrMonitor monitor;
        monitor.name = AtomName(connection, info->name);
        monitor.primary = info->primary != 0;
        monitor.x = info->x;
        monitor.y = info->y;
        monitor.width = info->width;
        monitor.height = info->height;
        monitor.widthMm = static_cast<int>(info->width_in_millimeters);
        monitor.heightMm = static_cast<int>(info->height_in_millimeters);
        const xcb_randr_output_t* outputs = xcb_randr_monitor_info_outputs(it.data);
        const int count = xcb_randr_monitor_info_outputs_length(it.data);
        for (int i = 0; i < count; ++i) {
            // The id is kept even when ReadOutput fails, so a monitor can name an output that
            // facts.outputs lacks.
            monitor.outputs.push_back(outputs[i]);
            if (auto output = ReadOutput(connection, outputs[i], reply->timestamp, false)) {
                facts.outputs.push_back(std::move(*output));
            }
        }
        facts.monitors.push_back(std::move(monitor));
    }
}

// Fills facts.outputs in the order of the screen resources and leaves out those the server does
// not describe.
void ReadOutputs(xcb_connection_t* connection, xcb_window_t root, RandrFacts& facts) {
    // The current resources are cheap but may be empty before the server probed the
    // hardware; then the full request.
    Reply<xcb_randr_get_screen_resources_current_reply_t> current(
        xcb_randr_get_screen_resources_current_reply(
            connection, xcb_randr_get_screen_resources_current(connection, root), nullptr));
    if (!current) {
        return;
    }
    // Declared outside the branch because the outputs pointer may refer to its data until the last
    // loop is done.
    Reply<xcb_randr_get_screen_resources_reply_t> full;
    const xcb_randr_output_t* outputs =
        xcb_randr_get_screen_resources_current_outputs(current.get());
    int count = xcb_randr_get_screen_resources_current_outputs_length(current.get());
    xcb_timestamp_t timestamp = current->config_timestamp;
    if (count == 0) {
        full.reset(xcb_randr_get_screen_resources_reply(
            connection, xcb_randr_get_screen_resources(connection, root), nullptr));
        if (!full) {
            return;
        }
        // List, count and timestamp switch over together, since they have to come from the same
        // reply.
        outputs = xcb_randr_get_screen_resources_outputs(full.get());
        count = xcb_randr_get_screen_resources_outputs_length(full.get());
        timestamp = full->config_timestamp;
    }
    for (int i = 0; i < count; ++i) {
        if (auto output = ReadOutput(connection, outputs[i], timestamp, true)) {
            facts.outputs.push_back(std::move(*output));
        }
    }
}

} // namespace

// An unknown screen number returns zero sizes. The later early returns keep the root's size and
// leave the level at None.
RandrFacts ReadRandrFacts(xcb_connection_t* connection, int screenNumber, bool useRandr,
                          const std::string& fallbackName) {
    RandrFacts facts;
    facts.fallbackName = fallbackName;
    const xcb_screen_t* screen = ScreenOf(connection, screenNumber);
    if (screen == nullptr) {
        return facts;
    }
    const xcb_window_t root = screen->root;
    facts.rootWidthMm = screen->width_in_millimeters;
    facts.rootHeightMm = screen->height_in_millimeters;
    // The connection's setup keeps the size the root had when it was opened; RandR may have
    // changed it since.
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr));
    facts.rootWidth = geometry ? geometry->width : screen->width_in_pixels;
    facts.rootHeight = geometry ? geometry->height : screen->height_in_pixels;
    if (!useRandr) {
        return facts;
    }
    // xcb caches this answer and keeps ownership of it, so it is not wrapped in Reply.
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_randr_id);
    if (extension == nullptr || extension->present == 0) {
        return facts;
    }
    Reply<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
        connection,
        xcb_randr_query_version(connection, XCB_RANDR_MAJOR_VERSION, XCB_RANDR_MINOR_VERSION),
        nullptr));
    // A server at 1.1 stops here, 1.4 goes on to the outputs and 1.5 to the monitors. Another
    // major version is treated like having no RandR.
    if (!version || version->major_version != 1 || version->minor_version < 2) {
        return facts;
    }
    Reply<xcb_randr_get_output_primary_reply_t> primary(xcb_randr_get_output_primary_reply(
        connection, xcb_randr_get_output_primary(connection, root), nullptr));
    // An answer of 0 is stored as well: it says that no output is primary, which differs from the
    // empty value of a failed request.
    if (primary) {
        facts.primaryOutput = primary->output;
    }
    if (version->minor_version >= 5) {
        facts.level = RandrLevel::Monitors;
        ReadMonitors(connection, root, facts);
    } else {
        facts.level = RandrLevel::Outputs;
        ReadOutputs(connection, root, facts);
    }
    return facts;
}

namespace {

// A property of 8-bit items of `type` read in pieces as Qt reads it, up to a size no resource
// database or settings list reaches, so a hostile client cannot make it huge.
std::string ReadBytes(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                      xcb_atom_t type) {
    // 4194304 bytes, which is 128 full pieces of 32768; the loop asks for no further piece once
    // this size is reached.
    constexpr std::size_t kLongest = 4 << 20;
    std::string text;
    std::uint32_t offset = 0;
    while (text.size() < kLongest) {
        // Offset and length count units of 4 bytes, so 8192 units are 32768 bytes. A property of
        // 40000 bytes arrives as 32768 bytes, then as 7232 more from unit 8192.
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, offset / 4, 8192),
            nullptr));
        // A missing property or one of another type ends the loop here. If a later piece fails,
        // the text gathered so far is still returned.
        if (!reply || reply->format != 8 || reply->type != type) {
            break;
        }
        const int length = xcb_get_property_value_length(reply.get());
        text.append(static_cast<const char*>(xcb_get_property_value(reply.get())),
                    static_cast<std::size_t>(length));
        offset += static_cast<std::uint32_t>(length);
        // The check for an empty piece keeps the loop from asking for the same offset forever.
        if (reply->bytes_after == 0 || length == 0) {
            break;
        }
    }
    return text;
}

// With onlyIfExists a name the server does not know gives XCB_ATOM_NONE instead of a new atom; a
// failed request gives the same value.
xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name, bool onlyIfExists) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, onlyIfExists ? 1 : 0,
                                              static_cast<std::uint16_t>(name.size()), name.data()),
                              nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

std::string ReadResourceManager(xcb_connection_t* connection, int screenNumber) {
    const xcb_screen_t* screen = ScreenOf(connection, screenNumber);
    if (screen == nullptr) {
        return {};
    }
    return ReadBytes(connection, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING);
}

std::string ReadXSettings(xcb_connection_t* connection, int screenNumber) {
    // The atom is not created here: if the server has never heard the name, no manager can own the
    // selection, and the remaining requests are spared.
    const xcb_atom_t selection =
        Atom(connection, "_XSETTINGS_S" + std::to_string(screenNumber), true);
    if (selection == XCB_ATOM_NONE) {
        return {};
    }
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    if (!owner || owner->owner == XCB_NONE) {
        return {};
    }
    // One atom serves as both the property's name and its type. The data is binary, so the
    // returned string may hold NUL bytes and has to be read by its size.
    const xcb_atom_t settings = Atom(connection, "_XSETTINGS_SETTINGS", false);
    return ReadBytes(connection, owner->owner, settings, settings);
}

} // namespace brennix
