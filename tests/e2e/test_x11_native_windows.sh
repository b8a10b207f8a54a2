#!/usr/bin/env bash
# The X11 native window layer's own tests, on a real X server with a window manager.
source "$(dirname "$0")/lib.sh"
[ -x "${BRENNIX_X11_TESTS:-}" ] || { echo "SKIP: BRENNIX_X11_TESTS is not set"; exit 77; }
e2e_setup 800x600
QT_QPA_PLATFORM=xcb "$BRENNIX_X11_TESTS"
