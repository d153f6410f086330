#!/usr/bin/env bash
# Builds a Release build and prints the speed and memory figures of acip2rtf:
# wall time, MB/s and peak memory at about 1, 10 and 100 MB of ACIP text next to
# iconv on the same files, a table set a hundred times the examples', the read
# calls per 64 KiB of input, then runs the micro-benchmarks briefly.
#   RUNS=5 (runs per figure; medians are printed)  SIZES="1 10 100" (MB)
#   BUILD_DIR=build-release  KEEP=1 (keep the work folder)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${RUNS:-5}
sizes=${SIZES:-1 10 100}
build=${BUILD_DIR:-build-release}

# --- build -----------------------------------------------------------------
app=${ACIP_BUILD_APP:-}
if [ -z "$app" ]; then
  app=OFF
  [ -n "$(find /usr/lib /usr/lib64 -path '*cmake/Qt6Widgets/Qt6WidgetsConfig.cmake' -print -quit \
    2>/dev/null)" ] && app=ON
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DACIP_BUILD_BENCH=ON -DACIP_BUILD_TESTS=OFF \
  -DACIP_BUILD_APP="$app" >/dev/null
targets=(acip2rtf engine_bench unicode_bench)
[ "$app" = ON ] && targets+=(window_bench)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null
acip2rtf=$root/$build/cli/acip2rtf

work=$(mktemp -d "${TMPDIR:-/tmp}/acip-bench.XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then echo "work folder: $work"; else trap 'rm -rf "$work"' EXIT; fi

# --- inputs ----------------------------------------------------------------
# Real text read in place when the corpus lies beside the checkout, else the example.
# Every size repeats one unit of about 1 MB that holds the same share of each
# source file, so the sizes differ in length only, not in the mix of text.
unit=1000000
if [ -d ../shared/corpus ]; then
  source_name="../shared/corpus (real ACIP text)"
  files=$(find ../shared/corpus -maxdepth 1 -type f ! -name '*.md' | LC_ALL=C sort)
else
  source_name="examples/lama.acp repeated"
  files=examples/lama.acp
fi
total=0
for f in $files; do total=$((total + $(stat -c %s "$f"))); done
: >"$work/unit"
while [ "$(stat -c %s "$work/unit")" -lt "$unit" ]; do
  for f in $files; do
    share=$(($(stat -c %s "$f") * unit / total + 1))
    head -c "$share" "$f" >>"$work/unit"
  done
done
truncate -s "$unit" "$work/unit"
for s in $sizes; do
  : >"$work/in$s.acp"
  for _ in $(seq "$s"); do cat "$work/unit" >>"$work/in$s.acp"; done
done
rm "$work/unit"
largest=0
for s in $sizes; do [ "$s" -gt "$largest" ] && largest=$s; done

# The examples' tables, and the same grown a hundredfold with made-up keys
# ('X' and consonants: never a real cluster), values taken in turn from each file.
tables=$root/examples
mkdir "$work/tables100"
for f in Prefix Sanskrit Xtras Suffix; do
  awk -v scale=100 -v tag="$f" 'BEGIN { letters = "BCDGHKLMNPRSTWYZ" }
    NF >= 2 { key[n] = $1; value[n] = $2; n++ } { print }
    END { for (i = 0; i < n * (scale - 1); i++) {
            k = "X" substr(tag, 1, 1); m = i
            do { k = k substr(letters, m % 16 + 1, 1); m = int(m / 16) } while (m > 0)
            print k, value[i % n] } }' "$tables/$f.txt" >"$work/tables100/$f.txt"
done

# --- measuring -------------------------------------------------------------
now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }
median() { LC_ALL=C sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# time_one LOG CMD...: runs CMD under GNU time, appends "seconds peak_kb" to LOG.
time_one() {
  local log=$1
  shift
  local t0 t1
  t0=$(now)
  /usr/bin/time -f %M -o "$work/rss" "$@" 2>/dev/null
  t1=$(now)
  echo "$(calc "$t1 - $t0") $(tail -1 "$work/rss")" >>"$log"
}
# Status lines go to stderr, here /dev/null: they are made and written as usual.
convert=("$acip2rtf" -t)
to_utf8=(iconv -f MACINTOSH -t UTF-8 -o "$work/out.txt")

echo "acip2rtf $("$acip2rtf" --version | awk '{ print $2 }'), Release build in $build; input: $source_name"
echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo); $runs runs each, medians"
echo
# The fixed cost of one run (start-up, tables, the timing itself): an empty input.
: >"$work/empty.acp"
for _ in $(seq "$runs"); do
  time_one "$work/e.log" "${convert[@]}" "$tables" -o "$work/out.rtf" "$work/empty.acp"
