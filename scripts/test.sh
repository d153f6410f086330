#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, then the sanitizer build
# and the fuzzers. Ends with one line: all passed, or what failed.
set -uo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "FAILED: $*"
  exit 1
}

bash scripts/install-deps.sh || fail "installing the Debian packages"
bash scripts/build.sh || fail "the build"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --test-dir build --output-on-failure -j"$(nproc)" 2>&1 | tee "$log"
if [ "${PIPESTATUS[0]}" -ne 0 ]; then
  fail "$(grep -E '^[0-9]+% tests passed' "$log" || echo 'ctest did not finish')"
fi
tests=$(sed -nE 's/^100% tests passed, 0 tests failed out of ([0-9]+)$/\1/p' "$log")
[ -n "$tests" ] || fail "no test ran"

bash scripts/hardening.sh 2>&1 | tee "$log"
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "$(tail -n 1 "$log")"
echo "all $tests tests passed; $(tail -n 1 "$log")"
