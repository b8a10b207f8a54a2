#!/usr/bin/env bash
# Helpers for whole-program tests: a private X server with a window manager that has a
# system tray, a private copy of the program in a temporary folder (its settings file lives
# beside it), and small assertions. Source this file; call e2e_setup first.
set -euo pipefail

E2E_BIN_SRC="${1:?usage: $0 path/to/brennix}"
E2E_DIR=$(mktemp -d /tmp/brennix-e2e.XXXXXX)
E2E_BIN="$E2E_DIR/brennix"
E2E_INI="$E2E_DIR/brennix.ini"
# Screenshots go where BRENNIX_ARTIFACTS says (the test run puts them in the build tree).
E2E_ARTIFACTS="${BRENNIX_ARTIFACTS:-$E2E_DIR/artifacts}"
# The toolkit's library the Linux program loads for its dialogs, beside it in the build tree
# (brennix.exe has none).
E2E_TOOLKIT_SRC="$(dirname "$E2E_BIN_SRC")/brennix-qt.so"

# e2e_copy_program [DEST [TOOLKIT_DEST]]: a copy of the program (default $E2E_BIN) with its
# toolkit library, where it has one, beside it (or in TOOLKIT_DEST, the installed layout's
# library folder).
e2e_copy_program() {
    local dest="${1:-$E2E_BIN}"
    local toolkit="${2:-$(dirname "$dest")}"
    cp "$E2E_BIN_SRC" "$dest"
    if [ -f "$E2E_TOOLKIT_SRC" ]; then
        mkdir -p "$toolkit"
        cp "$E2E_TOOLKIT_SRC" "$toolkit/brennix-qt.so"
    fi
}
E2E_PIDS=()
E2E_FAILED=0
export DISPLAY=""
source "$(dirname "${BASH_SOURCE[0]}")/../support/skip.sh"

E2E_T0=$(date +%s%N)
# Seconds since the script started, to one decimal: the log then shows where a slow run waited.
e2e_elapsed() { awk -v n="$(date +%s%N)" -v s="$E2E_T0" 'BEGIN {printf "%.1f", (n - s) / 1e9}'; }
e2e_log() { echo "[e2e $(e2e_elapsed)s] $*"; }

e2e_cleanup() {
    local pid
    e2e_log "cleaning up"
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$E2E_DIR"
    e2e_log "done"
}
trap e2e_cleanup EXIT

e2e_need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip_test "$tool is not installed"
    done
}

# A display number that no server uses yet.
e2e_free_display() {
    local n
    for n in $(seq 90 199); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            echo "$n"
            return
        fi
    done
    return 1
}

