#!/usr/bin/env bash
# The layer surface on KWin (kwin_wayland --virtual), as KWin's scripting interface reports
# it: the stored place and the stacking band of "always on top", from the start and switched
# while the monitor runs (from the tray menu a StatusNotifier host shows). KWin 5.27 offers no
# on-demand keyboard focus, so the surface never asks for the keyboard, and the program says
# where its keys are. KWin has neither screenshots nor a virtual pointer for other programs.
source "$(dirname "$0")/wayland_lib.sh"
wl_setup kwin 1280x720

COMMON=(ScreenW=160 ScreenH=67 UpdateInterval=1000 HideCaption=TRUE HideBorder=TRUE
    Transparency=0 ShowInTaskbar=FALSE ShowInAltTab=FALSE)
# KWin's layers: 4 above ordinary windows (the top layer), 10 above everything (overlay).
monitor() { kwin_windows | awk '$1 == "brennix"' | head -n1; }

# case NAME EXPECTED SETTINGS...: the monitor's line as KWin reports it.
case_is() {
    local name="$1" expected="$2"
    shift 2
    wl_settings "${COMMON[@]}" "$@"
    wl_start
    e2e_check "$name" "brennix $expected" "$(e2e_eventually 15 "brennix $expected" monitor)"
    e2e_check "$name: the program says it is a layer surface without the keyboard" yes "$(grep -q \
        'is a Wayland layer surface.*cannot take the keyboard' "$E2E_DIR/brennix.log" && echo yes || echo no)"
    : >"$E2E_DIR/brennix.log"
    wl_stop "$name"
}
case_is "on top, near the bottom right corner: overlay, at its place" "10 1000,560,160,67 false" \
    ScreenX=1000 ScreenY=560 AlwaysOnTop=TRUE ClickThrough=FALSE
case_is "not on top, near the top left corner: top layer, at its place" "4 100,60,160,67 false" \
    ScreenX=100 ScreenY=60 AlwaysOnTop=FALSE ClickThrough=FALSE

# "Always on Top" switched while the monitor runs, from the exported tray menu: a host and
# watcher (gtk-sni-tray-standalone, on XWayland: its panel needs X11) on KWin's session bus, the
# menu's item clicked over D-Bus as the host does.
e2e_need gtk-sni-tray-standalone dbus-send
GDK_BACKEND=x11 "${WL_AS[@]}" gtk-sni-tray-standalone --watcher --bottom >"$E2E_DIR/sni-host.log" 2>&1 &
E2E_PIDS+=($!)
bus() { wl_as_user dbus-send --session --print-reply "$@" 2>/dev/null || true; }
item_service() {
    bus --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:RegisteredStatusNotifierItems | awk -F'"' '/string/ {print $2; exit}'
}
# The program takes the StatusNotifier tray where a host is there when it starts.
for i in $(seq 1 50); do
    bus --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:IsStatusNotifierHostRegistered | grep -q 'boolean true' && break
    sleep 0.2
done
wl_settings "${COMMON[@]}" ScreenX=100 ScreenY=60 AlwaysOnTop=FALSE ClickThrough=FALSE
wl_start
e2e_check "live: not on top at the start" "brennix 4 100,60,160,67 false" \
    "$(e2e_eventually 15 "brennix 4 100,60,160,67 false" monitor)"
item=""
for i in $(seq 1 50); do
    item=$(item_service)
    [ -n "$item" ] && break
    sleep 0.2
done
e2e_check "live: the program has a tray item" yes "$([ -n "$item" ] && echo yes || echo no)"
menu_path=$(bus --dest="${item%%/*}" "/${item#*/}" org.freedesktop.DBus.Properties.Get \
    string:org.kde.StatusNotifierItem string:Menu | awk '/object path/ {gsub(/"/, "", $NF); print $NF}')
[ "$item" = "${item#*/}" ] && menu_path=$(bus --dest="$item" /StatusNotifierItem \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:Menu |
    awk '/object path/ {gsub(/"/, "", $NF); print $NF}')
# menu_click LABEL: clicks the exported menu's item of that label.
menu_click() {
    local dest="${item%%/*}" id
    id=$(bus --dest="$dest" "$menu_path" com.canonical.dbusmenu.GetLayout int32:0 int32:-1 \
        array:string:label | awk -v label="string \"$1\"" '/struct \{/ {want = 1; next}
            want && /^ *int32 / {want = 0; id = $2; next}
            index($0, label) {print id; exit}')
    bus --dest="$dest" "$menu_path" com.canonical.dbusmenu.Event int32:"$id" string:clicked \
        variant:int32:0 uint32:0 >/dev/null
}
toggle_on_top() { menu_click "_Always on Top"; }
toggle_on_top
e2e_check "live: switched on, above everything" "brennix 10 100,60,160,67 false" \
    "$(e2e_eventually 10 "brennix 10 100,60,160,67 false" monitor)"
toggle_on_top
e2e_check "live: switched off, back above ordinary windows" "brennix 4 100,60,160,67 false" \
    "$(e2e_eventually 10 "brennix 4 100,60,160,67 false" monitor)"
wl_stop "live"
e2e_check "live: the setting is stored" FALSE "$(wl_setting AlwaysOnTop)"

# The options window opens where the monitor, on top near the middle of the output, does not
# cover it (centred, it would lie under the monitor, right of the middle).
wl_settings "${COMMON[@]}" ScreenX=800 ScreenY=326 AlwaysOnTop=TRUE ClickThrough=FALSE
wl_start
e2e_check "options: the monitor near the middle" "brennix 10 800,326,160,67 false" \
    "$(e2e_eventually 15 "brennix 10 800,326,160,67 false" monitor)"
for i in $(seq 1 50); do
    item=$(item_service)
    [ -n "$item" ] && break
    sleep 0.2
done
menu_click "_Options (O / DoubleClick)"
options_window() { kwin_windows | awk '$1 == "brennix" && $3 != "800,326,160,67" {print $3; exit}'; }
for i in $(seq 1 50); do
    [ -n "$(options_window)" ] && break
    sleep 0.2
done
sleep 1 # the window's first place is worked out once more when its frame is known
options=$(options_window)
e2e_log "options window at $options"
e2e_check "options: opened, clear of the monitor" yes "$(awk -v o="$options" 'BEGIN {
    n = split(o, v, ","); if (n != 4) {print "no (not seen)"; exit}
    clear = v[1] + v[3] <= 800 || v[1] >= 960 || v[2] + v[4] <= 326 || v[2] >= 393
    inside = v[1] >= 0 && v[2] >= 0 && v[1] + v[3] <= 1280 && v[2] + v[4] <= 720
    print (clear && inside) ? "yes" : "no (at " o ")"}')"
wl_stop "options"

e2e_finish
