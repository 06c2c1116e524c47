#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Does nothing when they are all present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev
  libfreetype-dev libfontconfig-dev fonts-liberation
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri mesa-utils
  libx11-dev xvfb xauth xdotool imagemagick
  # The X core fonts that SDL's message box draws with on a bare X server.
  xfonts-base
  # Reads a message box's text back from its screenshot in a test.
  tesseract-ocr tesseract-ocr-eng
  timgm6mb-soundfont
  qt6-base-dev qt6-qpa-plugins
  # The file systems that the score files' tests mount where the machine
  # lets them: a FUSE passthrough, exFAT on a loop device, and ACLs.
  fuse3 bindfs exfat-fuse exfatprogs acl
  # The ACLs of the files that saves replace.
  libacl1-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
