#!/usr/bin/env bash
# The options window on an 800 x 600 screen whose lowest edge holds icewm's task bar: on a
# first run it opens with its frame and caption wholly on the part of the screen the task bar
# leaves free; moved partly off that part, it comes back onto it when it opens again.
# Screenshots of the screen go to the artifacts folder.
source "$(dirname "$0")/lib.sh"
e2e_need import
e2e_setup 800x600
title="--- Brennix v1.5 --- 9. may 2017 ---"

# free_area: "left top width height" of the part of the screen that panels leave free.
free_area() {
    xprop -root _NET_WORKAREA | sed 's/.*= //' | awk -F', *' '{print $1, $2, $3, $4}'
}
# on_free_area ID: "yes" when the window's frame lies wholly on the free area, else "no".
on_free_area() {
    local l t w h al at aw ah
    read -r l t w h <<<"$(e2e_outer_bounds "$1")"
    read -r al at aw ah <<<"$(free_area)"
    [ "$l" -ge "$al" ] && [ "$t" -ge "$at" ] && [ $((l + w)) -le $((al + aw)) ] &&
        [ $((t + h)) -le $((at + ah)) ] && echo yes || echo no
}
options_window() { xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null | head -n1 || true; }

e2e_start
monitor=$(e2e_window "$title")
options=$(e2e_window "Brennix Options")
e2e_log "free area: $(free_area)"
e2e_check "first run: the options window lies on the free part of the screen" yes \
    "$(e2e_eventually 3 yes on_free_area "$options")"
e2e_log "options window frame: $(e2e_outer_bounds "$options")"
read -r _ _ _ h <<<"$(e2e_outer_bounds "$options")"
e2e_check "and leaves room for a panel of 40 pixels" yes "$([ "$h" -le 560 ] && echo yes || echo no)"
e2e_screenshot options_small_screen_first_run

# Moved up until its caption is off the screen, closed and opened again.
xdotool windowmove "$options" 150 -200
e2e_check "moved partly off the free area" no "$(e2e_eventually 3 no on_free_area "$options")"
e2e_log "options window frame: $(e2e_outer_bounds "$options")"
e2e_key "$options" Escape
for i in $(seq 1 30); do [ -z "$(options_window)" ] && break; sleep 0.1; done
e2e_key "$monitor" o
options=$(e2e_window "Brennix Options")
e2e_check "opened again, it lies on the free part of the screen" yes \
    "$(e2e_eventually 3 yes on_free_area "$options")"
e2e_log "options window frame: $(e2e_outer_bounds "$options")"
e2e_screenshot options_small_screen_reopened

e2e_key "$monitor" alt+x
e2e_wait_exit "$E2E_APP" 10
e2e_check "Alt+X ends the program" 0 "$E2E_STATUS"
e2e_finish
