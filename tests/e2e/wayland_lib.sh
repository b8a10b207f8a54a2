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
# XDG_RUNTIME_DIR and (sway) SWAYSOCK. WL_SWAY_CONF: more lines of sway's configuration
# (rules sway takes from its file only). WL_KWIN_SCALE: the scale of KWin's output.
wl_setup() {
    local compositor="$1" geometry="${2:-1280x720}"
    case "$compositor" in
    kwin) e2e_need kwin_wayland dbus-daemon gdbus setpriv Xwayland ;;
    *) e2e_need "$compositor" grim setpriv Xwayland convert ;;
    esac
    if [ "$(id -u)" = 0 ] && ! id "$WL_USER" >/dev/null 2>&1; then
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$WL_USER"
    fi
    chmod 755 "$E2E_DIR"
    [ "$(id -u)" != 0 ] || chown "$WL_USER:" "$E2E_DIR"
    # A home of the session's own: KWin and Qt keep caches and settings there.
    export HOME="$E2E_DIR/home"
    mkdir -m 700 "$HOME"
    [ "$(id -u)" != 0 ] || chown "$WL_USER:" "$HOME"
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
${WL_SWAY_CONF:-}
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
    kwin)
        # Its own session bus, for the scripting interface that tells where windows are.
        "${WL_AS[@]}" dbus-daemon --session --nofork --print-address=3 3>"$E2E_DIR/dbus.address" &
        E2E_PIDS+=($!)
        local i
        for i in $(seq 1 50); do
            [ -s "$E2E_DIR/dbus.address" ] && break
            sleep 0.1
        done
        export DBUS_SESSION_BUS_ADDRESS
        DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_DIR/dbus.address")
        # A copy without the file capabilities (a container may not grant them), under the
        # name KWin's own Qt platform insists on.
        mkdir -m 755 "$E2E_DIR/kwin"
        cp /usr/bin/kwin_wayland "$E2E_DIR/kwin/kwin_wayland"
        # KWin gives screenshots to the programs whose desktop entry asks for them: the
        # screenshot tool's (wl_kwin_screenshot).
        if [ -x "${BRENNIX_KWIN_SCREENSHOT:-}" ]; then
            mkdir -p "$HOME/.local/share/applications"
            printf '[Desktop Entry]\nType=Application\nName=kwin-screenshot\nExec=%s\nNoDisplay=true\nX-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n' \
                "$(readlink -f "$BRENNIX_KWIN_SCREENSHOT")" >"$HOME/.local/share/applications/kwin-screenshot.desktop"
            [ "$(id -u)" != 0 ] || chown -R "$WL_USER:" "$HOME/.local"
        fi
        "${WL_AS[@]}" "$E2E_DIR/kwin/kwin_wayland" --virtual \
            --xwayland --socket=wayland-brennix --width="$width" --height="$height" \
            ${WL_KWIN_SCALE:+--scale "$WL_KWIN_SCALE"} >"$E2E_DIR/compositor.log" 2>&1 &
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
    elif [ "$compositor" = kwin ]; then
        local kwin_pid="${E2E_PIDS[-1]}"
        for i in $(seq 1 100); do
            DISPLAY=$(pgrep -P "$kwin_pid" -a Xwayland | grep -o ' :[0-9]*' | head -n1 | tr -d ' ' || true)
            [ -n "$DISPLAY" ] && break
            sleep 0.1
        done
        export DISPLAY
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
    [ "$compositor" = kwin ] || unset DBUS_SESSION_BUS_ADDRESS
    e2e_copy_program
    [ "$(id -u)" != 0 ] || chown "$WL_USER:" "$E2E_BIN" "$E2E_DIR/brennix-qt.so"
    e2e_log "$compositor on $WAYLAND_DISPLAY ($geometry), XWayland on $DISPLAY, program in $E2E_DIR"
}

# wl_settings KEY=VALUE...: the settings file the next start reads.
wl_settings() {
    printf '[Brennix]\n' >"$E2E_INI"
    printf '%s\n' "$@" >>"$E2E_INI"
    [ "$(id -u)" != 0 ] || chown "$WL_USER:" "$E2E_INI"
}

