#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Palimp need.
# Installs only what is missing, so it is quick on a machine that has them already.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14
    libicu-dev libfreetype-dev libfontconfig-dev libpng-dev libsdl2-dev libx11-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    binutils-mingw-w64-i686 g++-mingw-w64-i686-posix mingw-w64-i686-dev
    wine wine32:i386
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
# Wine runs the 32-bit Windows program's tests: it needs the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
