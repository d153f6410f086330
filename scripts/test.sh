#!/usr/bin/env bash
# Installs what is missing, builds (Release, warnings as errors), runs every
# test, builds the Debian package and runs it from a scratch folder, then
# every test again pinned to one core, the tests in a build
# without SSE2, and last the sanitizer build and the fuzzers. Ends with
# one line: all passed, or what failed, with the time it took and the disk its
# build folders hold. The whole run takes some 15-25 minutes (the fuzzers
# alone 5) and about 1 GB of build folders.
#   bash scripts/test.sh --quick   the build and ctest only (a few minutes)
set -uo pipefail
cd "$(dirname "$0")/.."

quick=false
case "${1:-}" in
  --quick) quick=true ;;
  "") ;;
  *)
    echo "usage: bash scripts/test.sh [--quick]" >&2
    exit 2
    ;;
esac
started=$SECONDS

# "in 12 min 3 s, build folders 1.1G".
took() {
  local s=$((SECONDS - started)) disk
  disk=$(du -sch build build-* 2>/dev/null | tail -n 1 | cut -f1)
  echo "in $((s / 60)) min $((s % 60)) s, build folders ${disk:-0}"
}

fail() {
  echo "FAILED: $* ($(took))"
  exit 1
}

# Runs the ctest command given (perhaps behind taskset); fails, naming the
# run as what, unless every test passed. Sets tests to their count.
run_ctest() {
  local what=$1
  shift
  "$@" --output-on-failure 2>&1 | tee "$log"
  if [ "${PIPESTATUS[0]}" -ne 0 ]; then
    fail "$what: $(grep -E '^[0-9]+% tests passed' "$log" || echo 'ctest did not finish')"
  fi
  tests=$(sed -nE 's/^100% tests passed, 0 tests failed out of ([0-9]+)$/\1/p' "$log")
  [ -n "$tests" ] || fail "$what: no test ran"
}

bash scripts/install-deps.sh || fail "installing the Debian packages"
BUILD_TYPE=Release bash scripts/build.sh -DACIP_WERROR=ON || fail "the build"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run_ctest "the tests" ctest --test-dir build -j"$(nproc)"
all=$tests
if $quick; then
  echo "all $all tests passed (--quick: no package, one-core, SSE2-less or sanitizer run) $(took)"
  exit 0
fi

# The Debian package, unpacked into a scratch folder, runs what it installs.
echo "== the Debian package (build-deb/)"
bash scripts/deb.sh --check || fail "the Debian package"

# On one core, threads and child processes take turns as on a slow, busy
# machine: a test that leans on timing fails here.
echo "== every test on one core"
run_ctest "the tests on one core" taskset -c 0 ctest --test-dir build -j"$(nproc)"

# The portable twin of every vector routine, as a machine without SSE2 runs
# it: the tests but the window's and Python's, in a build of their own.
echo "== the tests without SSE2 (build-nosse2/)"
cmake -S . -B build-nosse2 -DCMAKE_BUILD_TYPE=Release -DACIP_WERROR=ON -DACIP_BUILD_APP=OFF \
  -DACIP_BUILD_PYTHON=OFF -DCMAKE_CXX_FLAGS=-U__SSE2__ >/dev/null || fail "configuring build-nosse2"
cmake --build build-nosse2 -j"$(nproc)" || fail "the build without SSE2"
run_ctest "the tests without SSE2" ctest --test-dir build-nosse2 -j"$(nproc)"
nosse=$tests

bash scripts/hardening.sh 2>&1 | tee "$log"
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "$(tail -n 1 "$log")"
echo "all $all tests passed, on one core too, $nosse without SSE2; $(tail -n 1 "$log") $(took)"