# wl_start: starts the program as the user; sets E2E_APP. With WL_QUIET=1 it runs in a
# network namespace of its own, where no adapter has traffic: its picture then depends on
# nothing outside the test.
wl_start() {
    local quiet=()
    if [ "${WL_QUIET:-}" = 1 ]; then
        [ "$(id -u)" = 0 ] || skip_test "a network namespace of its own needs root"
        quiet=(unshare --net --)
    fi
    "${quiet[@]}" "${WL_AS[@]}" "$E2E_BIN" >>"$E2E_DIR/brennix.log" 2>&1 &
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

# kwin_windows: one line "CLASS LAYER X,Y,W,H WANTSKEYBOARD" for each window KWin manages, from a
# script run inside KWin (its print() goes to KWin's log).
kwin_windows() {
    # Called in command substitutions too: a name no earlier call had.
    local stamp
    stamp=$(date +%s%N)
    local name="brennix-list-$stamp" mark="LIST$stamp"
    cat >"$E2E_DIR/$name.js" <<JS
var ws = workspace.clientList();
for (var i = 0; i < ws.length; i++) {
    var w = ws[i], g = w.frameGeometry;
    print("$mark " + w.resourceClass + " " + w.layer + " " + g.x + "," + g.y + "," + g.width + "," + g.height + " " + w.wantsInput);
}
print("$mark end");
JS
    chmod 644 "$E2E_DIR/$name.js"
    wl_as_user gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.loadScript "$E2E_DIR/$name.js" "$name" >/dev/null
    wl_as_user gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.start >/dev/null
    local i
    for i in $(seq 1 50); do
        grep -q "js: $mark end" "$E2E_DIR/compositor.log" && break
        sleep 0.1
    done
    wl_as_user gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.unloadScript "$name" >/dev/null
    grep "js: $mark " "$E2E_DIR/compositor.log" | grep -v " end$" | sed "s/^.*js: $mark //"
}

# wl_bg_box SHOT: "left top right bottom" of the pixels in the colour WL_BG (the monitor's
# background, ColorBG=0x402010, by default) in the screenshot's pixels; empty when there are none.
WL_BG="${WL_BG:-16,32,64}"
wl_bg_box() {
    local g
    g=$(convert "$1" -fill white -opaque "rgb($WL_BG)" -fill black +opaque white -format '%@' info: 2>/dev/null)
    # WxH+X+Y of the white part; the whole image when there is none.
    awk -v g="$g" -v size="$(identify -format '%w %h' "$1")" 'BEGIN {
        split(g, v, /[x+]/); split(size, s, " ")
        if ((v[1] == s[1] && v[2] == s[2]) || v[1] == 0) exit
        print v[3], v[4], v[3] + v[1] - 1, v[4] + v[2] - 1}'
}

# wl_shown_at X Y [SCALE]: waits until the monitor's background lies at X Y of the layout (the
# screenshot has SCALE pixels to a logical one), as wide as WL_SHOWN_SIZE ("WIDTH HEIGHT") says,
# and says yes, or what it saw. The band of texts below the graph is drawn in other colours.
wl_shown_at() {
    local x="$1" y="$2" scale="${3:-1}" i shot box=""
    local w="${WL_SHOWN_SIZE% *}" h="${WL_SHOWN_SIZE#* }"
    for i in $(seq 1 20); do
        shot="$E2E_DIR/outputs.png"
        wl_as_user grim "$shot"
        box=$(wl_bg_box "$shot")
        if [ -n "$box" ] && awk -v b="$box" -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v s="$scale" 'BEGIN {
                split(b, v, " "); d = 3 * s; l = x * s; t = y * s; r = (x + w) * s - 1; bo = (y + h) * s - 1
                exit !(v[1] >= l && v[1] <= l + d && v[2] >= t && v[2] <= t + d &&
                       v[3] <= r && v[3] >= r - d && v[4] <= bo && v[4] > t + d)}'; then
            echo yes
            return
        fi
        sleep 0.3
    done
    echo "no (background at: ${box:-nowhere})"
}

# wl_kwin_screenshot NAME: KWin's whole workspace in device pixels; prints the file's path.
wl_kwin_screenshot() {
    [ -x "${BRENNIX_KWIN_SCREENSHOT:-}" ] || skip_test "BRENNIX_KWIN_SCREENSHOT is not set"
    mkdir -p "$E2E_ARTIFACTS"
    wl_as_user "$BRENNIX_KWIN_SCREENSHOT" "$E2E_DIR/$1.png"
    cp "$E2E_DIR/$1.png" "$E2E_ARTIFACTS/$1.png"
    echo "$E2E_ARTIFACTS/$1.png"
}
