#!/usr/bin/env bash
# Installs what building, running and testing Zarvo32 needs on Debian 12.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6opengl6-dev
  libzip-dev zipcmp zipmerge ziptool libdeflate-dev
  libgtest-dev libgmock-dev
  xvfb xauth fonts-dejavu-core
  zip unzip unar unace pigz cksfv
  libarchive-tools python3
  desktop-file-utils shared-mime-info libxml2-utils appstream
  xdg-utils libglib2.0-bin dbus
  dpkg-dev file strace devscripts lintian man-db bash-completion
  clang-format clang-tidy
  rar
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# rar lives in Debian's non-free component; enable it where it is missing.
enable_non_free() {
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f "$f" ]; then
    if ! grep -qE '^Components:.*\bnon-free\b' "$f"; then
      $SUDO sed -i -E '/^Components:/{/non-free( |$)/!s/$/ contrib non-free/}' "$f"
    fi
  elif [ -f /etc/apt/sources.list ]; then
    if ! grep -qE '^deb .* non-free( |$)' /etc/apt/sources.list; then
      $SUDO sed -i -E '/^deb /{/ non-free( |$)/!s/$/ contrib non-free/}' /etc/apt/sources.list
    fi
  fi
}
enable_non_free

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
