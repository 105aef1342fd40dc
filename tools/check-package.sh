#!/usr/bin/env bash
# Builds fade's Debian package as a release, installs it into a scratch folder and checks
# what is installed with Debian's own validators. Run as root, it also installs the package
# with apt, runs it, removes it again and checks that nothing of it is left.
#
#   tools/check-package.sh [BUILD_DIR]      (default: build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
fail() {
  echo "check-package: $*" >&2
  exit 1
}
step() { echo "check-package: $*"; }
./tools/setup.sh package

# The package preset (a release for /usr, with the system's multiarch library folder) with
# Debian's usual hardening flags (CMake reads no CPPFLAGS, so they go
# with the compiler's flags).
step "building the package in $build"
cmake --preset package -B "$build" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --parallel 2
rm -f "$build"/fade_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/fade_*.deb)
{ [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "cpack made no single fade_*.deb"
deb=$(realpath "${debs[0]}")
step "made $deb"

# What `cmake --install` puts under a prefix.
root="$scratch/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
for file in bin/fade "$libdir/fade/fade-video-file.so" share/man/man6/fade.6 share/applications/fade.desktop \
  share/icons/hicolor/scalable/apps/fade.svg share/doc/fade/README.md share/doc/fade/copyright; do
  [ -f "$root/usr/$file" ] || fail "the install has no usr/$file"
done
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
{ [ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ]; } || fail "the install has no metainfo file"

# The installed program finds its video encoders where they were installed.
step "recording with the installed program"
"$root/usr/bin/fade" --display=none --unpaced --key-at=1 --record-size=320x240 \
  --record="$scratch/installed.mkv" </dev/null || fail "the installed program cannot record"

step "validating the desktop entry, the metadata and the manual page"
desktop-file-validate "$root/usr/share/applications/fade.desktop"
appstreamcli validate --no-net "${metainfo[0]}"
man --warnings -l "$root/usr/share/man/man6/fade.6" >/dev/null 2>"$scratch/man-warnings"
[ -s "$scratch/man-warnings" ] && fail "man warns: $(cat "$scratch/man-warnings")"

step "lintian"
lintian --fail-on error "$deb"

# An install into a prefix that cannot be written fails with the installer's own error and
# writes nothing there. Root writes anywhere, so it tries as nobody.
step "installing into a read-only prefix"
read_only="$scratch/read-only"
mkdir "$read_only"
chmod 555 "$read_only"
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
if "${as_user[@]}" cmake --install "$build" --prefix "$read_only/usr" \
  >/dev/null 2>"$scratch/install-error"; then
  fail "an install into a read-only prefix succeeded"
fi
grep -q "CMake Error" "$scratch/install-error" || fail "no error from the installer"
[ -z "$(ls -A "$read_only")" ] || fail "a failed install left files in the prefix"

if [ "$(id -u)" -ne 0 ]; then
  step "not root: install and remove the package by hand with"
  step "  sudo apt install $deb && fade --version && sudo apt remove fade"
  exit 0
fi
if dpkg-query -W -f='${Status}' fade 2>/dev/null | grep -q "install ok installed"; then
  step "fade is installed on this machine already: the install and removal were not tried"
  exit 0
fi

step "installing the package with apt, running it and removing it"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$deb" >/dev/null
dpkg -L fade >"$scratch/package-files"
program=$(grep -E '^/usr/(games|bin)/fade$' "$scratch/package-files") || fail "the package has no program"
"$program" --version | grep -q "^fade " || fail "the installed $program shows no version"
"$program" --display=none --unpaced --key-at=1 --record-size=320x240 \
  --record="$scratch/packaged.mkv" </dev/null || fail "the installed $program cannot record"
man -w fade >/dev/null || fail "man finds no page for the installed fade"
apt-get remove -y -qq fade >/dev/null
status=$(dpkg-query -W -f='${db:Status-Status}' fade 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after removal the package is $status"
while IFS= read -r path; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    # A folder of its own that dpkg did not take away: empty and no package's.
    if [ -z "$(ls -A "$path")" ] && ! dpkg -S "$path" >/dev/null 2>&1; then
      fail "removal left the folder $path"
    fi
  elif [ -e "$path" ] || [ -L "$path" ]; then
    fail "removal left $path"
  fi
done <"$scratch/package-files"
step "ok"
