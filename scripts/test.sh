#!/usr/bin/env bash
# Installs the test dependencies, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test: unit tests, widget tests on the offscreen platform, each of these once
# more under the de_DE.UTF-8 locale (it writes "1,5"; reported skipped where it cannot be
# made), and whole-program tests under Xvfb with a window manager (each starts its own X
# server). Then the Windows build (mingw-w64) of the core and its tests, run under wine, and,
# as root, the Debian package: built, installed, tried and purged again. Non-zero on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test
cmake --workflow --preset windows
if [ "$(id -u)" = 0 ]; then
    scripts/package.sh --test
else
    echo "The package test installs a package on this machine; run it as root:" \
         "scripts/package.sh --test"
fi
