#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing.
#   scripts/install-deps.sh          what building and running needs
#   scripts/install-deps.sh --test   also what the tests, fuzzing and benchmarks need
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev
    libxcb1-dev libxcb-shape0-dev libxcb-ewmh-dev libxcb-icccm4-dev
    # A virtual display, so the program can be shown working where no desktop is running.
    xvfb x11-utils imagemagick icewm
    fonts-dejavu-core
)
if [ "${1:-}" = "--test" ]; then
    packages+=(
        libgtest-dev libgmock-dev libbenchmark-dev
        xdotool xauth iproute2 procps gdb
        clang clang-format libclang-rt-14-dev
    )
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -eq 0 ]; then
    exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" != 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
