#!/usr/bin/env bash
# Installs every Debian package the build, the asset generator, the tests and the benchmarks need
# (desktop-file-utils and appstream check the installed desktop entry and metainfo; clang-format
# checks the layout of the sources).
# Safe to run again: packages already present are skipped without touching apt.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  fonts-dejavu-core
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libstb-dev libvorbis-dev
  libfluidsynth-dev fluid-soundfont-gm librsvg2-dev espeak-ng sox
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth
  desktop-file-utils appstream
  clang-format
)
# The Godot comparison benchmark and the fuzz targets only; not needed to build or test.
if [ "${WITH_BENCH_TOOLS:-0}" = 1 ]; then packages+=(godot3-server clang); fi
# Looking at the window under Xvfb: screenshots (xwd, import), synthetic clicks, a window manager
# for --fullscreen. Not needed to build or test.
if [ "${WITH_WINDOW_TOOLS:-0}" = 1 ]; then packages+=(x11-apps imagemagick xdotool openbox); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
