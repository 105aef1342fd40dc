#!/usr/bin/env bash
# --version names the project's version, and the commit the build was made from when the
# source is a git checkout.
set -u
fade="$1"
version="$2"
source_dir="$3"
fail() { echo "$*"; exit 1; }

shown=$("$fade" --version) || fail "--version: exit code $?"
if head=$(git -C "$source_dir" rev-parse HEAD 2>/dev/null); then
  [[ "$shown" =~ ^fade\ ${version//./\\.}\ \(commit\ ([0-9a-f]+)\)$ ]] ||
    fail "--version shows '$shown', expected 'fade $version (commit ...)'"
  commit="${BASH_REMATCH[1]}"
  [ "${head#"$commit"}" != "$head" ] || fail "--version names commit $commit, the source is at $head"
else
  [ "$shown" = "fade $version" ] || fail "--version shows '$shown', expected 'fade $version'"
fi
echo ok
