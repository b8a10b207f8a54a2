# Shared by the measurement scripts; source it from the repository's top folder.

# measure_install COMMAND PACKAGE: installs the Debian package when the command is missing.
measure_install() {
    command -v "$1" >/dev/null && return
    local sudo=""
    [ "$(id -u)" = 0 ] || sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$2" >/dev/null
}

# measure_binary: the program to measure: $BRENNIX when set, else the release build, built
# now.
measure_binary() {
    if [ -n "${BRENNIX:-}" ]; then
        echo "$BRENNIX"
        return
    fi
    cmake --preset release >/dev/null
    cmake --build --preset release >/dev/null
    echo "$PWD/build/release/brennix"
}

# measure_copy_program BINARY FOLDER: the program into FOLDER as FOLDER/brennix, with the
# toolkit's library it loads for its dialogs beside it (where the build made one).
measure_copy_program() {
    cp "$1" "$2/brennix"
    if [ -f "$(dirname "$1")/brennix-qt.so" ]; then
        cp "$(dirname "$1")/brennix-qt.so" "$2/brennix-qt.so"
    fi
}

# measure_desktop FIRST: a virtual 1920 x 1080 display (the first free number from FIRST on)
# with icewm and its tray, without a session bus; DISPLAY names it and the two processes are
# added to the caller's `pids`, the X server first.
measure_desktop() {
    local n="$1"
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    (unset DBUS_SESSION_BUS_ADDRESS; exec icewm >/dev/null 2>&1) &
    pids+=($!)
    sleep 1
}

# measure_settings FILE [wide]: a settings file with a stored place, so no first-run options
# window opens, as on a desktop where the monitor runs all day. "wide": a 1920 x 200 window
# with shading, grid lines and a level meter.
measure_settings() {
    if [ "${2:-}" = wide ]; then
        printf '[Brennix]\nScreenX=0\nScreenY=600\nScreenW=1920\nScreenH=200\n%s\n' \
            'FancyMode=1
GridUnits=TRUE
LevelWidth=20' >"$1"
    else
        printf '[Brennix]\nScreenX=100\nScreenY=100\n' >"$1"
    fi
}

# measure_floor_binary: the Qt floor program the scripts run beside the monitor (the smallest
# Qt Widgets program painting a window every tick): $QT_FLOOR when set, else the release
# build's, built now.
measure_floor_binary() {
    if [ -n "${QT_FLOOR:-}" ]; then
        echo "$QT_FLOOR"
        return
    fi
    cmake --preset release >/dev/null
    cmake --build --preset release --target qt_floor >/dev/null
    echo "$PWD/build/release/qt_floor"
}

# measure_first_frame_binary: the watcher that starts a program and times its first frame from
# the X server's events (bench/first_frame.cpp), built in the release tree.
measure_first_frame_binary() {
    cmake --preset release >/dev/null
    cmake --build --preset release --target first_frame >/dev/null
    echo "$PWD/build/release/first_frame"
}

