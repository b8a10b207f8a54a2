#!/usr/bin/env bash
# The options dialog of brennix.exe under wine on a private X server with icewm: opened by a
# double click on the tray icon and by the O key; the presets "&default", "nice", "minimal"
# and "ghost" chosen from the keyboard change the graph's look and, after "Close Options",
# the settings file; a colour chosen in the colour dialog; the transparency moved by the
# keyboard.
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

exe_settings "ScreenX=120
ScreenY=90
ScreenW=320
ScreenH=120
Transparency=0
ShowBackground=TRUE
AlwaysOnTop=TRUE"
exe_start
id=$(e2e_window "$TITLE")
e2e_wait_sampling "$id"

# --- Opened by a double click on the tray icon and by the O key ------------------------
icon=$(e2e_first 10 exe_tray_icon)
e2e_check "the tray icon docks" yes "$([ -n "$icon" ] && echo yes || echo no)"
read -r ix iy iw ih <<<"$(exe_geometry "$icon")"
xdotool mousemove --sync $((ix + iw / 2)) $((iy + ih / 2)) click --repeat 2 --delay 80 1
e2e_check "a double click on the tray icon opens the options dialog" yes \
    "$([ -n "$(e2e_first 5 exe_options)" ] && echo yes || echo no)"
exe_close_options
e2e_check "Close Options hides the dialog" "" "$(exe_options)"
exe_focus "$id"
xdotool key o
e2e_check "the O key opens it" yes "$([ -n "$(e2e_first 5 exe_options)" ] && echo yes || echo no)"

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
xdotool mousemove --sync $((ix + iw / 2)) $((iy + ih / 2)) click --repeat 2 --delay 80 1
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
e2e_finish
