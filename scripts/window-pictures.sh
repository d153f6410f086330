#!/usr/bin/env bash
# Builds and redraws the README's pictures of the window, docs/window.png and
# docs/window-unicode.png, on examples/lama.acp, offscreen. The fonts come
# from scripts/install-deps.sh (Liberation for the window, Tibetan Machine Uni
# for the Unicode output).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
QT_QPA_PLATFORM=offscreen "${BUILD_DIR:-build}/tests/app/window_pictures" examples docs
