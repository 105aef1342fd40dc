#!/usr/bin/env bash
# Installs from Debian what a purpose needs, when it is missing (through sudo when not root).
#   tools/setup.sh [PURPOSE]...
#     play     build and play the intro (the default)
#     test     build and run the tests (the README's test command)
#     web      build the web page and test it in headless browsers
#     package  install fade and build its Debian package with Debian's checks
#     bench    the benchmarks, and the README's pictures (tools/make-pictures.sh)
#     fuzz     the fuzz targets (clang's libFuzzer)
#     ci       everything CI runs: all of the above, the linters and the fuzzers
set -euo pipefail

play=(
  cmake g++ make pkg-config git
  libsdl2-dev libx11-dev
  libavformat-dev libavcodec-dev libavutil-dev libpng-dev
  console-setup-linux
)
test=(
  googletest libgtest-dev
  ffmpeg
  xvfb xauth tmux xdotool x11-apps
  file
)
web=(emscripten chromium firefox-esr webkit2gtk-driver xvfb xauth)
package=(file dpkg-dev desktop-file-utils appstream man-db lintian)
bench=(libbenchmark-dev xvfb xauth tmux webp)
lint=(clang-format shellcheck)
fuzz=(clang)

[ $# -eq 0 ] && set -- play
packages=()
needs_npm=false
for purpose in "$@"; do
  case "$purpose" in
    play) packages+=("${play[@]}") ;;
    test) packages+=("${play[@]}" "${test[@]}") ;;
    web) packages+=("${web[@]}") && needs_npm=true ;;
    package) packages+=("${play[@]}" "${package[@]}") ;;
    bench) packages+=("${play[@]}" "${bench[@]}") ;;
    fuzz) packages+=("${play[@]}" "${fuzz[@]}") ;;
    ci)
      packages+=("${play[@]}" "${test[@]}" "${web[@]}" "${package[@]}" "${bench[@]}" "${lint[@]}"
        "${fuzz[@]}")
      needs_npm=true
      ;;
    *)
      echo "setup: unknown purpose '$purpose' (play, test, web, package, bench, fuzz or ci)" >&2
      exit 2
      ;;
  esac
done
# npm installs the pinned test tools of the page (its linter, its browser drivers); a Node.js
# from elsewhere than Debian brings its own.
if $needs_npm && ! command -v npm >/dev/null; then packages+=(npm); fi

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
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
