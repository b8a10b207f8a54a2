#!/usr/bin/env bash
# The options dialog of brennix.exe under wine on a private X server with icewm: opened by a
# double click on the tray icon and by the O key; the presets "&default", "nice", "minimal"
# and "ghost" chosen from the keyboard change the graph's look and, after "Close Options",
# the settings file; a colour chosen in the colour dialog; the transparency moved by the
# keyboard; the external address asked of a local HTTPS echo service the test's authority
# vouches for, and of one that never answers, while the dialog goes on answering.
#   test_windows_options.sh path/to/brennix.exe
source "$(dirname "$0")/lib.sh"
wine_e2e_setup 10.79.0

# A window below the monitor: where the background is keyed out, it shows through.
display -size 500x300 -geometry +60+60 -title below xc:'#112233' >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_window below >/dev/null

# exe_setting KEY: the value the settings file holds for KEY (key names ignore case).
exe_setting() {
    sed -n "s/^$1=//Ip" "$E2E_INI" | tr -d '\r'
}

# exe_settings_of KEY...: their values in one line.
exe_settings_of() {
    local key values=()
    for key in "$@"; do
        values+=("$(exe_setting "$key")")
    done
    echo "${values[*]}"
}

# exe_look NAME: a screenshot of the monitor's graph; "background" when the preset's dark
# grey background is drawn, "keyed" when the window below shows through it.
exe_look() {
    e2e_screenshot "windows-options-$1" >&2
    local shot="$E2E_ARTIFACTS/windows-options-$1.png"
    if [ "$(e2e_shows "$shot" 140 95 240 125 17,34,51)" = yes ]; then
        echo keyed
    elif [ "$(e2e_shows "$shot" 140 95 240 125 48,48,48)" = yes ]; then
        echo background
    else
        echo other
    fi
}

# exe_in_options KEYS...: gives the options dialog the keyboard and types the keys there.
exe_in_options() {
    exe_options_focus "$(exe_options)"
    xdotool key --delay 120 "$@"
    sleep 0.5
}

# Every run starts from these: an opaque monitor on top, its background drawn.
START_SETTINGS="ScreenX=120
ScreenY=90
ScreenW=320
ScreenH=120
Transparency=0
ShowBackground=TRUE
AlwaysOnTop=TRUE
Adapter=0"
exe_settings "$START_SETTINGS"
exe_start
id=$(e2e_window "$TITLE")
e2e_wait_sampling "$id"

# --- Opened by a double click on the tray icon and by the O key ------------------------
# exe_options_from_tray: a double click on the tray icon, which opens the options dialog;
# once more when the icon missed it.
exe_options_from_tray() {
    local icon ix iy iw ih attempt
    for attempt in 1 2; do
        icon=$(e2e_first 10 exe_tray_icon)
        [ -n "$icon" ] || return 0
        read -r ix iy iw ih <<<"$(exe_geometry "$icon")"
        xdotool mousemove --sync $((ix + iw / 2)) $((iy + ih / 2)) click --repeat 2 --delay 80 1
        [ -z "$(e2e_first 5 exe_options)" ] || return 0
        e2e_log "attempt $attempt: the double click on the tray icon opened nothing"
    done
}

# exe_ask_address: a click on the lookup button ("r" at the interface group's right, 424 and
# 57 pixels into the window's 446 x 480 at 96 dots per inch; wine's dialog font scales the
# width, its frame is 3 pixels wide); once more when the click only gave the dialog back the
# keyboard from wine's tray.
exe_ask_address() {
    local attempt asked x y w h
    asked=$(exe_traced ExternalAddressAsked)
    for attempt in 1 2; do
        read -r x y w h <<<"$(exe_geometry "$(exe_options)")"
        xdotool mousemove $((x + 3 + 424 * (w - 6) / 446)) $((y + h - 3 - 423)) sleep 0.2 click 1
        [ "$(e2e_eventually 2 $((asked + 1)) exe_traced ExternalAddressAsked)" != $((asked + 1)) ] ||
            return 0
        e2e_log "attempt $attempt: the click did not reach the lookup button"
    done
}

