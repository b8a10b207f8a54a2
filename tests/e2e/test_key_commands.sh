#!/usr/bin/env bash
# Every key command of the monitor window, typed twice: as a person types it (the key let go
# before its modifier, with pauses) and as one instant chord the way macro tools and
# remote-desktop clients send it (the modifier let go first). Both must act the same.
source "$(dirname "$0")/lib.sh"
e2e_setup 1920x1080
title="--- Brennix v1.5 --- 9. may 2017 ---"

options_visible() {
    xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null | head -n1 || true
}

# wait_options_visible: prints the options window's id once it is shown, or nothing.
wait_options_visible() {
    local i id
    for i in $(seq 1 30); do
        id=$(options_visible)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
}

for pace in person instant; do
    e2e_settings 1000 # not a first run: the options window starts hidden
    e2e_start
    monitor=$(e2e_window "$title")
    sleep 0.5
    for key in o 0; do
        e2e_key "$monitor" "$key" "$pace"
        options=$(wait_options_visible)
        e2e_check "$pace $key shows the options window" "yes" "$([ -n "$options" ] && echo yes || echo no)"
        if [ -n "$options" ]; then
            e2e_focus "$options"
            xdotool key alt+F4 # icewm asks the window to close: the options window hides
            for i in $(seq 1 30); do [ -z "$(options_visible)" ] && break; sleep 0.1; done
        fi
    done
    for key in x ctrl+p shift+x; do
        e2e_key "$monitor" "$key" "$pace"
        sleep 1.5
        e2e_check "$pace $key leaves the program running" "yes" \
            "$(kill -0 "$E2E_APP" 2>/dev/null && echo yes || echo no)"
    done
    e2e_key "$monitor" alt+x "$pace"
    e2e_wait_exit "$E2E_APP" 10
    e2e_check "$pace alt+x ends the program normally" "0" "$E2E_STATUS"

    e2e_start
    monitor=$(e2e_window "$title")
    sleep 0.5
    e2e_key "$monitor" ctrl+x "$pace"
    e2e_wait_exit "$E2E_APP" 10
    e2e_check "$pace ctrl+x ends the program normally" "0" "$E2E_STATUS"
    [ "$E2E_STATUS" = timeout ] && kill "$E2E_APP" 2>/dev/null
done
e2e_finish
