# Shared by the measurement scripts; source it from the repository's top folder.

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

# measure_desktop FIRST: a virtual 1920 x 1080 display (the first free number from FIRST on)
# with icewm and its tray, without a session bus; DISPLAY names it and the two processes are
# added to the caller's `pids`.
measure_desktop() {
    local n="$1"
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    (unset DBUS_SESSION_BUS_ADDRESS; exec icewm >/dev/null 2>&1) &
    pids+=($!)
    sleep 1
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
