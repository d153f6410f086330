#!/usr/bin/env bash
# Installs what is missing, builds acip2rtf alone, and converts examples/lama.acp
# into examples/lama.acp.rtf (LTibetan glyph RTF) and examples/lama.acp.html
# (Unicode Tibetan).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target acip2rtf
acip2rtf=$(pwd)/$build_dir/cli/acip2rtf
cd examples
"$acip2rtf" -q lama.acp
"$acip2rtf" -q --to html lama.acp
echo "Wrote examples/lama.acp.rtf and examples/lama.acp.html"
