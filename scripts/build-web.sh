#!/usr/bin/env bash
# Builds the WebAssembly module, the page and the npm package with Emscripten
# into build-web/ (or $WEB_BUILD_DIR): the page in web/page/ (open its
# index.html), the package in web/package/ (npm pack there).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${WEB_BUILD_DIR:-build-web}
# Debian's Emscripten runs its tools with the system's Node.js, which finds
# their packages only there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S . -B "$build_dir" -DACIP_BUILD_WEB=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" -j"${JOBS:-$(nproc)}"
echo "the page: $build_dir/web/page/index.html; the npm package: $build_dir/web/package"
