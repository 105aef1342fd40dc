#!/usr/bin/env bash
# Builds the web page into build/web (index.html, fade.js, fade.wasm) and serves it locally.
#   tools/web.sh [PORT]    build, then serve on http://localhost:PORT/ (default 8000)
#   tools/web.sh --build   build only
#   tools/web.sh --test    build, then run the page's tests in headless Chromium, Firefox ESR and
#                          WebKitGTK, and Lighthouse's audit
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/setup.sh web
cmake --preset web >/dev/null
cmake --build --preset web --parallel 2

case "${1:-}" in
  --build)
    ;;
  --test)
    # The tests compare the page with the native rasteriser and synthesiser.
    ./tools/setup.sh test
    # The page's pinned test tools: puppeteer-core for Firefox, Lighthouse.
    tools=tools/web-tools
    if [ ! -f "$tools/node_modules/.package-lock.json" ] ||
      [ "$tools/package-lock.json" -nt "$tools/node_modules/.package-lock.json" ]; then
      npm ci --prefix "$tools" --no-audit --no-fund --loglevel=error >/dev/null
    fi
    cmake --preset debug >/dev/null
    cmake --build --preset debug --parallel 2 --target web_reference
    ctest --preset debug -R '^end_to_end\.web_page'
    ;;
  *)
    port="${1:-8000}"
    echo "web: serving build/web on http://localhost:${port}/ (Ctrl-C stops)" >&2
    exec python3 -m http.server "${port}" --bind 127.0.0.1 --directory build/web
    ;;
esac
