#!/usr/bin/env bash
# The traffic history window of the real program, opened from the always-on-top options
# window by its button's accelerator (Alt+T): it opens above the options window, in the
# window manager's stacking and on the screen, and stays open when the options window is
# closed. The screenshot goes to the artifacts folder.
source "$(dirname "$0")/lib.sh"
e2e_need import convert
e2e_setup 1024x768
title="--- Brennix v1.5 --- 9. may 2017 ---"

# stacked_above UPPER LOWER: "yes" when the window manager stacks UPPER above LOWER.
stacked_above() {
    local i=0 id upper="" lower=""
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
        i=$((i + 1))
        [ "$((id))" = "$(($1))" ] && upper=$i
        [ "$((id))" = "$(($2))" ] && lower=$i
    done
    [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ] && echo yes || echo no
}
# centre_white ID: "yes" when the screen shows white (the history table) around the window's centre.
centre_white() {
    local l t w h
    read -r l t w h <<<"$(e2e_outer_bounds "$1")"
    import -window root -crop "5x5+$((l + w / 2 - 2))+$((t + h / 2 - 2))" +repage "$E2E_DIR/centre.png"
    convert "$E2E_DIR/centre.png" -depth 8 txt:- | awk 'NR > 1 && $3 != "#FFFFFF" {n++} END {print n ? "no" : "yes"}'
}
# covers OUTER INNER_X INNER_Y: "yes" when the window's frame holds the point.
covers() {
    local l t w h
    read -r l t w h <<<"$(e2e_outer_bounds "$1")"
    [ "$2" -ge "$l" ] && [ "$2" -lt $((l + w)) ] && [ "$3" -ge "$t" ] && [ "$3" -lt $((t + h)) ] &&
        echo yes || echo no
}

e2e_settings 1000
e2e_start
monitor=$(e2e_window "$title")
e2e_key "$monitor" o
options=$(e2e_window "Brennix Options")
e2e_check "the options window is always on top" yes "$(e2e_has_state "$options" _NET_WM_STATE_ABOVE)"
e2e_key "$options" alt+t
history=$(e2e_window "Traffic History")
e2e_check "Alt+T on the options window opens the history" yes "$([ -n "$history" ] && echo yes || echo no)"
e2e_check "the history is stacked above the options window" yes \
    "$(e2e_eventually 3 yes stacked_above "$history" "$options")"
read -r l t w h <<<"$(e2e_outer_bounds "$history")"
e2e_log "history $l $t $w $h, options $(e2e_outer_bounds "$options")"
e2e_check "the options window lies under the history's centre" yes \
    "$(covers "$options" $((l + w / 2)) $((t + h / 2)))"
e2e_check "and the screen shows the history there" yes "$(e2e_eventually 3 yes centre_white "$history")"
e2e_screenshot history_above_options

e2e_key "$options" Escape
for i in $(seq 1 30); do
    [ -z "$(xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null)" ] && break
    sleep 0.1
done
sleep 0.5
e2e_check "the history stays open when the options window closes" yes \
    "$([ -n "$(xdotool search --onlyvisible --name '^Traffic History$' 2>/dev/null)" ] && echo yes || echo no)"

e2e_key "$monitor" alt+x
e2e_wait_exit "$E2E_APP" 10
e2e_check "Alt+X ends the program" 0 "$E2E_STATUS"
e2e_finish
