#!/usr/bin/env bash
# Lists the tracked shell scripts, one a line: files ending in .sh and those whose first line
# runs a shell.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files | while IFS= read -r file; do
  case "$file" in
    *.sh) echo "$file" ;;
    *) [ -f "$file" ] && head -n 1 "$file" | grep -Eq '^#!.*[/ ](ba)?sh( |$)' && echo "$file" ;;
  esac
done
exit 0
