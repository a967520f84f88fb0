#!/usr/bin/env bash
# Installs the Debian 12 packages Slidewright needs to build, run and test.
# Quick when everything is present: only missing packages trigger apt-get.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins libxkbcommon-dev
  libcurl4-openssl-dev libxml2-dev libjpeg62-turbo-dev libpng-dev libgif-dev libexif-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core xdg-utils
  python3-olefile python3-pil libgsf-bin libjpeg-turbo-progs poppler-utils
  lighttpd lighttpd-mod-webdav python3-pyftpdlib curl imagemagick xdotool ffmpeg time
  nginx libnginx-mod-http-dav-ext openssl apache2
  chromium nodejs
  dpkg-dev lintian appstream desktop-file-utils shared-mime-info libxml2-utils man-db bash-completion
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
# Keep package scripts from starting system services (lighttpd, nginx and
# apache2 would take port 80): a policy-rc.d that denies every start, for the
# time of the install, where none is in place. The tests start their own servers.
export DEBIAN_FRONTEND=noninteractive
policy=/usr/sbin/policy-rc.d
added_policy=""
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" > /dev/null
  $SUDO chmod 755 "$policy"
  added_policy=yes
fi
remove_policy() { if [ -n "$added_policy" ]; then $SUDO rm -f "$policy"; fi; }
trap remove_policy EXIT
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
