#!/usr/bin/env bash
# Lints the web page's script and the scripts of its tests and benchmarks with eslint, installed
# as tools/eslint/package-lock.json pins it (into tools/eslint/node_modules, which git ignores).
#   tools/eslint.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."

tools=tools/eslint
# Installed again whenever the lock file is newer than the installation.
if [ ! -f "$tools/node_modules/.package-lock.json" ] ||
  [ "$tools/package-lock.json" -nt "$tools/node_modules/.package-lock.json" ]; then
  echo "eslint: installing the pinned linter into $tools/node_modules" >&2
  npm ci --prefix "$tools" --no-audit --no-fund --loglevel=error >/dev/null
fi
exec "$tools/node_modules/.bin/eslint" --config "$tools/eslint.config.mjs" --max-warnings 0 "$@" \
  host/web/page tests/web bench "$tools/eslint.config.mjs"
