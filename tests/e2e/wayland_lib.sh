#!/usr/bin/env bash
# Helpers for whole-program tests on a headless Wayland compositor: sway (which offers the
# layer shell) or weston (which does not), run as an unprivileged user with a runtime folder
# of its own, with XWayland for Qt's windows and for a plain X11 window to click on. Source
# this file after lib.sh's variables are set (it sources lib.sh itself).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Compositors refuse, or behave differently, as root: everything of the session runs as this
# user. Made when missing (the tests run as root in CI).
WL_USER="${BRENNIX_WAYLAND_USER:-brennix-e2e}"

# "${WL_AS[@]}" COMMAND...: runs the command as the session's user, environment kept; in the
# background its pid is the command's own.
WL_AS=()
if [ "$(id -u)" = 0 ]; then
    WL_AS=(setpriv --reuid="$WL_USER" --regid="$WL_USER" --clear-groups --)
fi
wl_as_user() { "${WL_AS[@]}" "$@"; }

# wl_setup sway|weston [WIDTHxHEIGHT]: the compositor with one output of that size, its
# XWayland, the program copy owned by the user. Sets WAYLAND_DISPLAY, DISPLAY,
# XDG_RUNTIME_DIR and (sway) SWAYSOCK.
wl_setup() {
    local compositor="$1" geometry="${2:-1280x720}"
    e2e_need "$compositor" grim setpriv Xwayland convert
    if [ "$(id -u)" = 0 ] && ! id "$WL_USER" >/dev/null 2>&1; then
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$WL_USER"
    fi
    chmod 755 "$E2E_DIR"
    [ "$(id -u)" != 0 ] || chown "$WL_USER:" "$E2E_DIR"
    export XDG_RUNTIME_DIR="$E2E_DIR/run"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    [ "$(id -u)" != 0 ] || chown "$WL_USER:" "$XDG_RUNTIME_DIR"
    export WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
    local width="${geometry%x*}" height="${geometry#*x}"
    case "$compositor" in
    sway)
        cat >"$E2E_DIR/sway.conf" <<CONF
output HEADLESS-1 resolution $geometry position 0 0 bg #204060 solid_color
default_border none
focus_follows_mouse no
xwayland enable
CONF
        # sway names its socket itself (wayland-N in the runtime folder).
        unset WAYLAND_DISPLAY
        "${WL_AS[@]}" sway -c "$E2E_DIR/sway.conf" >"$E2E_DIR/compositor.log" 2>&1 &
        ;;
    weston)
        "${WL_AS[@]}" weston --backend=headless-backend.so --socket=wayland-brennix \
            --width="$width" --height="$height" --xwayland --idle-time=0 \
            >"$E2E_DIR/compositor.log" 2>&1 &
        ;;
    esac
    E2E_PIDS+=($!)
    local i socket=""
    for i in $(seq 1 100); do
        socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'wayland-*' | head -n1)
        [ -n "$socket" ] && break
        sleep 0.1
    done
    if [ -z "$socket" ]; then
        e2e_log "FAIL: $compositor did not start: $(tail -c 600 "$E2E_DIR/compositor.log")"
        exit 1
    fi
    export WAYLAND_DISPLAY="${socket##*/}"
    if [ "$compositor" = sway ]; then
        for i in $(seq 1 100); do
            SWAYSOCK=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n1)
            [ -n "$SWAYSOCK" ] && break
            sleep 0.1
        done
        export SWAYSOCK
        # XWayland's display, as sway gives it to the programs it starts.
        wl_as_user swaymsg exec "echo \$DISPLAY >$E2E_DIR/display" >/dev/null
        for i in $(seq 1 100); do
            [ -s "$E2E_DIR/display" ] && break
            sleep 0.1
        done
        export DISPLAY
        DISPLAY=$(cat "$E2E_DIR/display")
    else
        for i in $(seq 1 100); do
            DISPLAY=$(grep -o 'xserver listening on display :[0-9]*' "$E2E_DIR/compositor.log" |
                awk '{print $NF}' | head -n1)
            [ -n "$DISPLAY" ] && break
            sleep 0.1
        done
        export DISPLAY
    fi
    # XWayland starts on the first X11 client; this one waits for it.
    for i in $(seq 1 100); do
        wl_as_user xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    unset DBUS_SESSION_BUS_ADDRESS
    # XWayland learns the output's physical size from the compositor a moment after it
    # starts, so Qt's font resolution (and the labels' size) would depend on when a program
    # asks; pictures compared across starts need one.
    export QT_FONT_DPI=96
    cp "$E2E_BIN_SRC" "$E2E_BIN"
    [ "$(id -u)" != 0 ] || chown "$WL_USER:" "$E2E_BIN"
    e2e_log "$compositor on $WAYLAND_DISPLAY ($geometry), XWayland on $DISPLAY, program in $E2E_DIR"
}

