#!/usr/bin/env bash
# brennix.exe under wine on a private X server with icewm: the window at its stored place
# showing the traffic the test sends over a veth pair (wine runs in one end's network
# namespace, so the kernel's counters are the ones it reads), the window styles as wine maps
# them to X (always on top, taskbar, transparency, colour key), the context menu and its
# commands, a double click asking for the options, a second start handing over to the running
# monitor, and Alt+X typed by a person and sent as an instant chord, each leaving a settings
# file beside the .exe with every key.
#   test_windows_exe.sh path/to/brennix.exe
source "$(dirname "$0")/../lib.sh"
e2e_need wine wineboot wineserver
e2e_setup 1024x768 icewm
NS_A="brennix-wa-$$"
NS_B="brennix-wb-$$"
e2e_netns "$NS_A" "$NS_B"
e2e_veth_pair "$NS_A" "$NS_B" 10.78.0
e2e_veth_quiet "$NS_A" "$NS_B" 10.78.0

export WINEPREFIX="$E2E_DIR/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_cleanup() { wineserver -k 2>/dev/null || true; }
trap 'wine_cleanup; e2e_netns_cleanup' EXIT
ip netns exec "$NS_A" wineboot -i >/dev/null 2>&1
e2e_log "wine prefix made"
EXE="$E2E_DIR/brennix.exe"
cp "$E2E_BIN" "$EXE"
TITLE='--- Brennix v1.5 --- 9. may 2017 ---'
TRACE="$E2E_DIR/trace.txt"

# exe_settings LINES: the settings file beside the .exe, in Windows line ends.
exe_settings() {
    printf '[Brennix]\n%s\n' "$1" | sed 's/$/\r/' >"$E2E_INI"
}

# exe_start: starts brennix.exe; E2E_APP is wine's process, which ends with the program.
exe_start() {
    : >"$TRACE"
    BRENNIX_TRACE="Z:$TRACE" ip netns exec "$NS_A" wine "$EXE" >"$E2E_DIR/brennix.log" 2>&1 &
    E2E_APP=$!
    E2E_PIDS+=("$E2E_APP")
}

# exe_focus ID: gives wine's window the keyboard, as a person does: a click on it. Wine's
# windows take the focus from the window manager's WM_TAKE_FOCUS, which icewm does not send
# when asked to activate one; and once the tray icon has been added anew (every change of the
# window style does that), wine's tray keeps the foreground until a click takes it back.
exe_focus() {
    local x y w h
    read -r x y w h <<<"$(exe_geometry "$1")"
    xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
    xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
    sleep 0.3
}

# exe_key ID KEYS person|instant: as e2e_key, with the window focused the way wine takes it.
exe_key() {
    exe_focus "$1"
    if [ "$3" = instant ]; then
        xdotool key "$2"
    else
        xdotool keydown --delay 50 "${2%%+*}" key --delay 50 "${2#*+}" keyup "${2%%+*}"
    fi
}

# exe_tray_icon: the X window of the program's tray icon docked in icewm's tray (wine's
# explorer draws it), or nothing.
exe_tray_icon() {
    xwininfo -root -tree | awk '/"YXTrayEmbedder"/ {found = 1; next}
        found && /"explorer.exe"/ {print $1; exit}'
}

# exe_map_state ID: IsViewable or IsUnMapped.
exe_map_state() {
    xwininfo -id "$1" | awk '/Map State/ {print $3}'
}

# exe_stored_keys: how many keys the settings file holds.
exe_stored_keys() {
    grep -c '^[A-Za-z]*=' "$E2E_INI" || true
}

# exe_traced STEP: how often the monitor's trace has that step.
exe_traced() {
    grep -cx "$1" "$TRACE" || true
}

# exe_geometry ID: "left top width height" as X has the window.
exe_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^  Width/ {w = $NF} /^  Height/ {h = $NF} END {print x, y, w, h}'
}

# --- The window at its place, showing the traffic -----------------------------------
exe_settings "ScreenX=120
ScreenY=90
ScreenW=320
ScreenH=120
Transparency=0
AlwaysOnTop=FALSE
Adapter=0"
exe_start
id=$(e2e_window "$TITLE")
e2e_check "the window is at its stored bounds" "120 90 320 120" "$(exe_geometry "$id")"
e2e_check "not on top when the settings say so" no "$(e2e_has_state "$id" _NET_WM_STATE_ABOVE)"
e2e_check "no taskbar entry of its own" yes "$(e2e_has_state "$id" _NET_WM_STATE_SKIP_TASKBAR)"
e2e_wait_sampling "$id"
# Traffic into veth-a over two ticks: the download line is green (#008000).
e2e_udp_burst "$NS_B" 10.78.0.1 3000 1400
e2e_wait_ticks "$id" 2
e2e_screenshot windows-exe-traffic
e2e_check "the graph shows the download" yes \
    "$(e2e_shows "$E2E_ARTIFACTS/windows-exe-traffic.png" 120 90 439 180 0,128,0)"

# --- Double click: the options are asked for -------------------------------------------
xdotool mousemove --sync 280 150 click --repeat 2 --delay 80 1
e2e_check "a double click asks for the options" 1 "$(e2e_eventually 5 1 exe_traced ShowOptions)"

