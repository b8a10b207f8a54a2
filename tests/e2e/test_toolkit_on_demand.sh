#!/usr/bin/env bash
# The monitor runs without the toolkit until a window of it is needed. Started with a stored
# place (no first-run options window), it draws, samples and shows its tray icon with no Qt
# library and not the program's toolkit library in its memory map; O then opens the options
# window, which loads both; the window works (Alt+D applies the default preset, Escape hides
# it, the values are in the settings file); the monitor has gone on ticking meanwhile and
# afterwards; its context menu opens; Alt+X ends it normally. Fontconfig's configuration,
# which the labels' font was found with, is let go once the pictures need no new font (its
# caches are no longer mapped), and the preset's font size is found afresh.
source "$(dirname "$0")/lib.sh"
e2e_setup 1024x768
title="--- Brennix v1.5 --- 9. may 2017 ---"

mapped() { grep -c -E "$1" "/proc/$E2E_APP/maps" || true; }
ini_value() { sed -n "s/^$1=//p" "$E2E_INI" | tr -d '\r'; }

e2e_settings 250
printf 'Transparency=77\nPixelWidth=4\nFontSize=20\n' >>"$E2E_INI"
e2e_start
monitor=$(e2e_window "$title")
e2e_wait_sampling "$monitor"
e2e_wait_ticks "$monitor" 2
tray_icon() { xdotool search --onlyvisible --name '^brennix$' >/dev/null 2>&1 && echo yes || echo no; }
e2e_check "the tray icon is shown" yes "$(e2e_eventually 5 yes tray_icon)"
e2e_check "before a dialog: no Qt library is mapped" 0 "$(mapped 'libQt6')"
e2e_check "before a dialog: the toolkit's library is not loaded" 0 "$(mapped 'brennix-qt\.so')"
e2e_check "once the pictures need no new font: no cache of fontconfig is mapped" 0 \
    "$(e2e_eventually 5 0 mapped '/fontconfig/.*\.cache-')"
# The download value's text, in its average colour.
value_text() { import -window "$monitor" -depth 8 txt:- 2>/dev/null | grep -c '(0,255,0)' || true; }
text_before=$(value_text)

e2e_key "$monitor" o
options=$(e2e_window "Brennix Options")
e2e_check "O opens the options window" yes "$([ -n "$options" ] && echo yes || echo no)"
e2e_check "with the options window: Qt Widgets is mapped" yes \
    "$([ "$(mapped 'libQt6Widgets')" -gt 0 ] && echo yes || echo no)"
e2e_check "with the options window: the toolkit's library is loaded" yes \
    "$([ "$(mapped 'brennix-qt\.so')" -gt 0 ] && echo yes || echo no)"
e2e_wait_ticks "$monitor" 2
sleep 0.5
e2e_key "$options" alt+d
sleep 0.5
e2e_key "$options" Escape
for i in $(seq 1 30); do
    [ -z "$(xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null)" ] && break
    sleep 0.1
done
e2e_check "Escape hides the options window" "" \
    "$(xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null || true)"
sleep 0.3
e2e_check "the preset's transparency is saved" 30 "$(ini_value Transparency)"
e2e_check "the preset's pixel width is saved" 1 "$(ini_value PixelWidth)"
e2e_check "the preset's font size is saved" 12 "$(ini_value FontSize)"
e2e_wait_ticks "$monitor" 2
text_after=$(value_text)
e2e_log "value text pixels: $text_before at 20 points, $text_after at 12"
e2e_check "the value text is drawn at 20 points and again at the preset's 12" yes \
    "$([ "$text_before" -gt 0 ] && [ "$text_after" -gt 0 ] && [ "$text_after" -lt "$text_before" ] &&
        echo yes || echo no)"

# The context menu, opened on the monitor with the toolkit loaded.
read -r left top _ _ < <(e2e_outer_bounds "$monitor")
xdotool mousemove $((left + 20)) $((top + 20)) click 3
menu=$(e2e_first 5 e2e_popup "$monitor")
e2e_check "a right click opens the context menu" yes "$([ -n "$menu" ] && echo yes || echo no)"
xdotool key Escape

e2e_key "$monitor" alt+x
e2e_wait_exit "$E2E_APP" 15
e2e_check "Alt+X ends the program normally" 0 "$E2E_STATUS"
e2e_finish
