#!/usr/bin/env bash
# Installs what building, playing and testing fade need on Debian, when it is missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  googletest libgtest-dev libbenchmark-dev
  libsdl2-dev libx11-dev
  libavformat-dev libavcodec-dev libavutil-dev libpng-dev
  ffmpeg
  console-setup-linux
  clang clang-format shellcheck
  xvfb xauth tmux
  xdotool x11-apps webp
  git file dpkg-dev desktop-file-utils appstream man-db lintian
  emscripten chromium
)
# npm installs the pinned linter of the page's script (tools/eslint.sh); a Node.js from
# elsewhere than Debian brings its own.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "setup: installing ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
