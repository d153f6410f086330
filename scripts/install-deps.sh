#!/usr/bin/env bash
# Installs the Debian packages the build, the window and the tests need, when missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6svg6 libgl-dev xvfb xauth fonts-liberation fonts-tibetan-machine
  clang-14 libclang-rt-14-dev
  pybind11-dev python3-dev python3-pip python3-venv python3-mypy
  dpkg-dev file
  time strace valgrind
  libssl-dev jing
  emscripten nodejs chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Debian's npm, unless the installed Node.js brings its own.
command -v npm >/dev/null || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The driver of the page's browser test, as tests/web/package-lock.json pins
# it (the browser is Debian's chromium).
cd "$(dirname "$0")/../tests/web"
if [ ! -d node_modules/playwright-core ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
