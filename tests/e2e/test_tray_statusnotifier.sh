#!/usr/bin/env bash
# The tray icon where a StatusNotifier host listens on the session bus, as on KDE and most
# current panels: a private bus, a real host (gtk-sni-tray-standalone, which also runs the
# watcher), and the real program. The item's picture, tip and exported menu are read over
# D-Bus the way a host reads them, and the host's calls (Activate, ContextMenu, the menu's
# Event) drive the monitor.
if [ -z "${BRENNIX_PRIVATE_BUS:-}" ]; then
    source "$(dirname "$0")/../support/skip.sh"
    command -v dbus-run-session >/dev/null || skip_test "dbus-run-session is missing"
    BRENNIX_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
e2e_need gtk-sni-tray-standalone dbus-send

NS_A="brennix-sa-$$"
NS_B="brennix-sb-$$"
e2e_netns "$NS_A" "$NS_B"
e2e_veth_pair "$NS_A" "$NS_B" 10.78.0
title="--- Brennix v1.5 --- 9. may 2017 ---"

# The window manager's own tray stays, so the program has the choice and must take the bus.
bus="$DBUS_SESSION_BUS_ADDRESS"
e2e_setup 1024x768
export DBUS_SESSION_BUS_ADDRESS="$bus"
gtk-sni-tray-standalone --watcher --bottom >"$E2E_DIR/sni-host.log" 2>&1 &
E2E_PIDS+=($!)

watcher() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "string:$1" 2>/dev/null || true
}
host_registered() { watcher IsStatusNotifierHostRegistered | grep -c 'boolean true' >/dev/null && echo yes || echo no; }
e2e_check "the host is on the bus" yes "$(e2e_eventually 10 yes host_registered)"

e2e_settings 250
# Off at the start: icewm keeps a window on top that was mapped on top, whatever it is told later.
echo AlwaysOnTop=FALSE >>"$E2E_INI"
e2e_start_in "$NS_A" DBUS_SESSION_BUS_ADDRESS="$bus"
monitor=$(e2e_window "$title")

item_service() { watcher RegisteredStatusNotifierItems | awk -F'"' '/string/ {print $2; exit}'; }
item=$(e2e_first 10 item_service)
e2e_check "the program registered a StatusNotifier item" yes "$([ -n "$item" ] && echo yes || echo no)"
[ -n "$item" ] || e2e_finish
e2e_check "and no icon in the window manager's tray" 0 \
    "$(xwininfo -root -tree | awk '/YXTrayEmbedder/ {inside = 1} inside && /"brennix"/ {n++} END {print n + 0}')"

item_property() {
    dbus-send --session --print-reply --dest="$item" /StatusNotifierItem \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem "string:$1"
}
item_call() {
    dbus-send --session --print-reply --dest="$item" /StatusNotifierItem \
        "org.kde.StatusNotifierItem.$1" int32:"$2" int32:"$3" >/dev/null
}

ip netns exec "$NS_B" timeout 3 bash -c '
    payload=$(head -c 1200 /dev/zero | tr "\0" x)
    exec 3>/dev/udp/10.78.0.1/9
    while :; do printf "%s" "$payload" >&3 2>/dev/null || true; done' || true
sleep 0.6

# The picture as the host gets it: 32 x 32 pixels of alpha, red, green, blue bytes.
pixmap=$(item_property IconPixmap)
read -r width height <<<"$(awk '/int32/ {v[n++] = $2} END {print v[0], v[1]}' <<<"$pixmap")"
e2e_check "the picture is 32 x 32" "32 32" "$width $height"
bytes=$(awk '/array of bytes/ && !seen {on = 1; seen = 1; next} on && /\]/ {on = 0} on {print}' <<<"$pixmap" | tr -s ' \n' '\n' | grep -v '^$')
read -r opaque green <<<"$(awk 'function hex(s) {
        return (index("0123456789abcdef", substr(s, 1, 1)) - 1) * 16 + index("0123456789abcdef", substr(s, 2, 1)) - 1
    }
    {b[NR % 4] = hex($1)} NR % 4 == 0 {
        if (b[1] == 255) o++
        if (b[3] > 150 && b[2] < 100 && b[0] < 100) g++
    } END {print o + 0, g + 0}' <<<"$bytes")"
e2e_check "every pixel is opaque" 1024 "$opaque"
e2e_check "the picture shows the download in the average colour" yes "$([ "$green" -gt 3 ] && echo yes || echo "no ($green)")"
tip=$(item_property ToolTip)
e2e_check "the tip has the download rate" yes "$(grep -c 'DL: ' <<<"$tip" >/dev/null && echo yes || echo no)"
e2e_check "and the upload rate" yes "$(grep -c 'UL: ' <<<"$tip" >/dev/null && echo yes || echo no)"
e2e_check "its lines end in plain line feeds" 0 "$(tr -cd '\r' <<<"$tip" | wc -c)"

visible() { [ -n "$(xdotool search --onlyvisible --name "^$(sed 's/[.[\*^$]/\\&/g' <<<"$title")\$" 2>/dev/null || true)" ] && echo yes || echo no; }
before=$(e2e_outer_bounds "$monitor")
item_call Activate 500 740
e2e_check "a click the host reports hides the monitor" no "$(e2e_eventually 3 no visible)"
item_call Activate 500 740
e2e_check "a second one shows it again" yes "$(e2e_eventually 3 yes visible)"
e2e_check "with its bounds" "$before" "$(e2e_outer_bounds "$monitor")"