# e2e_setup [WIDTHxHEIGHT [WM [XVFB-OPTION...]]]: X server, window manager and the program
# copy. WM is icewm (the default: it has a tray), openbox, xfwm4, kwin, twm (a reparenting
# window manager that knows no EWMH: it reports no frame extents), or nowm to leave the window
# manager out.
e2e_setup() {
    local geometry="${1:-1920x1080}" wm="${2:-icewm}"
    shift 2 || shift $#
    E2E_WM="$wm"
    e2e_need Xvfb xdotool xwininfo xprop import
    case "$wm" in
    icewm | openbox | xfwm4) e2e_need "$wm" ;;
    twm) e2e_need twm xev ;;
    kwin) e2e_need kwin_x11 dbus-daemon ;;
    nowm) ;;
    *) e2e_log "FAIL: no such window manager: $wm"; exit 1 ;;
    esac
    local n
    n=$(e2e_free_display)
    # -noreset: an X server resets when its last client leaves, and drops a client that
    # connects at that moment; the probes below come and go while the window manager connects.
    Xvfb ":$n" -screen 0 "${geometry}x24" -nolisten tcp -noreset "$@" >"$E2E_DIR/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    e2e_log "X server :$n answers"
    # No session bus: Qt then uses the XEmbed tray that icewm offers.
    unset DBUS_SESSION_BUS_ADDRESS
    if [ "$wm" = twm ]; then
        # twm announces nothing on the root: the probe window tells when it manages windows.
        e2e_start_wm "$wm"
        e2e_wait_wm_ready
        e2e_log "window manager manages windows"
    elif [ "$wm" != nowm ]; then
        e2e_start_wm "$wm"
        local wm_pid=$E2E_WM_PID
        # A loaded machine may take many seconds; a window manager that stopped never will.
        local announced=no
        for i in $(seq 1 300); do
            if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -c 'window id' >/dev/null; then
                announced=yes
                break
            fi
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.1
        done
        if [ "$announced" != yes ]; then
            e2e_log "FAIL: the window manager did not start: $(head -c 400 "$E2E_DIR/wm.log")"
            exit 1
        fi
        e2e_log "window manager announced"
        e2e_wait_wm_ready
        e2e_log "window manager manages windows"
        if [ "$wm" = icewm ]; then
            # The tray comes with icewm's task bar, a moment after the window manager itself.
            local tray=no
            for i in $(seq 1 300); do
                if xwininfo -root -tree 2>/dev/null | grep -c '"SystemTray"' >/dev/null; then
                    tray=yes
                    break
                fi
                sleep 0.1
            done
            e2e_log "tray present: $tray"
        fi
    fi
    e2e_copy_program
    e2e_log "display :$n ($geometry), program in $E2E_DIR"
}

# e2e_start_wm WM: starts the window manager on the display; sets E2E_WM_PID. Xfwm4 keeps
# its settings in xfconf and KWin its shortcuts on the session bus: they get a bus of their
# own, which the program does not see. Accessibility stays off, and KWin draws without a
# compositor, which would only cost processor time here.
e2e_start_wm() {
    local wm="$1" bus=""
    if [ "$wm" = xfwm4 ] || [ "$wm" = kwin ]; then
        dbus-daemon --session --nofork --print-address=3 3>"$E2E_DIR/wm-bus" >/dev/null 2>&1 &
        E2E_PIDS+=($!)
        local i
        for i in $(seq 1 50); do
            bus=$(head -n1 "$E2E_DIR/wm-bus" 2>/dev/null || true)
            [ -n "$bus" ] && break
            sleep 0.1
        done
    fi
    case "$wm" in
    icewm) icewm >"$E2E_DIR/wm.log" 2>&1 & ;;
    openbox) openbox >"$E2E_DIR/wm.log" 2>&1 & ;;
    twm)
        # Placed where the window asks, not by the user with the pointer; the X server's
        # built-in font, as no font package may be installed.
        printf 'RandomPlacement\nUsePPosition "on"\n%sFont "fixed"\n' Title Resize Menu Icon \
            IconManager >"$E2E_DIR/twmrc"
        twm -f "$E2E_DIR/twmrc" >"$E2E_DIR/wm.log" 2>&1 &
        ;;
    xfwm4)
        DBUS_SESSION_BUS_ADDRESS="$bus" NO_AT_BRIDGE=1 xfwm4 --compositor=off \
            >"$E2E_DIR/wm.log" 2>&1 &
        ;;
    kwin)
        DBUS_SESSION_BUS_ADDRESS="$bus" NO_AT_BRIDGE=1 KWIN_COMPOSE=N kwin_x11 \
            >"$E2E_DIR/wm.log" 2>&1 &
        ;;
    esac
    E2E_WM_PID=$!
    E2E_PIDS+=("$E2E_WM_PID")
}