# measure_median FILE COLUMN: the median of that whitespace-separated column of the file.
measure_median() {
    awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR] = $1} END {
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# measure_cpu_ns PID: processor time of all the process's threads so far, ns. The process's own
# schedstat counts only its first thread, while Qt's X event reader runs beside it.
measure_cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%.0f\n", s}'; }

# measure_start_monitor DIR: starts DIR/brennix (its settings file beside it), sets `app` to its
# pid, adds it to the caller's `pids`, and gives it five seconds to settle.
measure_start_monitor() {
    "$1/brennix" >/dev/null 2>&1 &
    app=$!
    pids+=("$app")
    sleep 5
}

# measure_conky_conf FILE ADAPTER GRAPH: conky's settings for the comparison: a download and an
# upload graph of the adapter (GRAPH is "HEIGHT,WIDTH") and both rates, once a second.
measure_conky_conf() {
    cat >"$1" <<CONF
conky.config = { update_interval = 1, own_window = true, own_window_type = 'normal',
                 out_to_x = true, double_buffer = true, alignment = 'top_left',
                 minimum_width = 160, minimum_height = 67 }
conky.text = [[\${downspeedgraph $2 $3}
\${upspeedgraph $2 $3}
\${downspeed $2} \${upspeed $2}]]
CONF
}

# Every process of a measured session runs through "${measure_as[@]}": nothing on X11, the
# session's own user on sway (tests/e2e/wayland_lib.sh: compositors refuse to run as root).
measure_as=()

# measure_session x11|wayland FIRST BINARY: the session the programs run in, and `work`, the
# folder for their copies and files; the caller's `pids` and everything in `work` go when the
# script ends. x11: measure_desktop FIRST. wayland: headless sway (1920 x 1080) with its
# XWayland, every X11 window floating as under icewm; WAYLAND_DISPLAY, DISPLAY (XWayland's)
# and SWAYSOCK name it, and the monitor started there is a layer surface.
measure_session() {
    if [ "$1" = wayland ]; then
        # The e2e helpers read the program's path from their arguments.
        # shellcheck source=../tests/e2e/wayland_lib.sh
        source tests/e2e/wayland_lib.sh "$3"
        WL_SWAY_CONF='for_window [class=".*"] floating enable
for_window [app_id=".*"] floating enable' wl_setup sway 1920x1080
        work="$E2E_DIR"
        pids+=("${E2E_PIDS[@]}")
        measure_as=("${WL_AS[@]}")
    else
        work=$(mktemp -d)
        measure_desktop "$2"
    fi
    trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
}

# measure_own FILE...: the files belong to the session's user, who runs and writes them.
measure_own() {
    local file
    [ "${#measure_as[@]}" = 0 ] && return
    for file in "$@"; do
        [ ! -e "$file" ] || chown "$WL_USER:" "$file"
    done
}

OPTIONS_TITLE="Brennix Options"

# measure_options_shown: yes when a window titled "Brennix Options" is shown, else no: in
# sway's tree under sway (a Wayland or an XWayland window alike), else on the X display.
measure_options_shown() {
    local shown
    if [ -n "${SWAYSOCK:-}" ]; then
        shown=$("${measure_as[@]}" swaymsg -t get_tree | jq --arg t "$OPTIONS_TITLE" \
            '[.. | objects | select(.name? == $t and .visible? != false)] | length')
    else
        shown=$(xdotool search --onlyvisible --name "^$OPTIONS_TITLE\$" 2>/dev/null | wc -l)
    fi
    [ "$shown" -gt 0 ] && echo yes || echo no
}

# measure_until WHAT SECONDS: waits until measure_options_shown says WHAT; fails otherwise.
measure_until() {
    local i
    for i in $(seq 1 $(($2 * 10))); do
        [ "$(measure_options_shown)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# measure_open_and_close_options BINARY SETTINGS MONITOR: a second start with the same
# settings file hands over to the running monitor (pid MONITOR), which shows its options
# window; the window is then closed the way its close button does (sway: its kill command;
# X11: the window manager's close, wmctrl -c), and two seconds go by. Ends the script, saying
# why, when the second start does not end normally, the window does not appear or does not
# go, or the monitor does not outlive it.
measure_open_and_close_options() {
    local binary="$1" settings="$2" monitor="$3" second status=0 i
    if [ "$(measure_options_shown)" = yes ]; then
        echo "FAIL: an options window is shown before the second start" >&2
        exit 1
    fi
    "${measure_as[@]}" "$binary" --settings "$settings" >/dev/null 2>&1 &
    second=$!
    for i in $(seq 1 100); do
        kill -0 "$second" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$second" 2>/dev/null; then
        kill "$second"
        echo "FAIL: the second start with --settings $settings did not end within 10 s" >&2
        exit 1
    fi
    wait "$second" || status=$?
    if [ "$status" != 0 ]; then
        echo "FAIL: the second start with --settings $settings ended with status $status" >&2
        exit 1
    fi
    if ! measure_until yes 10; then
        echo "FAIL: the running monitor showed no \"$OPTIONS_TITLE\" window within 10 s" >&2
        exit 1
    fi
    sleep 1
    if [ -n "${SWAYSOCK:-}" ]; then
        "${measure_as[@]}" swaymsg "[title=\"^$OPTIONS_TITLE\$\"] kill" >/dev/null
    else
        wmctrl -F -c "$OPTIONS_TITLE"
    fi
    if ! measure_until no 10; then
        echo "FAIL: the \"$OPTIONS_TITLE\" window was still shown 10 s after it was closed" >&2
        exit 1
    fi
    sleep 2
    if ! kill -0 "$monitor" 2>/dev/null; then
        echo "FAIL: the monitor ended when its options window was closed" >&2
        exit 1
    fi
}
