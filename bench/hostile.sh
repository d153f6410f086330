#!/usr/bin/env bash
# Times acip2rtf on inputs that are no ACIP text, as large collections hold
# them: random bytes, NULs, control bytes, bytes past ASCII, an executable,
# base64 and hex dumps of random bytes, brackets with no partner, one letter,
# one digit and one sign repeated. Prints MB/s per input and format (medians),
# and, with BASELINE, the older binary's beside it. The files lie in RAM
# (/dev/shm) when there is some.
#   MB=100 (size of each input)  RUNS=3  FORMATS="text"  CPU=2 (taskset core)
#   BUILD_DIR=build-release  BASELINE=path/to/an/older/acip2rtf
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mb=${MB:-100}
runs=${RUNS:-3}
formats=${FORMATS:-text}
cpu=${CPU:-2}
build=${BUILD_DIR:-build-release}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DACIP_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target acip2rtf >/dev/null
binaries=("$root/$build/cli/acip2rtf")
[ -n "${BASELINE:-}" ] && binaries+=("$(realpath "$BASELINE")")

scratch=${TMPDIR:-/tmp}
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d "$scratch/acip-hostile.XXXXXX")
trap 'rm -rf "$work"' EXIT
size=$((mb * 1000000))

# --- inputs ----------------------------------------------------------------
repeat() {  # repeat BYTES FILE: BYTES again and again, size bytes
  printf '%s' "$1" >"$work/unit"
  while [ "$(stat -c %s "$work/unit")" -lt 1000000 ]; do
    cat "$work/unit" "$work/unit" >"$work/unit2"
    mv "$work/unit2" "$work/unit"
  done
  while [ "$(stat -c %s "$2" 2>/dev/null || echo 0)" -lt "$size" ]; do cat "$work/unit" >>"$2"; done
  truncate -s "$size" "$2"
}
# The random bytes, each mapped onto a set (by its value modulo the set's size).
drawn() {  # drawn SET FILE: SET as a Python bytes expression
  python3 -c "
import sys
pool = $1
table = bytes(pool[i % len(pool)] for i in range(256))
sys.stdout.buffer.write(open('$work/random-bytes', 'rb').read().translate(table))
" >"$2"
}
head -c "$size" /dev/urandom >"$work/random-bytes"
head -c "$size" /dev/zero >"$work/nuls"
drawn "bytes(c for c in range(32) if c not in (9, 10, 13)) + b'\x7f'" "$work/control-bytes"
drawn "bytes(range(128, 256))" "$work/bytes-past-ascii"
: >"$work/executable"
for f in /usr/bin/*; do
  [ -f "$f" ] && cat "$f" >>"$work/executable"
  [ "$(stat -c %s "$work/executable")" -ge "$size" ] && break
done
truncate -s "$size" "$work/executable"
# (A little under the size: the encodings grow by 77/57 and 49/16.)
head -c $((size / 100 * 73)) "$work/random-bytes" | base64 -w 76 >"$work/base64"
head -c $((size / 100 * 32)) "$work/random-bytes" | od -An -tx1 -v >"$work/hex-dump"
repeat 'KA [BA ' "$work/unclosed-brackets"
repeat 'D' "$work/one-letter"
repeat '7' "$work/one-digit"
repeat '!' "$work/one-sign"
inputs=(random-bytes nuls control-bytes bytes-past-ascii executable base64 hex-dump
  unclosed-brackets one-letter one-digit one-sign)

# --- runs --------------------------------------------------------------------
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
time_of() {  # time_of BINARY FORMAT FILE: the median wall time, seconds
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    taskset -c "$cpu" "$1" --to "$2" -q -o "$work/out" "$3" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    echo "$end - $start" | bc
  done | median
}

header="input"
for f in $formats; do
  header+=" | $f MB/s"
  [ ${#binaries[@]} -gt 1 ] && header+=" | baseline"
done
echo "$header   ($mb MB each, medians of $runs, core $cpu)"
for input in "${inputs[@]}"; do
  line="$input"
  for f in $formats; do
    for b in "${binaries[@]}"; do
      t=$(time_of "$b" "$f" "$work/$input")
      line+=" | $(echo "scale=1; $(stat -c %s "$work/$input") / 1000000 / $t" | bc)"
    done
  done
  echo "$line"
done
