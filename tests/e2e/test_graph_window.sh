#!/usr/bin/env bash
# The monitor window shows its graph: the program runs beside one end of a veth pair, traffic
# crosses the pair in both directions, and a screenshot of the window must show the colours
# of the default look where they belong — background in the graph area, download, upload
# and combined columns, the black value band with the texts in the average colours.
source "$(dirname "$0")/lib.sh"

NS_A="brennix-ga-$$"
NS_B="brennix-gb-$$"
e2e_need import convert
e2e_netns "$NS_A" "$NS_B"
e2e_veth_pair "$NS_A" "$NS_B" 10.78.0

# udp_for NS ADDRESS SECONDS SIZE: datagrams of SIZE bytes to port 9 for about SECONDS.
udp_for() {
    ip netns exec "$1" timeout "$3" bash -c '
        payload=$(head -c "$2" /dev/zero | tr "\0" x)
        exec 3>"/dev/udp/$1/9"
        while :; do printf "%s" "$payload" >&3 2>/dev/null || true; done
    ' _ "$2" "$4" || true
}

e2e_setup 1366x768
e2e_settings 250
e2e_start_in "$NS_A"
id=$(e2e_window "--- Brennix v1.5 --- 9. may 2017 ---")
sleep 1
udp_for "$NS_B" 10.78.0.1 3 1200            # download only
udp_for "$NS_A" 10.78.0.2 2 1200            # upload only
sleep 1                                       # idle
udp_for "$NS_B" 10.78.0.1 2 1400 &            # both, download the larger
both=$!
udp_for "$NS_A" 10.78.0.2 2 300
wait "$both"
sleep 0.6

mkdir -p "$E2E_ARTIFACTS"
shot="$E2E_ARTIFACTS/graph_window.png"
import -window "$id" "$shot"
e2e_screenshot graph_window_screen
e2e_log "window screenshot: $shot"

# count COLOUR X0 Y0 X1 Y1: pixels of the colour (r,g,b) inside the rectangle, ends included.
pixels=$(convert "$shot" -depth 8 txt:- | awk -F'[,:() ]+' 'NR > 1 {print $1, $2, $3 "," $4 "," $5}')
read -r width height <<<"$(identify -format '%w %h' "$shot")"
count() {
    awk -v c="$1" -v x0="$2" -v y0="$3" -v x1="$4" -v y1="$5" \
        '$3 == c && $1 >= x0 && $1 <= x1 && $2 >= y0 && $2 <= y1 {n++} END {print n + 0}' <<<"$pixels"
}
present() { [ "$(count "$@")" -gt 0 ] && echo yes || echo no; }

e2e_check "the window is the default size" "160 67" "$width $height"
# Default look: single graph, filled, labels in a black band at the bottom (about 15 rows
# with the fallback for Tahoma), the maximum label up the left edge, no level meter.
graph_bottom=$((height - 20))
band_top=$((height - 8))
e2e_check "background in the graph area" yes "$(present 48,48,48 20 0 159 "$graph_bottom")"
e2e_check "download colour in the graph area" yes "$(present 0,128,0 20 0 159 "$graph_bottom")"
e2e_check "upload colour in the graph area" yes "$(present 128,0,0 20 0 159 "$graph_bottom")"
e2e_check "combined colour in the graph area" yes "$(present 255,255,0 20 0 159 "$graph_bottom")"
e2e_check "the band is black" yes "$(present 0,0,0 20 "$band_top" 159 $((height - 1)))"
e2e_check "download value text in its average colour, in the band" yes \
    "$(present 0,255,0 0 "$band_top" 79 $((height - 1)))"
e2e_check "upload value text in its average colour, in the band" yes \
    "$(present 255,0,0 80 "$band_top" 159 $((height - 1)))"
e2e_check "the maximum label in the label colour at the left edge" yes \
    "$(present 255,255,255 0 0 19 "$graph_bottom")"
e2e_check "no traffic colour in the band" 0 "$(count 0,128,0 0 $((height - 3)) 159 $((height - 1)))"

kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 15
e2e_check "SIGTERM ends the program normally" "0" "$E2E_STATUS"
e2e_finish
