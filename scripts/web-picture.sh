#!/usr/bin/env bash
# Draws docs/web.png, the picture of the page in the README: the page's
# browser test takes it in headless Chromium (Debian's chromium).
#   BUILD_DIR=build (a build with the web tests)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
ctest --test-dir "$build" -R '^web_page_tests$' --output-on-failure >/dev/null
cp "$build/web/web.png" docs/web.png
echo "docs/web.png"
