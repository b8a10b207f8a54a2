#!/usr/bin/env bash
# Builds the Debian package of Brennix into artifacts/ (release build, installed under /usr).
#   scripts/package.sh          artifacts/brennix_<version>_<arch>.deb
#   scripts/package.sh --test   then installs it on this machine, starts the installed program
#                               on a virtual display, checks its menu entry and icon, closes
#                               it and purges the package (needs root or sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/package
# Debian's own build flags, all its hardening included: fortified C library calls, stack
# protection, relocations resolved and made read-only at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
# The Wayland protocol code that wayland-scanner generates is C.
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_C_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
    -DBRENNIX_TESTS=OFF -DBRENNIX_BENCH=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/brennix_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
mkdir -p artifacts
deb=$(ls "$build"/brennix_*.deb)
cp "$deb" artifacts/
deb="artifacts/$(basename "$deb")"
echo "Package: $PWD/$deb"
dpkg-deb --field "$deb" Package Version Architecture Depends

if [ "${1:-}" = "--test" ]; then
    scripts/install-deps.sh --test
    BRENNIX_ARTIFACTS="$PWD/artifacts/package-test" bash tests/package/test_installed_package.sh "$PWD/$deb"
fi
