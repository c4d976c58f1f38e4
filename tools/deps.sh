#!/usr/bin/env bash
# Installs the Debian packages the game needs, only those missing: with "test" also what its tests
# need (the Debian package's build and checks among them), with "trial" what tools/package-trial.sh
# needs to try the package in a clean root, with "web" what the browser build and its test need.
set -euo pipefail

mode=${1:-run}
packages=(cmake g++ make pkg-config libsdl2-dev libx11-dev libfontconfig-dev libfreetype-dev
          fonts-liberation2 fonts-play)
if [ "$mode" = test ]; then
  packages+=(libgtest-dev libbenchmark-dev clang clang-format clang-tidy libclang-rt-dev
             xvfb xauth xdotool x11-xserver-utils
             imagemagick librsvg2-bin locales python3 desktop-file-utils appstream dpkg-dev debhelper
             lintian groff-base weston libdecor-0-plugin-1-cairo x11-utils dbus-x11 xfonts-base
             g++-mingw-w64-x86-64-posix wine64 wine nsis zip unzip
             emscripten chromium python3-websocket)
fi
if [ "$mode" = web ]; then
  packages=(cmake make emscripten python3 libfreetype-dev dpkg-dev fonts-liberation2 fonts-play)
fi
if [ "$mode" = trial ]; then
  packages+=(debootstrap xvfb xauth xdotool imagemagick python3)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The date tests compare against a Russian locale; make it available once.
if [ "$mode" = test ] && ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  echo "Generating the ru_RU.UTF-8 locale"
  if [ -f /etc/locale.gen ]; then
    as_root sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
  else
    as_root localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
  fi
fi