e2e_check "the tray icon docks" yes "$([ -n "$(e2e_first 10 exe_tray_icon)" ] && echo yes || echo no)"
exe_options_from_tray
e2e_check "a double click on the tray icon opens the options dialog" yes \
    "$([ -n "$(e2e_first 5 exe_options)" ] && echo yes || echo no)"
exe_close_options
e2e_check "Close Options hides the dialog" "" "$(exe_options)"
exe_focus "$id"
xdotool key o
e2e_check "the O key opens it" yes "$([ -n "$(e2e_first 5 exe_options)" ] && echo yes || echo no)"

# --- "Always On Top" off and on again while the monitor started on top ------------------
e2e_check "on top as the settings say" yes "$(e2e_eventually 5 yes e2e_has_state "$id" _NET_WM_STATE_ABOVE)"
exe_in_options alt+a
e2e_check "Always On Top unticked takes the monitor off the top" no \
    "$(e2e_eventually 5 no e2e_has_state "$id" _NET_WM_STATE_ABOVE)"
exe_in_options alt+a
e2e_check "ticked again puts it on top" yes \
    "$(e2e_eventually 5 yes e2e_has_state "$id" _NET_WM_STATE_ABOVE)"

# --- The presets from the keyboard ----------------------------------------------------------
# "&default" by its accelerator; "nice" and "minimal" have none, so Tab reaches them from
# "&default" and Space presses them; "&ghost" shares its letter with two labels, so its
# accelerator only moves the focus among them: Shift+Tab from "minimal" and Space.
exe_in_options alt+d
e2e_check "default: 30 % transparency" 2998055602 \
    "$(e2e_eventually 5 2998055602 e2e_prop "$id" _NET_WM_WINDOW_OPACITY)"
e2e_check "default: the dark grey background is drawn" background "$(exe_look default)"
exe_in_options Tab space
e2e_check "nice: 50 % transparency" 2139062143 \
    "$(e2e_eventually 5 2139062143 e2e_prop "$id" _NET_WM_WINDOW_OPACITY)"
e2e_check "nice: the background is keyed out" keyed "$(exe_look nice)"
exe_close_options
e2e_check "nice is in the settings file after Close Options" "50 FALSE 1 1" \
    "$(e2e_eventually 5 "50 FALSE 1 1" exe_settings_of Transparency ShowBackground BorderLines ShowLabels)"

# The keyed-out monitor lets clicks through to the window below: the tray opens the options.
exe_options_from_tray
e2e_first 5 exe_options >/dev/null
exe_in_options alt+d
e2e_eventually 5 2998055602 e2e_prop "$id" _NET_WM_WINDOW_OPACITY >/dev/null
exe_in_options Tab Tab Tab space
e2e_check "minimal: 50 % transparency" 2139062143 \
    "$(e2e_eventually 5 2139062143 e2e_prop "$id" _NET_WM_WINDOW_OPACITY)"
exe_in_options shift+Tab space
exe_close_options
e2e_check "minimal then ghost are in the settings file" "0 2 TRUE FALSE" \
    "$(e2e_eventually 5 "0 2 TRUE FALSE" exe_settings_of BorderLines ShowLabels ClickThrough ShowBackground)"
e2e_check "ghost: the background is keyed out" keyed "$(exe_look ghost)"

# --- The external address, a colour and the transparency ---------------------------------
# The echo services listen on the loopback of wine's network namespace.
mkdir -p "$E2E_DIR/echo"
source "$(dirname "$0")/../../platform/win/echo/echo-services.sh"
echo_services_start "$E2E_DIR/echo" ip netns exec "$NS_A"
E2E_PIDS+=("$ECHO_SERVICES")
wine_trust_authority "$E2E_DIR/echo/ca.der"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY no_proxy NO_PROXY

