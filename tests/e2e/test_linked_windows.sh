#!/usr/bin/env bash
# Linked windows: the monitor pushes its transparency, click-through and stacking onto the
# window the settings name, found by its exact title; a window whose title only starts the
# same, and the named window's own frame type, stay untouched.
source "$(dirname "$0")/lib.sh"
e2e_setup 800x600

TITLE="--- Brennix v1.5 --- 9. may 2017 ---"
below=$(e2e_click_window Below ff00ff 0 0 800 600)
linked=$(e2e_click_window Opalwink 00ffff 450 100 200 100)
alike=$(e2e_click_window "Opalwink 2" ffff00 450 300 200 100)
motif_before=$(e2e_prop "$linked" _MOTIF_WM_HINTS)

# Odd items around the real name: empty ones, the monitor's own title, a leading space.
printf '[Brennix]\nScreenX=100\nScreenY=100\nScreenW=160\nScreenH=67\n' >"$E2E_INI"
printf 'LinkedWindow=,Opalwink,,%s, Opalwink,no such window\n' "$TITLE" >>"$E2E_INI"
printf 'Transparency=30\nClickThrough=TRUE\nAlwaysOnTop=TRUE\nShowBackground=TRUE\n' >>"$E2E_INI"
e2e_start
e2e_window "$TITLE" >/dev/null

frame=$(e2e_frame_of "$linked")
e2e_check "linked: opacity 178 on the window" 2998055602 \
    "$(e2e_eventually 10 2998055602 e2e_prop "$linked" _NET_WM_WINDOW_OPACITY)"
e2e_check "linked: opacity 178 on its frame" 2998055602 "$(e2e_prop "$frame" _NET_WM_WINDOW_OPACITY)"
e2e_check "linked: on top" yes "$(e2e_has_state "$linked" _NET_WM_STATE_ABOVE)"
e2e_check "linked: its decorations untouched" "$motif_before" "$(e2e_prop "$linked" _MOTIF_WM_HINTS)"
e2e_check "linked: its window type untouched" none "$(e2e_prop "$linked" _NET_WM_WINDOW_TYPE)"
e2e_check "linked: still in the pager" no "$(e2e_has_state "$linked" _NET_WM_STATE_SKIP_PAGER)"
e2e_check "linked: still in the taskbar" no "$(e2e_has_state "$linked" _NET_WM_STATE_SKIP_TASKBAR)"

xdotool windowactivate --sync "$below" >/dev/null 2>&1 || true
before=$(e2e_clicks Below)
e2e_click 550 150
e2e_check "linked: a click on it reaches the window below" $((before + 1)) "$(e2e_clicks Below)"
e2e_check "linked: and not the window itself" 0 "$(e2e_clicks Opalwink)"

e2e_check "look-alike: no opacity" none "$(e2e_prop "$alike" _NET_WM_WINDOW_OPACITY)"
e2e_check "look-alike: no opacity on its frame" none \
    "$(e2e_prop "$(e2e_frame_of "$alike")" _NET_WM_WINDOW_OPACITY)"
e2e_check "look-alike: not on top" no "$(e2e_has_state "$alike" _NET_WM_STATE_ABOVE)"
xdotool windowactivate --sync "$alike" >/dev/null 2>&1 || true
e2e_click 550 350
e2e_check "look-alike: takes its own clicks" 1 "$(e2e_clicks "Opalwink 2")"

kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 10
e2e_check "closed normally" 0 "$E2E_STATUS"
e2e_finish
