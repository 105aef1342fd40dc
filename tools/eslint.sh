#!/usr/bin/env bash
# Lints the web page's script and the scripts of its tests and benchmarks with eslint, by the
# rules of eslint.config.mjs, installed as package-lock.json pins it (into node_modules/, which
# git ignores).
#   tools/eslint.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."

# Installed again whenever the lock file is newer than the installation.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  echo "eslint: installing the pinned linter into node_modules" >&2
  npm ci --no-audit --no-fund --loglevel=error >/dev/null
fi
exec node_modules/.bin/eslint --max-warnings 0 "$@" host/web/page tests/web bench eslint.config.mjs
