#!/usr/bin/env bash
# Times the readers of EWTS and of Unicode Tibetan against the ACIP reader
# on the same text: a Unicode text (UNICODE_TEXT) repeated to MB megabytes,
# and its ACIP and EWTS as acip2rtf writes them, repeated as often. Prints,
# per reader and output format, the median MB/s of the Unicode input's size
# (the same text in each form), the time against the ACIP reader's, and the
# largest resident memory. One core (taskset), one thread (-j1); the readers
# run in turn, RUNS times each.
#   UNICODE_TEXT=path/to/a/unicode/text (required)  MB=100  RUNS=3  CPU=2
#   FORMATS="ewts text"  BUILD_DIR=build-release
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
text=${UNICODE_TEXT:?give UNICODE_TEXT, a file of Unicode Tibetan}
mb=${MB:-100}
runs=${RUNS:-3}
cpu=${CPU:-2}
formats=${FORMATS:-ewts text}
build=${BUILD_DIR:-build-release}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DACIP_BUILD_TESTS=OFF -DACIP_BUILD_APP=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target acip2rtf >/dev/null
bin=$root/$build/cli/acip2rtf

scratch=${TMPDIR:-/tmp}
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d "$scratch/acip-readers.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The same text in the three forms, each repeated as often.
"$bin" -q -f unicode -t text -o "$work/unit.unicode" "$text"
"$bin" -q -f unicode -t acip -o "$work/unit.acip" "$text"
"$bin" -q -f unicode -t ewts -o "$work/unit.ewts" "$text"
unit=$(stat -c %s "$work/unit.unicode")
times=$(((mb * 1000000 + unit - 1) / unit))
for form in unicode acip ewts; do
  for _ in $(seq "$times"); do cat "$work/unit.$form"; done >"$work/in.$form"
done
size=$(stat -c %s "$work/in.unicode")

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
# One run: its wall time in seconds (the shell's clock, to the microsecond:
# time(1)'s hundredths are too coarse for runs of a fifth of a second), its
# largest RSS appended to rss.FROM.
once() {  # once FROM TO
  local start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/time" taskset -c "$cpu" \
    "$bin" -q -j1 -f "$1" -t "$2" -o "$work/out" "$work/in.$1" >/dev/null 2>&1 || true
  local stop=$EPOCHREALTIME
  cat "$work/time" >>"$work/rss.$1"
  echo "$stop - $start" | bc -l >>"$work/seconds.$1"
}

echo "$(basename "$text") repeated $times times: $((size / 1000000)) MB of Unicode" \
  "($(($(stat -c %s "$work/in.acip") / 1000000)) MB as ACIP, $(($(stat -c %s "$work/in.ewts") / 1000000)) MB as EWTS)"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %-6s %9s %8s %10s\n' from to "MB/s" "x ACIP" "max RSS"
for to in $formats; do
  for from in acip unicode ewts; do : >"$work/rss.$from" && : >"$work/seconds.$from"; done
  # The readers in turn, so that a change of the machine's load falls on each alike.
  for _ in $(seq "$runs"); do
    for from in acip unicode ewts; do once "$from" "$to"; done
  done
  acip_s=$(median <"$work/seconds.acip")
  for from in acip unicode ewts; do
    s=$(median <"$work/seconds.$from")
    kb=$(sort -n "$work/rss.$from" | tail -1)
    printf '%-8s %-6s %9.1f %8.2f %8d KB\n' "$from" "$to" \
      "$(echo "$size / 1000000 / $s" | bc -l)" "$(echo "$s / $acip_s" | bc -l)" "$kb"
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
