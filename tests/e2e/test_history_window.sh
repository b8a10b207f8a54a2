#!/usr/bin/env bash
# The traffic history window with twelve days of generated traffic on a real X server: it
# appears under its title, its bars are painted in the monitor's default download and upload
# colours, and the screenshot is kept for looking at.
source "$(dirname "$0")/lib.sh"
e2e_need import convert
demo="${BRENNIX_HISTORY_DEMO:?the history-window-demo program}"
e2e_setup 1024x700

for tab in days hours; do
    "$demo" "$tab" >"$E2E_DIR/brennix.log" 2>&1 &
    E2E_APP=$!
    E2E_PIDS+=("$E2E_APP")
    id=$(e2e_window "Traffic History")
    e2e_check "$tab: the window is shown" "1" "$([ -n "$id" ] && echo 1)"
    sleep 1
    e2e_screenshot "history-window-$tab"
    shot="$E2E_ARTIFACTS/history-window-$tab.png"
    # Pixels per colour; the defaults are 0x008000 (green) and 0x000080 (red) as 0x00BBGGRR.
    # Only the days: twelve of them fill the table with wide bars, while the hours in view
    # may all be quiet ones.
    if [ "$tab" != days ]; then
        kill "$E2E_APP"
        wait "$E2E_APP" 2>/dev/null || true
        continue
    fi
    colours=$(convert "$shot" -format %c histogram:info:-)
    green=$(awk '/#008000/ {print $1+0}' <<<"$colours")
    red=$(awk '/#800000/ {print $1+0}' <<<"$colours")
    e2e_check "$tab: download bars in green" "1" "$([ "${green:-0}" -gt 5000 ] && echo 1 || echo 0)"
    e2e_check "$tab: upload bars in red" "1" "$([ "${red:-0}" -gt 1000 ] && echo 1 || echo 0)"
    kill "$E2E_APP"
    wait "$E2E_APP" 2>/dev/null || true
done
e2e_finish
