#!/usr/bin/env bash
# brennix.exe under wine on a private X server with icewm: the window at its stored place
# showing the traffic the test sends over a veth pair (wine runs in one end's network
# namespace, so the kernel's counters are the ones it reads), the window styles as wine maps
# them to X (always on top, taskbar, transparency, colour key), the context menu and its
# commands, a double click asking for the options, a second start handing over to the running
# monitor, and Alt+X typed by a person and sent as an instant chord, each leaving a settings
# file beside the .exe with every key.
#   test_windows_exe.sh path/to/brennix.exe
source "$(dirname "$0")/lib.sh"
wine_e2e_setup 10.78.0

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
e2e_check "the options dialog shows" yes "$([ -n "$(e2e_first 5 exe_options)" ] && echo yes)"
exe_close_options
e2e_check "Close Options hides it" "" "$(exe_options)"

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
    e2e_first 5 exe_options >/dev/null
    exe_close_options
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
e2e_first 5 exe_options >/dev/null
exe_close_options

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
# menu_always_on_top: the menu's Always on Top once more.
menu_always_on_top() {
    exe_focus "$id"
    xdotool mousemove --sync 280 150 click 3
    e2e_first 5 e2e_popup "$id" >/dev/null
    xdotool key a
}
menu_always_on_top
e2e_check "a second Always on Top takes the window off the top" no \
    "$(e2e_eventually 5 no e2e_has_state "$id" _NET_WM_STATE_ABOVE)"
menu_always_on_top
e2e_check "and a third puts it on top again" yes \
    "$(e2e_eventually 5 yes e2e_has_state "$id" _NET_WM_STATE_ABOVE)"

# --- Alt+X as a person types it ----------------------------------------------------------
exe_key "$id" alt+x person
e2e_wait_exit "$E2E_APP" 15
e2e_check "Alt+X typed by a person ends the program" 0 "$E2E_STATUS"
e2e_check "the settings file holds every key" 53 "$(exe_stored_keys)"
e2e_check "Always on Top from the menu was saved" 1 \
    "$(grep -c '^AlwaysOnTop=TRUE' "$E2E_INI" || true)"
e2e_check "the window's place was saved" 1 "$(grep -c '^ScreenX=120' "$E2E_INI" || true)"
# Windows' own files end their lines in CR LF, and so does the one brennix.exe writes.
e2e_check "every line of the settings file ends in CR LF" "$(wc -l <"$E2E_INI")" \
    "$(grep -c $'\r$' "$E2E_INI" || true)"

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
