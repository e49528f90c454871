#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Palimp need.
# Installs only what is missing, so it is quick on a machine that has them already.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    clang-14 libclang-rt-14-dev
    libicu-dev libfreetype-dev libfontconfig-dev libpng-dev libsdl2-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    binutils-mingw-w64-i686
    fonts-wine fonts-dejavu-core
    fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
    xvfb xdotool x11-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