# exe_restart URL: brennix.exe anew, asking URL for the external address, with the options
# dialog opened from the tray.
exe_restart() {
    # "E&xit Brennix" of the options dialog ends the running one (wine stays up, so the next
    # starts at once); should it not, wine is ended with it.
    [ -n "$(exe_options)" ] || exe_options_from_tray
    [ -z "$(exe_options)" ] || exe_in_options alt+x
    e2e_wait_exit "$E2E_APP" 10
    if [ "$E2E_STATUS" = timeout ]; then
        e2e_log "Exit Brennix did not end the program: wine is ended"
        wineserver -k 2>/dev/null || true
        e2e_wait_exit "$E2E_APP" 10
    fi
    exe_settings "$START_SETTINGS"
    BRENNIX_ECHO_URL="$1" exe_start
    id=$(e2e_window "$TITLE")
    e2e_wait_sampling "$id"
    exe_options_from_tray
    e2e_first 5 exe_options >/dev/null
}

# exe_find SHOT X0 Y0 X1 Y1 R,G,B: "x y" of the first pixel of that colour in the rectangle.
exe_find() {
    convert "$1" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage txt:- |
        awk -v c="($6)" -v x0="$2" -v y0="$3" 'index($0, c) {
            split($1, at, /[,:]/); print at[1] + x0, at[2] + y0; exit }'
}

exe_restart "https://localhost:$ECHO_SECURE/"
exe_ask_address
e2e_check "the address the echo service answers fills the field" 1 \
    "$(e2e_eventually 10 1 exe_traced "ExternalAddress 203.0.113.7")"
grep '^ExternalAddress' "$TRACE" >&2 || true

# --- "Start with Windows": the user's Run value ------------------------------------------
# exe_run_value: what the Run value "Brennix" holds, or nothing.
exe_run_value() {
    ip netns exec "$NS_A" wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' \
        /v Brennix 2>/dev/null | tr -d '\r' | sed -n 's/^ *Brennix *REG_SZ *//p'
}
# exe_runs_this_copy: yes when the value names this copy's brennix.exe, quoted.
exe_runs_this_copy() {
    case "$(exe_run_value)" in
    \"*brennix.exe\") echo yes ;;
    "") echo none ;;
    *) echo other ;;
    esac
}
# exe_click_start_box: a click on the box, at 17 + 7 pixels from the window's left and 408 + 8
# down (64 up from the bottom of its 480) at 96 dots per inch.
exe_click_start_box() {
    local x y w h
    read -r x y w h <<<"$(exe_geometry "$(exe_options)")"
    xdotool mousemove $((x + 3 + 24 * (w - 6) / 446)) $((y + h - 3 - 64)) sleep 0.2 click 1
}
e2e_check "no Run value at first" none "$(exe_runs_this_copy)"
exe_click_start_box
e2e_check "a tick writes the Run value naming this copy" yes \
    "$(e2e_eventually 5 yes exe_runs_this_copy)"
exe_run_value >&2
# Opened again, the box shows the tick: the next click takes it away.
exe_close_options
exe_options_from_tray
e2e_first 5 exe_options >/dev/null
exe_click_start_box
e2e_check "taking the tick away removes the value" none \
    "$(e2e_eventually 5 none exe_runs_this_copy)"

# The download swatch is the dialog's green; the colour dialog takes red, green and blue.
options=$(exe_options)
read -r ox oy ow oh <<<"$(exe_geometry "$options")"
e2e_screenshot windows-options-dialog >/dev/null
read -r sx sy <<<"$(exe_find "$E2E_ARTIFACTS/windows-options-dialog.png" "$ox" "$oy" \
    $((ox + ow / 4)) $((oy + oh / 2)) 0,128,0)"