# wl_settings KEY=VALUE...: the settings file the next start reads.
wl_settings() {
    printf '[Brennix]\n' >"$E2E_INI"
    printf '%s\n' "$@" >>"$E2E_INI"
    [ "$(id -u)" != 0 ] || chown "$WL_USER:" "$E2E_INI"
}

# wl_start: starts the program as the user; sets E2E_APP.
wl_start() {
    "${WL_AS[@]}" "$E2E_BIN" >>"$E2E_DIR/brennix.log" 2>&1 &
    E2E_APP=$!
    E2E_PIDS+=("$E2E_APP")
    e2e_log "program started (pid $E2E_APP)"
}

# wl_stop WHAT: ends the program the way a session does (SIGTERM) and checks it saved and
# ended normally.
wl_stop() {
    kill -TERM "$E2E_APP"
    e2e_wait_exit "$E2E_APP" 15
    e2e_check "$1: closed normally" 0 "$E2E_STATUS"
}

# wl_screenshot NAME: the whole output, as the compositor composes it.
wl_screenshot() {
    mkdir -p "$E2E_ARTIFACTS"
    wl_as_user grim "$E2E_DIR/$1.png"
    cp "$E2E_DIR/$1.png" "$E2E_ARTIFACTS/$1.png"
    e2e_log "screenshot: $E2E_ARTIFACTS/$1.png"
    echo "$E2E_ARTIFACTS/$1.png"
}

# wl_pointer ARGS...: the virtual pointer (click X Y, drag X0 Y0 X1 Y1, ...).
wl_pointer() {
    [ -x "${BRENNIX_WAYLAND_POINTER:-}" ] || skip_test "BRENNIX_WAYLAND_POINTER is not set"
    wl_as_user "$BRENNIX_WAYLAND_POINTER" "$@"
}

# wl_click_window TITLE RRGGBB: a plain X11 window that logs its clicks, fullscreen on the
# output (under the monitor, which must stay above it).
wl_click_window() {
    local title="$1"
    [ -x "${BRENNIX_CLICK_WINDOW:-}" ] || skip_test "BRENNIX_CLICK_WINDOW is not set"
    "${WL_AS[@]}" "$BRENNIX_CLICK_WINDOW" "$title" "$2" 0 0 400 300 >"$E2E_DIR/clicks-$title.log" 2>&1 &
    E2E_PIDS+=($!)
    local i
    for i in $(seq 1 100); do
        wl_as_user swaymsg -t get_tree 2>/dev/null | grep -q "\"name\": \"$title\"" && break
        sleep 0.1
    done
    wl_as_user swaymsg "[title=\"^$title\$\"] fullscreen enable" >/dev/null
    sleep 0.5
}

# wl_click_reaches TITLE X Y [right]: clicks the output at X Y and says whether the click window
# of that title had the click (yes) or not (no).
wl_click_reaches() {
    local before after i
    before=$(e2e_clicks "$1")
    wl_pointer click "$2" "$3" ${4:-} >/dev/null
    for i in $(seq 1 10); do
        after=$(e2e_clicks "$1")
        [ "$after" -gt "$before" ] && break
        sleep 0.1
    done
    [ "$after" -gt "$before" ] && echo yes || echo no
}

# wl_setting KEY: the value the settings file holds now.
wl_setting() {
    awk -F= -v key="$1" 'tolower($1) == tolower(key) {print $2}' "$E2E_INI" | tr -d '\r'
}
