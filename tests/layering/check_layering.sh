#!/usr/bin/env bash
# Builds each layering probe and checks that it compiles exactly when its layer may see the
# header: a wrong-way include must fail because the header is not found, or, for the media
# libraries' headers that the compiler finds on its own, because the fence stops it.
# Usage: check_layering.sh BUILD_DIR TARGET=yes|no=HEADER...
set -u
build_dir="$1"
shift
failures=0
for expectation in "$@"; do
  IFS='=' read -r target builds header <<<"$expectation"
  output=$(cmake --build "$build_dir" --target "$target" 2>&1)
  code=$?
  if [ "$builds" = yes ]; then
    if [ "$code" -ne 0 ]; then
      echo "$target: should compile with $header, but:"
      echo "$output" | tail -5
      failures=$((failures + 1))
    fi
  elif [ "$code" -eq 0 ]; then
    echo "$target: $header was reachable, the include should not compile"
    failures=$((failures + 1))
  elif ! grep -qF -e "$header: No such file or directory" \
  -e "$header: only the video encoders" <<<"$output"; then
    echo "$target: failed, but not for want of $header:"
    echo "$output" | tail -5
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "ok: $# probes"
exit $((failures > 0))
