#!/usr/bin/env bash
# On a screen scaled by 2 the picture is drawn in device pixels: the window of 160 × 67
# logical pixels shows 320 × 134 pixels of the default colours only — nothing is stretched
# or blended — the idle graph's bottom line is one device pixel high, and the texts are at
# twice their size. The program runs in a namespace of its own, where no traffic flows.
source "$(dirname "$0")/lib.sh"
e2e_need import convert identify

NS="brennix-hd-$$"
e2e_netns "$NS"

e2e_setup 1366x768
e2e_settings 250
# No average lines or trend mark: they share the download text's colour, and the rows of
# that colour are to measure the text alone.
printf 'ShowDLAvg=FALSE\nShowULAvg=FALSE\n' >>"$E2E_INI"
e2e_start_in "$NS" QT_SCALE_FACTOR=2
id=$(e2e_window "--- Brennix v1.5 --- 9. may 2017 ---")
sleep 1.5

mkdir -p "$E2E_ARTIFACTS"
shot="$E2E_ARTIFACTS/graph_window_scale2.png"
import -window "$id" "$shot"
e2e_log "window screenshot: $shot"

e2e_check "the picture has device pixels" "320 134" "$(identify -format '%w %h' "$shot")"
# Background, band, the two text colours, their black outline, the label colour of the
# maximum and the idle body's bottom row: every pixel is one of the settings' colours.
allowed='^(48,48,48|0,0,0|0,255,0|255,0,0|255,255,255|128,0,0|0,128,0|255,255,0)$'
foreign=$(convert "$shot" -depth 8 txt:- | awk -F'[,:() ]+' 'NR > 1 {print $3 "," $4 "," $5}' |
    sort -u | { grep -Ev "$allowed" || true; } | tr "\n" " ")
e2e_check "only the settings' colours, no blending" "" "$foreign"
# The band's texts are at twice their size: the value texts reach at least 16 rows high, in
# one block of rows (nothing else of their colour is drawn).
text_rows=$(convert "$shot" -depth 8 txt:- | awk -F'[,:() ]+' '
    NR > 1 && $3 == 0 && $4 == 255 && $5 == 0 {
        rows[$2] = 1
        if (top == "" || $2 < top) top = $2
        if (bottom == "" || $2 > bottom) bottom = $2
    }
    END { n = length(rows); print (n > 0 && bottom - top + 1 == n) ? n : "scattered:" n }')
# Idle samples are one-pixel columns on the graph's bottom row, in the upload colour.
body_rows=$(convert "$shot" -depth 8 txt:- | awk -F'[,:() ]+' \
    'NR > 1 && $3 == 128 && $4 == 0 && $5 == 0 {rows[$2] = 1} END {print length(rows)}')
e2e_check "the idle body is one device pixel high" 1 "$body_rows"
e2e_check "value text in one block at least 16 rows high" yes \
    "$([[ "$text_rows" =~ ^[0-9]+$ ]] && [ "$text_rows" -ge 16 ] && echo yes || echo "no ($text_rows)")"

kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 15
e2e_check "SIGTERM ends the program normally" "0" "$E2E_STATUS"
e2e_finish