# --- The tray icon: docked, a click hides and shows, a double click asks for the options ---
icon=$(e2e_first 10 exe_tray_icon)
e2e_check "the tray icon docks in icewm's tray" yes "$([ -n "$icon" ] && echo yes || echo no)"
if [ -n "$icon" ]; then
    read -r ix iy iw ih <<<"$(exe_geometry "$icon")"
    xdotool mousemove --sync $((ix + iw / 2)) $((iy + ih / 2)) click 1
    e2e_check "a click on the tray icon hides the monitor" IsUnMapped \
        "$(e2e_eventually 5 IsUnMapped exe_map_state "$id")"
    sleep 0.7 # apart by more than the double-click time: two clicks, not a double click
    xdotool click 1
    e2e_check "a second click shows it again" IsViewable \
        "$(e2e_eventually 5 IsViewable exe_map_state "$id")"
    e2e_check "shown at the same place" "120 90 320 120" "$(exe_geometry "$id")"
    sleep 0.7
    xdotool click --repeat 2 --delay 80 1
    e2e_check "a double click on the tray icon asks for the options" 2 \
        "$(e2e_eventually 5 2 exe_traced ShowOptions)"
    sleep 0.5
    e2e_check "the double click leaves the monitor shown" IsViewable "$(exe_map_state "$id")"
fi

# --- A second start with the same settings file hands over to the running monitor -------
ip netns exec "$NS_A" wine "$EXE" >"$E2E_DIR/second.log" 2>&1 &
second=$!
E2E_PIDS+=("$second")
e2e_wait_exit "$second" 20
e2e_check "a second start with the same settings file ends" 0 "$E2E_STATUS"
e2e_check "the running monitor shows its options instead" 3 \
    "$(e2e_eventually 5 3 exe_traced ShowOptions)"
e2e_check "one monitor runs" 1 "$(xdotool search --onlyvisible --name "^$TITLE\$" | wc -l)"

# --- Context menu: "Always on Top" by its key ------------------------------------------
# The menu takes the keys while the window has the keyboard, as a right click gives it on
# Windows; under icewm a click does not, so the window is given it first.
exe_focus "$id"
xdotool mousemove --sync 280 150 click 3
menu=$(e2e_first 5 e2e_popup "$id")
e2e_check "a right click opens the context menu" yes "$([ -n "$menu" ] && echo yes || echo no)"
xdotool key a
e2e_check "the menu's Always on Top puts the window on top" yes \
    "$(e2e_eventually 5 yes e2e_has_state "$id" _NET_WM_STATE_ABOVE)"

# --- Alt+X as a person types it ----------------------------------------------------------
exe_key "$id" alt+x person
e2e_wait_exit "$E2E_APP" 15
e2e_check "Alt+X typed by a person ends the program" 0 "$E2E_STATUS"
e2e_check "the settings file holds every key" 53 "$(exe_stored_keys)"
e2e_check "Always on Top from the menu was saved" 1 \
    "$(grep -c '^AlwaysOnTop=TRUE' "$E2E_INI" || true)"
e2e_check "the window's place was saved" 1 "$(grep -c '^ScreenX=120' "$E2E_INI" || true)"

# --- Transparency, Alt+X as an instant chord, the menu's Exit ---------------------------
exe_settings "ScreenX=120
ScreenY=90
ScreenW=320
ScreenH=120
Transparency=30
ShowInAltTab=FALSE"
exe_start
id=$(e2e_window "$TITLE")
# 30 % transparency is alpha 178, which X spells in all four bytes.
e2e_check "transparency becomes the window's opacity" 2998055602 \
    "$(e2e_eventually 5 2998055602 e2e_prop "$id" _NET_WM_WINDOW_OPACITY)"
# Out of Alt+Tab is a tool window, which wine keeps off the pager.
e2e_check "a tool window is kept off the pager" yes \
    "$(e2e_eventually 5 yes e2e_has_state "$id" _NET_WM_STATE_SKIP_PAGER)"
exe_key "$id" alt+x instant
e2e_wait_exit "$E2E_APP" 15
e2e_check "Alt+X as an instant chord ends the program" 0 "$E2E_STATUS"
e2e_check "the settings file holds every key after the chord" 53 "$(exe_stored_keys)"
exe_start
id=$(e2e_window "$TITLE")
e2e_wait_sampling "$id"
exe_focus "$id"
xdotool mousemove --sync 280 150 click 3
e2e_first 5 e2e_popup "$id" >/dev/null
xdotool key x
e2e_wait_exit "$E2E_APP" 15
e2e_check "the menu's Exit ends the program" 0 "$E2E_STATUS"

# --- The colour key: the window below shows through the background ---------------------
display -size 500x300 -geometry +60+60 -title below xc:'#112233' >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_window below >/dev/null
exe_settings "ScreenX=120
ScreenY=90
ScreenW=320
ScreenH=120
Transparency=0
ShowBackground=FALSE"
exe_start
id=$(e2e_window "$TITLE")
sleep 2 # the start-up picture gives way to the graph at the second tick
e2e_wait_ticks "$id" 1
e2e_screenshot windows-exe-keyed
shot="$E2E_ARTIFACTS/windows-exe-keyed.png"
e2e_check "the keyed-out background shows the window below" yes \
    "$(e2e_shows "$shot" 200 100 400 160 17,34,51)"
e2e_check "the labels are still drawn" yes "$(e2e_shows "$shot" 120 180 439 209 0,255,0)"
e2e_finish
