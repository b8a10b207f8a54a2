#!/usr/bin/env bash
# Runs bench_topmost_probe.exe under wine on a private X server with icewm, once per argument
# ("WAY START_TOPMOST DIALOG", see bench/win/topmost_probe.cpp), and prints whether the
# probe's window has _NET_WM_STATE_ABOVE before and after it leaves the topmost band, with
# the window's extended style as Win32 then reports it.
#   bench/probe-topmost.sh "0 1 0" "6 1 0" "6 0 1"
set -u
probe="$(cd "$(dirname "$0")/.." && pwd)/build/windows/bench_topmost_probe.exe"
work=$(mktemp -d); export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & X=$!
export DISPLAY="$display"; sleep 1; icewm >/dev/null 2>&1 & W=$!; wineboot -i >/dev/null 2>&1
for args in "$@"; do
  wine "$probe" $args > $work/out.txt 2>/dev/null & P=$!
  sleep 2
  id=$(xdotool search --name '^probe monitor$' | head -1)
  before=$(xprop -id "$id" _NET_WM_STATE | grep -o ABOVE)
  sleep 3
  after=$(xprop -id "$id" _NET_WM_STATE | grep -o ABOVE)
  echo "args [$args]: before=${before:-none} after=${after:-none}"; sed 's/^/    /' $work/out.txt
  kill $P; sleep 0.5; wineserver -k; sleep 0.5
done
kill $W $X; rm -rf $work
