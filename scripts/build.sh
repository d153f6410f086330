#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR): the window, the tests, the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DACIP_BUILD_BENCH=ON "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
