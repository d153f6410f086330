#!/usr/bin/env bash
# Draws docs/unicode-html.png, the picture of Unicode output in the README:
# examples/lama.acp converted with `acip2rtf --to html`, rendered by headless
# Chromium (Debian's chromium, which scripts/install-deps.sh installs).
#   BUILD_DIR=build (where acip2rtf is built)  SIZE=1000,760 (the window)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
size=${SIZE:-1000,760}
command -v chromium >/dev/null || { echo "needs chromium (apt-get install chromium)" >&2; exit 1; }
[ -x "$build/cli/acip2rtf" ] || bash scripts/build.sh

work=$(mktemp -d "${TMPDIR:-/tmp}/acip-picture.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/cli/acip2rtf" -q --to html -o "$work/lama.html" examples/lama.acp
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --hide-scrollbars --user-data-dir="$work/profile")
# Chromium will not start as root without this; ordinary users do not need it.
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
chromium "${flags[@]}" --window-size="$size" --screenshot="$work/shot.png" "file://$work/lama.html" \
  >/dev/null 2>&1
cp "$work/shot.png" docs/unicode-html.png
echo "wrote docs/unicode-html.png"