done
fixed=$(cut -d' ' -f1 "$work/e.log" | median)
printf '%-8s %12s %10s %12s %10s %8s %14s\n' size acip2rtf MB/s iconv MB/s ratio "peak RSS"
for s in $sizes; do
  in=$work/in$s.acp
  rm -f "$work/a.log" "$work/i.log"
  time_one "$work/warm" "${convert[@]}" "$tables" -o "$work/out.rtf" "$in"  # warms the page cache
  time_one "$work/warm" "${to_utf8[@]}" "$in"
  for _ in $(seq "$runs"); do
    time_one "$work/a.log" "${convert[@]}" "$tables" -o "$work/out.rtf" "$in"
    time_one "$work/i.log" "${to_utf8[@]}" "$in"
  done
  a=$(cut -d' ' -f1 "$work/a.log" | median)
  i=$(cut -d' ' -f1 "$work/i.log" | median)
  rss=$(cut -d' ' -f2 "$work/a.log" | sort -n | tail -1)
  mb=$(stat -c %s "$in" | awk '{ print $1 / 1e6 }')
  printf '%-8s %10.3f s %10.1f %10.3f s %10.1f %7.2fx %10.1f MiB\n' "${s} MB" "$a" \
    "$(calc "$mb / $a")" "$i" "$(calc "$mb / $i")" "$(calc "$a / $i")" \
    "$(calc "$rss / 1024")"
  echo "$s $(calc "$mb / $a") $(calc "$mb / ($a - $fixed)")" >>"$work/rates"
done
awk '{ r[NR] = $2 } END { lo = r[1]; hi = r[1]
       for (k in r) { if (r[k] < lo) lo = r[k]; if (r[k] > hi) hi = r[k] }
       printf "linearity: MB/s from %.1f to %.1f, spread %.1f%% (target: within 20%%)\n", lo, hi, (hi / lo - 1) * 100 }' \
  "$work/rates"
awk -v fixed="$fixed" '{ r[NR] = $3 } END { lo = r[1]; hi = r[1]
       for (k in r) { if (r[k] < lo) lo = r[k]; if (r[k] > hi) hi = r[k] }
       printf "  less the fixed cost of a run (%.1f ms, an empty input): MB/s from %.1f to %.1f, spread %.1f%%\n", fixed * 1000, lo, hi, (hi / lo - 1) * 100 }' \
  "$work/rates"
echo "peak RSS is the largest of the runs (target: at most 16 MiB)"

echo
# The Unicode engine: no tables; each format against iconv on the same files.
rm -f "$work/ue.log"
for _ in $(seq "$runs"); do time_one "$work/ue.log" "$acip2rtf" --to text -o "$work/out.u" "$work/empty.acp"; done
ufixed=$(cut -d' ' -f1 "$work/ue.log" | median)
echo "Unicode formats (--to FORMAT, no tables) against iconv on the same files:"
printf '%-8s %-12s %10s %8s %10s %8s %12s\n' size format time MB/s iconv ratio "peak RSS"
for s in $sizes; do
  in=$work/in$s.acp
  mb=$(stat -c %s "$in" | awk '{ print $1 / 1e6 }')
  rm -f "$work/i.log"
  for _ in $(seq "$runs"); do time_one "$work/i.log" "${to_utf8[@]}" "$in"; done
  i=$(cut -d' ' -f1 "$work/i.log" | median)
  for f in text unicode-rtf html; do
    rm -f "$work/u.log"
    time_one "$work/warm" "$acip2rtf" --to "$f" -o "$work/out.u" "$in"
    for _ in $(seq "$runs"); do time_one "$work/u.log" "$acip2rtf" --to "$f" -o "$work/out.u" "$in"; done
    u=$(cut -d' ' -f1 "$work/u.log" | median)
    rss=$(cut -d' ' -f2 "$work/u.log" | sort -n | tail -1)
    printf '%-8s %-12s %8.3f s %8.1f %8.3f s %7.2fx %8.1f MiB\n' "${s} MB" "$f" "$u" \
      "$(calc "$mb / $u")" "$i" "$(calc "$u / $i")" "$(calc "$rss / 1024")"
    if [ "$f" = text ]; then echo "$s $(calc "$mb / $u") $(calc "$mb / ($u - $ufixed)")" >>"$work/urates"; fi
  done