xdotool mousemove "$((sx + 3))" "$((sy + 3))" sleep 0.2 click 1
colours=$(e2e_first 5 xdotool search --onlyvisible --name '^Color$')
e2e_check "a click on a swatch opens the colour dialog" yes "$([ -n "$colours" ] && echo yes || echo no)"
# The colour dialog: &Red by its accelerator, Green and Blue after it by Tab, then OK by Enter;
# once more after a click on its first basic colour when the keys found it without the
# keyboard (the window manager may keep the focus for itself when a dialog opens).
exe_colour_typed() {
    local attempt x y w h
    for attempt in 1 2 3; do
        xdotool windowfocus "$colours" >/dev/null 2>&1 || true
        xdotool key --delay 80 alt+r ctrl+a 2 0 0 Tab ctrl+a 1 0 0 Tab ctrl+a 5 0 Return
        [ -n "$(e2e_eventually 3 "" sh -c "xdotool search --onlyvisible --name '^Color\$' || true")" ] ||
            return 0
        e2e_log "attempt $attempt: the colour dialog did not take the keys"
        read -r x y w h <<<"$(exe_geometry "$colours")"
        xdotool mousemove $((x + 20)) $((y + 40)) sleep 0.2 click 1
        sleep 0.3
    done
}
exe_colour_typed
e2e_check "the colour dialog closes on Enter" "" \
    "$(e2e_eventually 5 "" sh -c "xdotool search --onlyvisible --name '^Color\$' || true")"
e2e_udp_burst "$NS_B" 10.79.0.1 3000 1400

# Transparenc&y gives the track bar the keyboard: Page Down moves it by ten, Right by one.
exe_in_options alt+y Next
exe_in_options Next
exe_in_options Right
e2e_check "the transparency follows the keys: 21 %" 3385444809 \
    "$(e2e_eventually 5 3385444809 e2e_prop "$id" _NET_WM_WINDOW_OPACITY)"
# Each move re-applies the window style, and the dialog keeps the keyboard for the next key:
# two moves in a row after one click.
exe_in_options alt+y Right Right
e2e_check "two keys in a row move the transparency twice: 23 %" 3301229764 \
    "$(e2e_eventually 5 3301229764 e2e_prop "$id" _NET_WM_WINDOW_OPACITY)"
exe_close_options
e2e_check "the colour and transparency are in the settings file" '$003264C8 23' \
    "$(e2e_eventually 5 '$003264C8 23' exe_settings_of ColorDL Transparency)"
e2e_screenshot windows-options-colour >/dev/null
e2e_check "the graph draws the download in the chosen colour" yes \
    "$(e2e_shows "$E2E_ARTIFACTS/windows-options-colour.png" 120 90 439 209 200,100,50)"

# --- An echo service that never answers ---------------------------------------------------
exe_restart "https://localhost:$ECHO_SECURE/silent"
exe_ask_address
asked=$(date +%s)
# Meanwhile the dialog answers the keyboard at once.
exe_in_options alt+y Next
e2e_check "the dialog answers while the service keeps silent" 3857049061 \
    "$(e2e_eventually 2 3857049061 e2e_prop "$id" _NET_WM_WINDOW_OPACITY)"
e2e_check "the service has not answered yet" 0 "$(grep -c '^ExternalAddress[ F]' "$TRACE" || true)"
e2e_check "the lookup gives up and says so" 1 \
    "$(e2e_eventually 10 1 sh -c "grep -c '^ExternalAddressFailed: ' '$TRACE' || true")"
waited=$(($(date +%s) - asked))
e2e_check "after five seconds" yes "$([ "$waited" -ge 4 ] && [ "$waited" -le 8 ] && echo yes)"
e2e_check "the field is unchanged" 0 "$(grep -c '^ExternalAddress ' "$TRACE" || true)"
failure=$(e2e_first 5 xdotool search --onlyvisible --name '^Brennix: external address$')
e2e_check "a message says why" yes "$([ -n "$failure" ] && echo yes || echo no)"
e2e_finish
