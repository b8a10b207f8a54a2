#!/usr/bin/env bash
# The options window of the real program under a window manager, at scale 1 and 2: it opens
# with O, "&default" applies by its accelerator Alt+D typed as real input, Escape hides the
# window, and the preset's values are then in the settings file. Screenshots of the window
# at both scales go to the artifacts folder.
source "$(dirname "$0")/lib.sh"
e2e_need import identify
# Large enough for the window at twice its size.
e2e_setup 2560x1440
title="--- Brennix v1.5 --- 9. may 2017 ---"

options_window() {
    local i id
    for i in $(seq 1 50); do
        id=$(xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
}

ini_value() {
    sed -n "s/^$1=//p" "$E2E_INI" | tr -d '\r'
}

for scale in 1 2; do
    e2e_settings 1000
    # Far from the preset: each of these must change.
    printf 'Transparency=77\nPixelWidth=4\nLevelWidth=16\nShowBackground=FALSE\nShadowMode=0\nFontSize=20\nScaleEqually=FALSE\n' >>"$E2E_INI"
    QT_SCALE_FACTOR="$scale" "$E2E_BIN" >"$E2E_DIR/brennix.log" 2>&1 &
    E2E_APP=$!
    E2E_PIDS+=("$E2E_APP")
    monitor=$(e2e_window "$title")
    sleep 0.5
    e2e_key "$monitor" o
    options=$(options_window)
    e2e_check "scale $scale: O shows the options window" yes "$([ -n "$options" ] && echo yes || echo no)"
    [ -n "$options" ] || break
    sleep 1
    mkdir -p "$E2E_ARTIFACTS"
    shot="$E2E_ARTIFACTS/options_window_scale$scale.png"
    import -window "$(e2e_frame_of "$options")" "$shot"
    e2e_log "screenshot: $shot ($(identify -format '%w x %h' "$shot"))"

    e2e_key "$options" alt+d
    sleep 0.5
    e2e_key "$options" Escape
    for i in $(seq 1 30); do [ -z "$(xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null)" ] && break; sleep 0.1; done
    e2e_check "scale $scale: Escape hides the options window" "" \
        "$(xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null || true)"
    sleep 0.3
    e2e_check "scale $scale: transparency of the preset" 30 "$(ini_value Transparency)"
    e2e_check "scale $scale: pixel width of the preset" 1 "$(ini_value PixelWidth)"
    e2e_check "scale $scale: level meter of the preset" 0 "$(ini_value LevelWidth)"
    e2e_check "scale $scale: background of the preset" TRUE "$(ini_value ShowBackground)"
    e2e_check "scale $scale: shadow of the preset" 2 "$(ini_value ShadowMode)"
    e2e_check "scale $scale: font size of the preset" 12 "$(ini_value FontSize)"
    e2e_check "scale $scale: equal scales of the preset" TRUE "$(ini_value ScaleEqually)"
    e2e_check "scale $scale: the program still runs" yes "$(kill -0 "$E2E_APP" 2>/dev/null && echo yes || echo no)"

    e2e_key "$monitor" alt+x
    e2e_wait_exit "$E2E_APP" 10
    e2e_check "scale $scale: alt+x ends the program" 0 "$E2E_STATUS"
done
e2e_finish