done
awk '{ r[NR] = $2 } END { lo = r[1]; hi = r[1]
       for (k in r) { if (r[k] < lo) lo = r[k]; if (r[k] > hi) hi = r[k] }
       printf "linearity (text): MB/s from %.1f to %.1f, spread %.1f%%; targets: at most 2x iconv, 16 MiB\n", lo, hi, (hi / lo - 1) * 100 }' \
  "$work/urates"
awk -v fixed="$ufixed" '{ r[NR] = $3 } END { lo = r[1]; hi = r[1]
       for (k in r) { if (r[k] < lo) lo = r[k]; if (r[k] > hi) hi = r[k] }
       printf "  less the fixed cost of a run (%.1f ms, an empty input): MB/s from %.1f to %.1f, spread %.1f%%\n", fixed * 1000, lo, hi, (hi / lo - 1) * 100 }' \
  "$work/urates"
first=${sizes%% *}
echo "the syllable cache (the ${first} MB input, text format, output to /dev/null):"
"$build/bench/unicode_bench" --benchmark_min_time=0.2 "$work/in$first.acp" 2>&1 | grep -v '^\*\*\*WARNING'

echo
echo "table set 100x the examples' ($(cat "$work"/tables100/*.txt | wc -l) entries against $(cat "$tables"/*.txt | wc -l)):"
for s in $sizes; do
  in=$work/in$s.acp
  rm -f "$work/a.log" "$work/b.log"
  time_one "$work/warm" "${convert[@]}" "$work/tables100" -o "$work/out.rtf" "$in"
  for _ in $(seq "$runs"); do
    time_one "$work/a.log" "${convert[@]}" "$tables" -o "$work/out.rtf" "$in"
    time_one "$work/b.log" "${convert[@]}" "$work/tables100" -o "$work/out.rtf" "$in"
  done
  a=$(cut -d' ' -f1 "$work/a.log" | median)
  b=$(cut -d' ' -f1 "$work/b.log" | median)
  printf '  %-6s examples %8.3f s, 100x %8.3f s: %+.1f%% time per MB (target: at most +20%%), peak RSS %.1f MiB\n' \
    "${s} MB" "$a" "$b" "$(calc "($b / $a - 1) * 100")" \
    "$(cut -d' ' -f2 "$work/b.log" | sort -n | tail -1 | awk '{ print $1 / 1024 }')"
done

echo
echo "read calls (strace):"
if command -v strace >/dev/null; then
  for s in $sizes; do
    in=$work/in$s.acp
    strace -f -e trace=openat,read,close -o "$work/trace" "$acip2rtf" -q -t "$tables" -o "$work/out.rtf" "$in"
    # The reads on the input's descriptor, from its open to its close.
    reads=$(awk -v name="$in" '
      index($0, "\"" name "\"") && /openat/ { fd = $NF; open = 1; next }
      open && $0 ~ "read\\(" fd "," { n++ }
      open && $0 ~ "close\\(" fd "\\)" { open = 0 }
      END { print n + 0 }' "$work/trace")
    all=$(grep -c 'read(' "$work/trace" || true)
    bytes=$(stat -c %s "$in")
    printf '  %-6s %6d reads of the input (%d in all), %.2f per 64 KiB (target: at most 1)\n' \
      "${s} MB" "$reads" "$all" "$(calc "$reads * 65536 / $bytes")"
  done
else
  echo "  strace not installed (scripts/install-deps.sh installs it)"
fi

echo
echo "micro-benchmarks:"
"$build/bench/engine_bench" --benchmark_min_time=0.2 2>&1 | grep -v '^\*\*\*WARNING'
if [ "$app" = ON ]; then
  echo
  echo "window (offscreen):"
  window_in=$work/in10.acp
  [ -f "$window_in" ] || window_in=$work/in$largest.acp
  QT_QPA_PLATFORM=offscreen "$build/bench/window_bench" "$window_in" "$acip2rtf" 3 2>&1 |
    grep -v XDG_RUNTIME_DIR || true
fi
