#!/usr/bin/env bash
# Installs what is missing, builds a release and starts Brennix.
# Without a usable X display it shows that the program works all the same: it starts a
# virtual display, runs Brennix there for a few seconds and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
binary="$PWD/build/release/brennix"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$binary"
fi

echo "No X display: running Brennix on a virtual display for a few seconds."
n=99
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do
    n=$((n + 1))
done
Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=":$n"
for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
(unset DBUS_SESSION_BUS_ADDRESS; exec icewm >/dev/null 2>&1) &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
sleep 1
"$binary" &
app=$!
sleep 5
mkdir -p artifacts
import -window root artifacts/brennix-demo.png
kill -TERM "$app"
wait "$app"
echo "Brennix ran and closed normally; screenshot: $PWD/artifacts/brennix-demo.png"
echo "Settings written to: $PWD/build/release/brennix.ini"
