#!/usr/bin/env bash
# First run on a 1920x1080 screen: the monitor window stands at its default place, the
# options window is shown, and Alt+X saves every key with its default value.
source "$(dirname "$0")/lib.sh"
e2e_setup 1920x1080
e2e_start
monitor=$(e2e_window "--- Brennix v1.5 --- 9. may 2017 ---")
e2e_window "Brennix Options" >/dev/null
sleep 1
e2e_check "monitor window outer bounds" "1728 981 160 67" "$(e2e_outer_bounds "$monitor")"
e2e_screenshot startup_first_run

e2e_key "$monitor" alt+x
e2e_wait_exit "$E2E_APP" 10
e2e_check "Alt+X ends the program normally" "0" "$E2E_STATUS"

e2e_check "settings file keys in order" \
"ScreenX ScreenY ScreenW ScreenH AverageDistance UpdateInterval Adapter AdapterName TotalBytesDL TotalBytesUL ColorBG ColorCombined ColorBorder ColorGrid ColorLabels ColorShadow ColorSeparate ColorDL ColorDLAvg ColorUL ColorULAvg LevelWidth PixelWidth GridUnit Transparency ShowLabels FancyMode BorderLines DrawMode ShadowMode FontSize FontName LinkedWindow GridUnits AlwaysOnTop ShowInAltTab ShowInTaskbar HideBorder HideCaption ClickThrough HideOnMouseOver SeparateValues ScaleEqually AverageValues FilledGraph ShowBackground FontBold ValuesInColor ShowShadow ShowDL ShowDLAvg ShowUL ShowULAvg" \
    "$(grep '=' "$E2E_INI" | cut -d= -f1 | tr '\n' ' ' | sed 's/ $//')"
e2e_check "default values" \
    "ScreenX=1728 ScreenY=981 ScreenW=160 ScreenH=67 ColorBG=\$00303030 ColorBorder=clSilver FontName=Tahoma LinkedWindow=" \
    "$(grep -E '^(Screen[XYWH]|ColorBG|ColorBorder|FontName|LinkedWindow)=' "$E2E_INI" | tr '\n' ' ' | sed 's/ $//')"

# Second run: not a first run any more, so the options window stays hidden.
e2e_start
monitor=$(e2e_window "--- Brennix v1.5 --- 9. may 2017 ---")
sleep 1
e2e_check "options window hidden on later runs" "" \
    "$(xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null || true)"
e2e_key "$monitor" ctrl+x
e2e_wait_exit "$E2E_APP" 10
e2e_check "Ctrl+X ends the program normally" "0" "$E2E_STATUS"
e2e_finish
