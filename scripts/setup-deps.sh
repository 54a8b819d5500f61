#!/usr/bin/env bash
# Installs the Debian packages the build, the programs, the tests and the benchmarks need,
# only those missing.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
          qt6-base-dev qt6-svg-dev qt6-image-formats-plugins libgl-dev libsqlite3-dev libudev-dev
          libglib2.0-dev gsettings-desktop-schemas
          libgtest-dev libgmock-dev libbenchmark-dev
          # Programs the tests and benchmarks drive: a virtual screen with a tray, window
          # inspection and clicks, the desktop-entry check, the start-up measurement.
          xvfb xauth trayer x11-utils xdotool imagemagick desktop-file-utils python3
          libxdamage-dev fonts-wqy-microhei fonts-inter)
# Extra packages a caller needs besides these (the package script adds the Debian tools).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
