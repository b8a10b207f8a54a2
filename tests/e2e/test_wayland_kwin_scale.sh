#!/usr/bin/env bash
# On KWin's output scaled by 1.5, where KWin offers fractional scales (wp_fractional_scale_v1
# with wp_viewporter), the layer surface is drawn at 1.5 device pixels to a logical one: at its
# stored logical place and size (as KWin reports the surface), its 240 × 100 device pixels are
# of the default colours only (a picture at another scale, stretched or shrunk by KWin, blends
# its edges), the idle graph's bottom line one device pixel high. The program runs in a
# network namespace of its own, where no traffic flows.
source "$(dirname "$0")/wayland_lib.sh"
WL_KWIN_SCALE=1.5 wl_setup kwin 1280x720

wl_settings ScreenX=100 ScreenY=60 ScreenW=160 ScreenH=67 UpdateInterval=250 Adapter=0 \
    ShowDLAvg=FALSE ShowULAvg=FALSE HideCaption=TRUE HideBorder=TRUE AlwaysOnTop=TRUE \
    Transparency=0
WL_QUIET=1 wl_start
monitor() { kwin_windows | awk '$1 == "brennix" {print $3}' | head -n1; }
e2e_check "at its logical place and size" "100,60,160,67" \
    "$(e2e_eventually 15 "100,60,160,67" monitor)"
sleep 1.5

shot=$(wl_kwin_screenshot wayland_kwin_scale1.5)
e2e_check "the screenshot has the output's device pixels" "1920 1080" \
    "$(identify -format '%w %h' "$shot")"
# 160 × 67 logical pixels from 100,60: 240 × 100.5 device pixels from 150,90; the half row
# below is the output's.
convert "$shot" -crop 240x100+150+90 +repage "$E2E_DIR/monitor.png"
cp "$E2E_DIR/monitor.png" "$E2E_ARTIFACTS/wayland_kwin_scale1.5_monitor.png"
pixels() {
    convert "$E2E_DIR/monitor.png" -depth 8 txt:- |
        awk -F'[,:() ]+' 'NR > 1 {print $1, $2, $3, $4, $5}'
}
allowed='^(48,48,48|0,0,0|0,255,0|255,0,0|255,255,255|128,0,0|0,128,0|255,255,0)$'
foreign=$(pixels | awk '{print $3 "," $4 "," $5}' | sort | uniq -c |
    awk '{print $2}' | { grep -Ev "$allowed" || true; } | wc -l)
e2e_check "only the settings' colours, no blending" 0 "$foreign"
body_rows=$(pixels | awk '$3 == 128 && $4 == 0 && $5 == 0 {rows[$2] = 1} END {print length(rows)}')
e2e_check "the idle body is one device pixel high" 1 "$body_rows"
wl_stop "scale 1.5"
e2e_check "the stored logical place and size stay" "100 60 160 67" \
    "$(wl_setting ScreenX) $(wl_setting ScreenY) $(wl_setting ScreenW) $(wl_setting ScreenH)"
e2e_finish