# The window manager announces itself before it takes new windows over: a probe window shows
# when it does.
e2e_wait_wm_ready() {
    command -v xev >/dev/null || return 0
    local probe id i state
    xev -name brennix-wm-probe -geometry 20x20+0+0 >/dev/null 2>&1 &
    probe=$!
    for i in $(seq 1 100); do
        id=$(xdotool search --name '^brennix-wm-probe$' 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then
            state=$(xprop -id "$id" WM_STATE 2>/dev/null || true)
            grep -q 'window state' <<<"$state" && break
        fi
        sleep 0.1
    done
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
}

# e2e_start: starts the program; sets E2E_APP to its pid.
e2e_start() {
    "$E2E_BIN" >"$E2E_DIR/brennix.log" 2>&1 &
    E2E_APP=$!
    E2E_PIDS+=("$E2E_APP")
    e2e_log "program started (pid $E2E_APP)"
}

# e2e_window TITLE: waits for a visible window with exactly this title and prints its id.
e2e_window() {
    local title="$1" i id
    for i in $(seq 1 150); do
        id=$(xdotool search --onlyvisible --name "^$(printf '%s' "$title" | sed 's/[.[\*^$]/\\&/g')\$" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then
            # A slow window is worth a line in the log; the id alone goes to standard output.
            [ "$i" -le 20 ] || e2e_log "window '$title' shown after $i polls" >&2
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "window '$title' did not appear" >&2
    return 1
}

# e2e_wait_sampling ID: waits until the monitor shows its graph instead of the start-up
# message: a tick has taken the counters' baselines and a later one has sampled, so traffic
# from now on is counted. The start-up picture's outline is drawn in the label colour along
# the top row; the graph's top row is the background (#303030 where the settings file, as
# e2e_settings writes it, leaves the colours alone).
e2e_wait_sampling() {
    local id="$1" w i pixel=""
    w=$(xwininfo -id "$id" | awk '/^  Width/ {print $NF}')
    for i in $(seq 1 100); do
        pixel=$(import -window "$id" -crop "1x1+$((w / 2))+0" -depth 8 txt:- 2>/dev/null |
            awk 'NR == 2 {print $3}')
        if [ "$pixel" = "#303030" ]; then
            e2e_log "the monitor samples"
            return 0
        fi
        sleep 0.1
    done
    e2e_log "FAIL: the monitor showed no graph within 10 s (top-centre pixel '$pixel')"
    E2E_FAILED=1
}

# e2e_wait_ticks ID N: waits until the window's picture has changed N times (at most 10 s).
# A graph that shows traffic moves left at every tick, so two changes mean a whole tick has
# sampled everything that was sent before the call.
e2e_wait_ticks() {
    local id="$1" n="$2" seen=0 last="" now i
    last=$(import -window "$id" rgb:- 2>/dev/null | md5sum)
    for i in $(seq 1 200); do
        now=$(import -window "$id" rgb:- 2>/dev/null | md5sum)
        if [ "$now" != "$last" ]; then
            seen=$((seen + 1))
            last="$now"
            [ "$seen" -lt "$n" ] || return 0
        fi
        sleep 0.05
    done
    e2e_log "FAIL: the picture changed $seen times in 10 s, not $n"
    E2E_FAILED=1
}

# e2e_outer_bounds ID: "left top width height" of the window including any frame.
e2e_outer_bounds() {
    local id="$1" frame
    frame=$(e2e_frame_of "$id")
    xwininfo -id "$frame" | awk '
        /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# e2e_frame_of ID: the top-level window that holds the client (the window manager's frame).
e2e_frame_of() {
    local id="$1" parent root
    root=$(xwininfo -root | awk '/Window id/ {print $4}')
    while :; do
        parent=$(xwininfo -children -id "$id" | awk '/Parent window id/ {print $4}')
        if [ -z "$parent" ] || [ "$((parent))" = "$((root))" ]; then
            echo "$id"
            return
        fi
        id="$parent"
    done
}

# e2e_wait_exit PID SECONDS: waits for the process to end; sets E2E_STATUS to its exit
# status, or to "timeout". Not for use inside $(...): only this shell can wait for its child.
e2e_wait_exit() {
    local pid="$1" seconds="$2" i
    E2E_STATUS=timeout
    for i in $(seq 1 $((seconds * 10))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            E2E_STATUS=0
            wait "$pid" || E2E_STATUS=$?
            return 0
        fi
        sleep 0.1
    done
}

# e2e_focus ID: gives the window the keyboard focus.
e2e_focus() {
    local id="$1" i
    for i in $(seq 1 20); do
        xdotool windowactivate --sync "$id" >/dev/null 2>&1 || xdotool windowfocus --sync "$id" >/dev/null 2>&1 || true
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] && break
        sleep 0.1
    done
}

# e2e_key ID KEYS [instant|person]: focuses the window, then types KEYS (xdotool syntax such
# as alt+x or o) through XTEST. "person" (the default) holds the modifier around the key with
# pauses between the events and lets the key go first; "instant" sends the whole chord at
# once the way macro tools and remote-desktop clients do, which lets the modifier go first.
e2e_key() {
    local id="$1" keys="$2" pace="${3:-person}"
    e2e_focus "$id"
    if [ "$pace" = instant ]; then
        xdotool key "$keys"
    elif [ "${keys#*+}" = "$keys" ]; then
        xdotool keydown "$keys" sleep 0.05 keyup "$keys"
    else
        xdotool keydown --delay 50 "${keys%%+*}" key --delay 50 "${keys#*+}" keyup "${keys%%+*}"
    fi
}

e2e_screenshot() {
    local name="$1"
    mkdir -p "$E2E_ARTIFACTS"
    import -window root "$E2E_ARTIFACTS/$name.png"
    e2e_log "screenshot: $E2E_ARTIFACTS/$name.png"
}

e2e_check() {
    local what="$1" expected="$2" actual="$3"
    if [ "$expected" = "$actual" ]; then
        e2e_log "ok: $what"
    else
        e2e_log "FAIL: $what: expected '$expected', got '$actual'"
        E2E_FAILED=1
    fi
}

e2e_finish() {
    if [ "$E2E_FAILED" != 0 ]; then
        e2e_log "log of the program:"
        cat "$E2E_DIR/brennix.log" || true
        exit 1
    fi
    e2e_log "passed"
}

# e2e_netns NAME...: makes network namespaces (removed at exit) with loopback up and IPv6
# off, so that every byte on their links is the test's own. Skips the test where namespaces
# cannot be made.
E2E_NETNS=()
e2e_netns() {
    e2e_need ip
    local ns err
    for ns in "$@"; do
        if ! err=$(ip netns add "$ns" 2>&1); then
            skip_test "network namespaces cannot be made here: $err"
        fi
        E2E_NETNS+=("$ns")
        ip netns exec "$ns" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
        ip -n "$ns" link set lo up
    done
    trap e2e_netns_cleanup EXIT
}
e2e_netns_cleanup() {
    local ns
    for ns in "${E2E_NETNS[@]}"; do
        ip netns del "$ns" 2>/dev/null || true
    done
    e2e_cleanup
}

# e2e_veth_pair NS_A NS_B PREFIX: joins the two namespaces by veth-a (PREFIX.1) and veth-b
# (PREFIX.2) and waits until the link is up.
e2e_veth_pair() {
    local a="$1" b="$2" prefix="$3" i
    ip -n "$a" link add veth-a type veth peer name veth-b netns "$b"
    ip -n "$a" addr add "$prefix.1/24" dev veth-a
    ip -n "$b" addr add "$prefix.2/24" dev veth-b
    ip -n "$a" link set veth-a up
    ip -n "$b" link set veth-b up
    for i in $(seq 1 50); do
        ip -n "$a" link show veth-a | grep -q 'state UP' && break
        sleep 0.1
    done
}

# e2e_settings INTERVAL: a settings file that puts the window at (100, 100), 160 x 67.
e2e_settings() {
    printf '[Brennix]\nScreenX=100\nScreenY=100\nScreenW=160\nScreenH=67\nUpdateInterval=%s\nAdapter=0\n' \
        "$1" >"$E2E_INI"
}

# e2e_start_in NS [VAR=VALUE...]: starts the program inside the namespace. The X server's
# path socket is reachable from there; its abstract one is not.
e2e_start_in() {
    local ns="$1"
    shift
    env "$@" ip netns exec "$ns" "$E2E_BIN" >"$E2E_DIR/brennix.log" 2>&1 &
    E2E_APP=$!
    E2E_PIDS+=("$E2E_APP")
}

# e2e_click_window TITLE RRGGBB X Y WIDTH HEIGHT: opens a plain undecorated window that
# writes "press X Y" to $E2E_DIR/clicks-TITLE.log for every click it gets, and prints its id.
e2e_click_window() {
    local title="$1"
    [ -x "${BRENNIX_CLICK_WINDOW:-}" ] || skip_test "BRENNIX_CLICK_WINDOW is not set"
    "$BRENNIX_CLICK_WINDOW" "$@" >"$E2E_DIR/clicks-$title.log" 2>&1 &
    E2E_PIDS+=($!)
    local id i state
    id=$(e2e_window "$title")
    # With a window manager, wait until it has taken the window over: a window manager that
    # has only just started may still be busy with what was there before it.
    for i in $(seq 1 50); do
        [ "${E2E_WM:-icewm}" = nowm ] && break
        state=$(xprop -id "$id" WM_STATE 2>/dev/null || true)
        grep -q 'window state' <<<"$state" && break
        sleep 0.1
    done
    echo "$id"
}

# e2e_clicks TITLE: how many clicks the click window of that title has had.
e2e_clicks() {
    grep -c '^press' "$E2E_DIR/clicks-$1.log" || true
}

# e2e_click X Y: one click of the left button at that place of the screen. A pointer that is
# there already is not moved: "mousemove --sync" would wait for a move that never comes.
e2e_click() {
    if [ "$(xdotool getmouselocation 2>/dev/null | sed 's/ screen.*//')" = "x:$1 y:$2" ]; then
        xdotool click 1
    else
        xdotool mousemove --sync "$1" "$2" click 1
    fi
    sleep 0.3
}

# e2e_states ID: the window's _NET_WM_STATE atoms, sorted, one line.
e2e_states() {
    xprop -id "$1" _NET_WM_STATE | sed 's/.*= //; s/, /\n/g' | grep '^_NET' | sort | tr '\n' ' ' | sed 's/ $//'
}

# e2e_has_state ID ATOM: "yes" or "no".
e2e_has_state() {
    local states
    states=$(xprop -id "$1" _NET_WM_STATE)
    grep -qw "$2" <<<"$states" && echo yes || echo no
}

# e2e_prop ID NAME: the value of a property as xprop prints it, or "none".
e2e_prop() {
    local line
    line=$(xprop -id "$1" "$2" 2>/dev/null)
    case "$line" in
    *"not found"* | *"no such atom"* | "") echo none ;;
    *) echo "${line#*= }" ;;
    esac
}

# e2e_eventually SECONDS EXPECTED COMMAND...: the command's output once it is EXPECTED, or its
# last output when SECONDS have passed. The window manager and the first samples take their
# time on a busy machine.
e2e_eventually() {
    local seconds="$1" expected="$2" out i
    shift 2
    for i in $(seq 1 $((seconds * 5))); do
        out=$("$@")
        [ "$out" = "$expected" ] && break
        sleep 0.2
    done
    echo "$out"
}

# e2e_click_reaches TITLE X Y: activates the click window of that title, clicks the screen at
# X Y and says whether that window had the click (yes) or not (no).
e2e_click_reaches() {
    local before after
    xdotool windowactivate --sync "$(e2e_window "$1")" >/dev/null 2>&1 || true
    before=$(e2e_clicks "$1")
    e2e_click "$2" "$3"
    after=$(e2e_clicks "$1")
    [ "$after" -gt "$before" ] && echo yes || echo no
}

# e2e_colours_in SHOT X0 Y0 X1 Y1: "r,g,b" of every pixel of the rectangle, one a line.
e2e_colours_in() {
    convert "$1" -crop "$(($4 - $2 + 1))x$(($5 - $3 + 1))+$2+$3" -depth 8 txt:- |
        awk -F'[()]' 'NR > 1 {print $2}' | tr -d ' '
}

# e2e_shows SHOT X0 Y0 X1 Y1 R,G,B: "yes" when a pixel of the rectangle has the colour.
e2e_shows() {
    local n
    n=$(e2e_colours_in "$1" "$2" "$3" "$4" "$5" | grep -cx "$6" || true)
    [ "$n" -gt 0 ] && echo yes || echo no
}

# e2e_first SECONDS COMMAND...: the command's first output that is not empty, waiting up to
# SECONDS for one; empty when none came.
e2e_first() {
    local seconds="$1" out="" i
    shift
    for i in $(seq 1 $((seconds * 10))); do
        out=$("$@")
        [ -n "$out" ] && break
        sleep 0.1
    done
    echo "$out"
}

# e2e_popups EXCEPT: the program's visible override-redirect windows on the desktop (open
# menus or tips), other than the window EXCEPT, one a line; a window inside a tray does not
# count.
e2e_popups() {
    local w root
    root=$(xwininfo -root | awk '/Window id/ {print $4}')
    for w in $(xdotool search --onlyvisible --class brennix 2>/dev/null || true); do
        [ "$((w))" != "$(($1))" ] || continue
        [ "$(xwininfo -children -id "$w" 2>/dev/null | awk '/Parent window id/ {print $4}')" = "$root" ] || continue
        if xwininfo -id "$w" 2>/dev/null | grep -c 'Override Redirect State: yes' >/dev/null; then
            echo "$w"
        fi
    done
}

# e2e_popup EXCEPT: the first of them.
e2e_popup() { e2e_popups "$1" | awk 'NR == 1'; }

# e2e_udp_burst NS ADDRESS COUNT SIZE: COUNT datagrams of SIZE bytes to port 9 of ADDRESS,
# sent from the network namespace NS.
e2e_udp_burst() {
    ip netns exec "$1" timeout 20 bash -c '
        payload=$(head -c "$3" /dev/zero | tr "\0" x)
        exec 3>"/dev/udp/$1/9"
        for ((i = 0; i < $2; i++)); do printf "%s" "$payload" >&3 2>/dev/null || true; done
    ' _ "$2" "$3" "$4"
}

# e2e_veth_quiet NS_A NS_B PREFIX: fixed neighbour entries on both ends of the pair that
# e2e_veth_pair made, so that no address resolution crosses the link at a moment of its own.
e2e_veth_quiet() {
    ip -n "$1" neigh replace "$3.2" dev veth-a nud permanent \
        lladdr "$(ip netns exec "$2" cat /sys/class/net/veth-b/address)"
    ip -n "$2" neigh replace "$3.1" dev veth-b nud permanent \
        lladdr "$(ip netns exec "$1" cat /sys/class/net/veth-a/address)"
}

# e2e_veth_counters NS: "RX TX", the bytes veth-a in the namespace NS has received and sent.
e2e_veth_counters() {
    ip netns exec "$1" cat /sys/class/net/veth-a/statistics/rx_bytes \
        /sys/class/net/veth-a/statistics/tx_bytes | tr '\n' ' '
}

# e2e_within VALUE LOW HIGH: "yes" when LOW <= VALUE <= HIGH, else why not ("-" is no value).
e2e_within() {
    if [ "$1" != - ] && [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; then
        echo yes
    else
        echo "no ($1 not in $2..$3)"
    fi
}