menu_open() { [ -n "$(e2e_popup "$monitor")" ] && echo yes || echo no; }
item_call ContextMenu 500 740
e2e_check "the host's context-menu call opens the menu" yes "$(e2e_eventually 3 yes menu_open)"
e2e_screenshot tray_statusnotifier_menu
xdotool key Escape
e2e_check "the program still runs" yes "$(kill -0 "$E2E_APP" 2>/dev/null && echo yes || echo no)"

# The menu the item exports (com.canonical.dbusmenu), which hosts such as GNOME's
# AppIndicator extension and waybar show on a right click instead of calling ContextMenu.
menu_path=$(item_property Menu | awk '/object path/ {gsub(/"/, "", $NF); print $NF}')
e2e_check "the item names its exported menu" yes \
    "$([ -n "$menu_path" ] && [ "$menu_path" != /NO_DBUSMENU ] && echo yes || echo no)"
[ -n "$menu_path" ] && [ "$menu_path" != /NO_DBUSMENU ] || e2e_finish
# menu_layout: the exported menu's items, one a line: id|label|type|toggle-type|toggle-state|enabled
menu_layout() {
    dbus-send --session --print-reply --dest="$item" "$menu_path" com.canonical.dbusmenu.GetLayout \
        int32:0 int32:-1 array:string:label,type,toggle-type,toggle-state,enabled 2>/dev/null |
        awk '/struct \{/ {want_id = 1; next}
             want_id && /^ *int32 / {want_id = 0; id = $2; if (id != 0) order[n++] = id; next}
             /^ *string "/ {key = $0; sub(/^ *string "/, "", key); sub(/"$/, "", key); next}
             /^ *variant +[a-z0-9]+ / {v = $0; sub(/^ *variant +[a-z0-9]+ /, "", v); gsub(/^"|"$/, "", v); p[id, key] = v}
             END {for (i = 0; i < n; i++) {id = order[i]
                      printf "%s|%s|%s|%s|%s|%s\n", id, p[id, "label"], p[id, "type"], p[id, "toggle-type"],
                          p[id, "toggle-state"], p[id, "enabled"]}}'
}
# without_ids: the layout lines without their ids, the way a user sees the menu.
without_ids() { menu_layout | cut -d'|' -f2- ; }
# menu_id LABEL: the id of the exported item with that label.
menu_id() { menu_layout | awk -F'|' -v l="$1" '$2 == l {print $1; exit}'; }
menu_click() {
    dbus-send --session --print-reply --dest="$item" "$menu_path" com.canonical.dbusmenu.Event \
        int32:"$(menu_id "$1")" string:clicked variant:int32:0 uint32:0 >/dev/null ||
        e2e_log "the menu did not take a click on $1"
}
expected_menu="$title||||true
_Options (O / DoubleClick)||||true
_Traffic History...||||true
|separator|||
_Reset Graph||||true
_Smooth Peaks      Ctrl+P||||true
|separator|||
_Hide||||true
Toggle _Border      Space||||true
|separator|||
_Always on Top||checkmark|0|true
Hide on _MouseOver||checkmark|0|true
_Ignore Mouse||checkmark|0|true
|separator|||
E_xit            Alt / Ctrl + X||||true"
e2e_check "the exported menu has the captions, separators and check marks" "$expected_menu" "$(without_ids)"

e2e_check "the monitor starts not on top" no "$(e2e_has_state "$monitor" _NET_WM_STATE_ABOVE)"
menu_click "_Always on Top"
e2e_check "Always on Top chosen in the exported menu puts the monitor on top" yes \
    "$(e2e_eventually 3 yes e2e_has_state "$monitor" _NET_WM_STATE_ABOVE)"
always_on_top_line() { without_ids | grep '^_Always on Top|'; }
e2e_check "and its check mark shows in the exported menu" "_Always on Top||checkmark|1|true" \
    "$(e2e_eventually 3 "_Always on Top||checkmark|1|true" always_on_top_line)"
menu_click "_Hide"
e2e_check "Hide chosen there hides the monitor" no "$(e2e_eventually 3 no visible)"
offers() { [ -n "$(menu_id "$1")" ] && echo yes || echo no; }
e2e_check "and the item now offers Show" yes "$(e2e_eventually 3 yes offers S_how)"
menu_click "S_how"
e2e_check "which shows it again" yes "$(e2e_eventually 3 yes visible)"

# waybar's double click: an activation for each press and one more for the double click, at
# 0.820, 0.880 and 0.880 s. It opens the options window and leaves the monitor shown.
options_shown() { [ -n "$(xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null || true)" ] && echo yes || echo no; }
e2e_check "the options window is closed before the double click" no "$(options_shown)"
item_call Activate 500 740
sleep 0.06
item_call Activate 500 740
item_call Activate 500 740
e2e_check "a host's double click of three activations opens the options window" yes \
    "$(e2e_eventually 3 yes options_shown)"
sleep 0.5
e2e_check "and the monitor stays shown" yes "$(visible)"

kill -s TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 10
e2e_check "ends normally" 0 "$E2E_STATUS"
e2e_check "the exported menu's Always on Top went into the settings" "AlwaysOnTop=TRUE" \
    "$(grep '^AlwaysOnTop=' "$E2E_INI")"
e2e_finish
