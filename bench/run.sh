#!/usr/bin/env bash
# Builds a Release build and prints the speed and memory figures of acip2rtf:
# wall time, MB/s and peak memory at about 1, 10 and 100 MB of ACIP text next to
# iconv on the same files (LTibetan RTF and each Unicode format: beside_iconv
# times any command so), a text in which no syllable comes twice, a table set a
# hundred times the examples', instructions per byte (valgrind), the read calls
# per 64 KiB of input, then runs the micro-benchmarks briefly. The files lie in
# RAM (/dev/shm) when there is some, so that the disk (and the sync of each
# finished output before it is renamed) does not decide the figures.
#   RUNS=5 (runs per figure; medians are printed)  SIZES="1 10 100" (MB)
#   BUILD_DIR=build-release  KEEP=1 (keep the work folder)
#   BASELINE=path/to/an/older/acip2rtf: compared on the text without repetition
#   and in instructions per byte
#   PIN=N (the core of the one-core figures; default: the last; "" pins none)
#   THREADS="4 8" (one document on that many cores, pinned to as many)
#   SECTIONS="all" (or a list of: glyphs unicode threads batch startup misc)
#   CORPUS=folder of real texts (default: ../shared/corpus)
# Every figure is timed beside iconv -f MACINTOSH -t UTF-8 in alternation
# (one run of each in turn), pinned as said; the load of the machine is
# printed before and after, as a busy machine moves wall times (the
# instruction counts of callgrind do not move).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${RUNS:-5}
sizes=${SIZES:-1 10 100}
build=${BUILD_DIR:-build-release}
threads=${THREADS:-4 8}
sections=${SECTIONS:-all}
want() { [ "$sections" = all ] || [[ " $sections " == *" $1 "* ]]; }
pin=""
if command -v taskset >/dev/null; then pin=${PIN-$(($(nproc) - 1))}; fi
# on_cores N...: the cores of N threads: N cores ending at the pinned one.
on_cores() {
  local n=$1 last=${pin:-$(($(nproc) - 1))}
  local first=$((last - n + 1))
  [ "$first" -lt 0 ] && first=0
  echo "$first-$((first + n - 1))"
}
pinned=()
[ -n "$pin" ] && pinned=(taskset -c "$pin")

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

scratch=${TMPDIR:-/tmp}
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d "$scratch/acip-bench.XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then echo "work folder: $work"; else trap 'rm -rf "$work"' EXIT; fi

# --- inputs ----------------------------------------------------------------
# Real text read in place when the corpus lies beside the checkout, else the example.
# Every size repeats one unit of about 1 MB that holds the same share of each
# source file, so the sizes differ in length only, not in the mix of text.
unit=1000000
corpus=${CORPUS:-../shared/corpus}
if [ -d "$corpus" ]; then
  source_name="$corpus (real ACIP text)"
  files=$(find "$corpus" -maxdepth 1 -type f ! -name '*.md' | LC_ALL=C sort)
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

# A text in which no syllable comes twice: every prefix cluster with every
# vowel and up to two suffix clusters of the example tables, a space between
# syllables, a clause mark now and then and a line break every twelve.
awk 'FNR == 1 { file++ } NF >= 2 { if (file == 1) p[np++] = $1; else s[ns++] = $1 }
  END { split("A I U E O", v, " "); n = 0
        for (i = 0; i < np; i++) for (j = 1; j <= 5; j++)
          for (a = -1; a < ns; a++) for (b = -1; b < ns; b++) {
            if (a < 0 && b >= 0) continue
            w = p[i] v[j] (a >= 0 ? s[a] : "") (b >= 0 ? s[b] : "")
            n++; printf "%s%s", w, (n % 12 == 0 ? "\r\n" : (n % 7 == 0 ? ", " : " ")) } }' \
  "$tables/Prefix.txt" "$tables/Suffix.txt" >"$work/norepeat.acp"
: >"$work/empty.acp"

# --- measuring -------------------------------------------------------------
now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }
median() { LC_ALL=C sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
megabytes() { stat -c %s "$1" | awk '{ printf "%.1f", $1 / 1e6 }'; }

# time_one LOG CMD...: runs CMD under GNU time, appends "seconds peak_kb" to LOG.
time_one() {
  local log=$1
  shift
  local t0 t1
  t0=$(now)
  "${pinned[@]}" /usr/bin/time -f %M -o "$work/rss" "$@" 2>/dev/null
  t1=$(now)
  echo "$(calc "$t1 - $t0") $(tail -1 "$work/rss")" >>"$log"
}

# beside_iconv CMD...: one row per size: the median wall time of CMD with the
# input appended, iconv's on the same file in the same rounds, the ratio and
# CMD's largest peak RSS; then how linear CMD's cost is, also less the fixed
# cost of a run (start-up, tables, the timing itself: an empty input).
beside_iconv() {
  : >"$work/rates"
  rm -f "$work/e.log"
  for _ in $(seq "$runs"); do time_one "$work/e.log" "$@" "$work/empty.acp"; done
  local fixed
  fixed=$(cut -d' ' -f1 "$work/e.log" | median)
  printf '%-8s %12s %10s %12s %10s %8s %14s\n' size time MB/s iconv MB/s ratio "peak RSS"
  for s in $sizes; do
    local in=$work/in$s.acp
    rm -f "$work/a.log" "$work/i.log"
    time_one "$work/warm" "$@" "$in"  # warms the page cache
    time_one "$work/warm" "${to_utf8[@]}" "$in"
    for _ in $(seq "$runs"); do
      time_one "$work/a.log" "$@" "$in"
      time_one "$work/i.log" "${to_utf8[@]}" "$in"
    done
    local a i rss mb
    a=$(cut -d' ' -f1 "$work/a.log" | median)
    i=$(cut -d' ' -f1 "$work/i.log" | median)
    rss=$(cut -d' ' -f2 "$work/a.log" | sort -n | tail -1)
    mb=$(megabytes "$in")
    printf '%-8s %10.3f s %10.1f %10.3f s %10.1f %7.2fx %10.1f MiB\n' "${s} MB" "$a" \
      "$(calc "$mb / $a")" "$i" "$(calc "$mb / $i")" "$(calc "$a / $i")" "$(calc "$rss / 1024")"
    echo "$s $(calc "$mb / $a") $(calc "$mb / ($a - $fixed)")" >>"$work/rates"
  done
  awk '{ r[NR] = $2 } END { lo = r[1]; hi = r[1]
         for (k in r) { if (r[k] < lo) lo = r[k]; if (r[k] > hi) hi = r[k] }
         printf "linearity: MB/s from %.1f to %.1f, spread %.1f%% (target: within 20%%)\n", lo, hi, (hi / lo - 1) * 100 }' \
    "$work/rates"
  awk -v fixed="$fixed" '{ r[NR] = $3 } END { lo = r[1]; hi = r[1]
         for (k in r) { if (r[k] < lo) lo = r[k]; if (r[k] > hi) hi = r[k] }
         printf "  less the fixed cost of a run (%.1f ms): MB/s from %.1f to %.1f, spread %.1f%%\n", fixed * 1000, lo, hi, (hi / lo - 1) * 100 }' \
    "$work/rates"
}

# instructions FILE CMD...: instructions per byte of FILE for CMD with FILE appended.
instructions() {
  local file=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" "$file" 2>&1 >/dev/null |
    awk -v bytes="$(stat -c %s "$file")" '/Collected :/ { printf "%.1f", $4 / bytes }'
}

# Status lines go to stderr, here /dev/null: they are made and written as usual.
ltibetan=("$acip2rtf" -j 1 --tables "$tables" -o "$work/out.rtf")
to_utf8=(iconv -f MACINTOSH -t UTF-8 -o "$work/out.txt")
convert=("$acip2rtf" -j 1 -T)

echo "acip2rtf $("$acip2rtf" --version | awk '{ print $2 }'), Release build in $build; input: $source_name"
echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo); $runs runs each, medians; files in $scratch"
echo "one-core figures pinned to core ${pin:-(none)}; load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "iconv on the largest input ($largest MB), alone: $(
  for _ in 1 2 3; do time_one "$work/iconv.log" "${to_utf8[@]}" "$work/in$largest.acp"; done
  cut -d' ' -f1 "$work/iconv.log" | median) s"
echo
if want glyphs; then
echo "LTibetan RTF, the example tables (target: at most 1.0x iconv at 100 MB):"
beside_iconv "${ltibetan[@]}"
echo "peak RSS is the largest of the runs (target: at most 16 MiB)"

echo
echo "a text in which no syllable comes twice ($(megabytes "$work/norepeat.acp") MB):"
rm -f "$work/n.log" "$work/o.log"
for _ in $(seq "$((2 * runs + 1))"); do
  time_one "$work/n.log" "${ltibetan[@]}" "$work/norepeat.acp"
  if [ -n "${BASELINE:-}" ]; then
    time_one "$work/o.log" "$BASELINE" --tables "$tables" -o "$work/out.rtf" "$work/norepeat.acp"
  fi
done
n=$(cut -d' ' -f1 "$work/n.log" | median)
if [ -n "${BASELINE:-}" ]; then
  o=$(cut -d' ' -f1 "$work/o.log" | median)
  printf '  %.3f s, the baseline %.3f s: %+.1f%% (target: at most +10%%)\n' "$n" "$o" \
    "$(calc "($n / $o - 1) * 100")"
else
  printf '  %.3f s (BASELINE=an older acip2rtf compares)\n' "$n"
fi

echo
echo "instructions per byte (callgrind: unmoved by a busy machine):"
if command -v valgrind >/dev/null; then
  in=$work/in$largest.acp
  [ -f "$work/in10.acp" ] && in=$work/in10.acp
  baseline() {
    if [ -n "${BASELINE:-}" ]; then
      instructions "$1" "$BASELINE" --tables "$tables" -o "$work/out.rtf"
    else
      echo -
    fi
  }
  printf '  %-30s %9s %9s\n' "" acip2rtf baseline
  printf '  %-30s %9s %9s\n' "the text mix, $(megabytes "$in") MB" \
    "$(instructions "$in" "${ltibetan[@]}")" "$(baseline "$in")"
  printf '  %-30s %9s %9s\n' "no syllable twice" \
    "$(instructions "$work/norepeat.acp" "${ltibetan[@]}")" "$(baseline "$work/norepeat.acp")"
  printf '  %-30s %9s\n' "iconv on the text mix" "$(instructions "$in" "${to_utf8[@]}")"
else
  echo "  valgrind not installed (scripts/install-deps.sh installs it)"
fi
fi

if want unicode; then
echo
# The Unicode engine: no tables; each format against iconv on the same files.
for f in text unicode-rtf html tei ewts; do
  echo "Unicode $f (--to $f, no tables, one thread; targets: text, html, ewts at most 1.3x iconv, tei 1.5x, unicode-rtf 2x; 16 MiB):"
  beside_iconv "$acip2rtf" -j 1 --to "$f" -o "$work/out.u"
done
# TEI reads its input twice (the header's SHA-256 first): against HTML in
# alternating runs on the largest input.
rm -f "$work/h.log" "$work/t.log"
for _ in $(seq "$runs"); do
  time_one "$work/h.log" "$acip2rtf" -j 1 --to html -o "$work/out.u" "$work/in$largest.acp"
  time_one "$work/t.log" "$acip2rtf" -j 1 --to tei -o "$work/out.u" "$work/in$largest.acp"
done
h=$(cut -d' ' -f1 "$work/h.log" | median)
t=$(cut -d' ' -f1 "$work/t.log" | median)
printf 'TEI beside HTML, %s MB: tei %.3f s, html %.3f s: %.2fx (target: at most 1.2x)\n' \
  "$largest" "$t" "$h" "$(calc "$t / $h")"
# EWTS against the plain text it transliterates, in alternating runs.
rm -f "$work/x.log" "$work/w.log"
for _ in $(seq "$runs"); do
  time_one "$work/x.log" "$acip2rtf" -j 1 --to text -o "$work/out.u" "$work/in$largest.acp"
  time_one "$work/w.log" "$acip2rtf" -j 1 --to ewts -o "$work/out.u" "$work/in$largest.acp"
done
x=$(cut -d' ' -f1 "$work/x.log" | median)
w=$(cut -d' ' -f1 "$work/w.log" | median)
printf 'EWTS beside text, %s MB: ewts %.3f s, text %.3f s: %.2fx (target: at most 1.1x); peak RSS ewts %s KiB\n' \
  "$largest" "$w" "$x" "$(calc "$w / $x")" "$(cut -d' ' -f2 "$work/w.log" | sort -n | tail -1)"
if command -v valgrind >/dev/null; then
  in=$work/in$largest.acp
  [ -f "$work/in10.acp" ] && in=$work/in10.acp
  printf 'Unicode instructions per byte (callgrind, %s MB; both threads):' "$(megabytes "$in")"
  for f in text unicode-rtf html tei ewts; do
    printf ' %s %s,' "$f" "$(instructions "$in" "$acip2rtf" -j 1 --to "$f" -o "$work/out.u")"
  done
  echo " iconv $(instructions "$in" "${to_utf8[@]}")"
fi
first=${sizes%% *}
echo "the syllable cache (the ${first} MB input, text format, output to /dev/null):"
"$build/bench/unicode_bench" --benchmark_min_time=0.2 "$work/in$first.acp" 2>&1 | grep -v '^\*\*\*WARNING'
fi

if want threads; then
echo
# One document on N cores: -j N pinned to N cores, beside iconv on one core
# (pinned as the one-core figures), in alternation.
in=$work/in$largest.acp
echo "one document on several cores ($largest MB; targets: 4 cores at most 0.5x iconv's one-core time, 8 cores 0.3x; memory at most 16 MiB + 8 MiB a thread):"
printf '  %-12s %-8s %10s %10s %8s %12s\n' format threads time iconv ratio "peak RSS"
for f in ltibetan-rtf text unicode-rtf html tei ewts; do
  for n in 1 $threads; do
    [ "$n" -gt "$(nproc)" ] && continue
    rm -f "$work/p.log" "$work/q.log"
    saved=("${pinned[@]}")
    for _ in $(seq "$runs"); do
      [ -n "$pin" ] && pinned=(taskset -c "$(on_cores "$n")")
      time_one "$work/p.log" "$acip2rtf" -q -j "$n" -T "$tables" -t "$f" -o "$work/out.u" "$in"
      pinned=("${saved[@]}")
      time_one "$work/q.log" "${to_utf8[@]}" "$in"
    done
    p=$(cut -d' ' -f1 "$work/p.log" | median)
    q=$(cut -d' ' -f1 "$work/q.log" | median)
    printf '  %-12s %-8s %8.3f s %8.3f s %7.2fx %8.1f MiB\n' "$f" "$n" "$p" "$q" "$(calc "$p / $q")" \
      "$(cut -d' ' -f2 "$work/p.log" | sort -n | tail -1 | awk '{ print $1 / 1024 }')"
  done
done
# What one thread cannot share: the copy of the document into the file.
for f in text unicode-rtf; do
  "$acip2rtf" -q -t "$f" -o "$work/doc.$f" "$in"
  rm -f "$work/c.log"
  for _ in $(seq "$runs"); do rm -f "$work/copy"; time_one "$work/c.log" cp "$work/doc.$f" "$work/copy"; done
  printf '  copying its %s document (%s MB) with cp alone takes %.3f s\n' "$f" \
    "$(megabytes "$work/doc.$f")" "$(cut -d' ' -f1 "$work/c.log" | median)"
  rm -f "$work/doc.$f" "$work/copy"
done
# Standard output into a pipe (cat reads it), on the most threads, beside
# iconv into a pipe, pinned to two cores (iconv's and cat's).
most=0
for n in $threads; do [ "$n" -gt "$most" ] && [ "$n" -le "$(nproc)" ] && most=$n; done
if [ "$most" -gt 0 ]; then
  rm -f "$work/p.log" "$work/q.log"
  saved=("${pinned[@]}")
  for _ in $(seq "$runs"); do
    [ -n "$pin" ] && pinned=(taskset -c "$(on_cores "$most")")
    time_one "$work/p.log" sh -c "\"\$0\" -q -j $most -t text -o - \"\$1\" | cat >/dev/null" "$acip2rtf" "$in"
    [ -n "$pin" ] && pinned=(taskset -c "$(on_cores 2)")
    time_one "$work/q.log" sh -c "iconv -f MACINTOSH -t UTF-8 \"\$0\" | cat >/dev/null" "$in"
  done
  p=$(cut -d' ' -f1 "$work/p.log" | median)
  q=$(cut -d' ' -f1 "$work/q.log" | median)
  printf '  text into a pipe on %s threads %.3f s, iconv into a pipe %.3f s: %.2fx\n' "$most" "$p" "$q" \
    "$(calc "$p / $q")"
  pinned=("${saved[@]}")
fi
fi

if want batch; then
echo
# A folder of many files, one thread: the same bytes as one file.
mkdir -p "$work/batch"
head -c 100000000 "$work/in$largest.acp" >"$work/whole.acp"
count=$(($(stat -c %s "$work/whole.acp") / 100000))
split -b 100000 -d -a 4 --additional-suffix=.acp "$work/whole.acp" "$work/batch/f"
echo "$count files of 100 KB against the same bytes in one file (-j 1; target: at most 1.2x):"
# The last row: the glyph format with the table set 100 times the examples',
# which a worker reads once, not for every file.
for run in text unicode-rtf html tei ewts ltibetan-rtf ltibetan-rtf:tables100; do
  f=${run%%:*}
  t=$tables label=$f
  [ "$run" != "$f" ] && t=$work/tables100 label="$f, 100x tables"
  rm -f "$work/m.log" "$work/o.log"
  for _ in $(seq "$runs"); do
    rm -rf "$work/bout"
    time_one "$work/m.log" "$acip2rtf" -q -j 1 -T "$t" -t "$f" --output-dir "$work/bout" "$work"/batch/*.acp
    time_one "$work/o.log" "$acip2rtf" -q -j 1 -T "$t" -t "$f" -o "$work/out.u" "$work/whole.acp"
  done
  m=$(cut -d' ' -f1 "$work/m.log" | median)
  o=$(cut -d' ' -f1 "$work/o.log" | median)
  printf '  %-12s files %.3f s, one file %.3f s: %.2fx\n' "$label" "$m" "$o" "$(calc "$m / $o")"
done
rm -rf "$work/batch" "$work/bout" "$work/whole.acp"
fi

if want startup; then
echo
# A process for an empty input, beside iconv's, in alternation: many runs.
rm -f "$work/s.log" "$work/e.log"
for _ in $(seq $((runs * 40))); do
  time_one "$work/s.log" "$acip2rtf" -q -t text -o "$work/out.u" "$work/empty.acp"
  time_one "$work/e.log" "${to_utf8[@]}" "$work/empty.acp"
done
s=$(cut -d' ' -f1 "$work/s.log" | median)
e=$(cut -d' ' -f1 "$work/e.log" | median)
printf 'a process for an empty input: %.2f ms, iconv %.2f ms: %.2fx (target: at most 1.5x)\n' \
  "$(calc "$s * 1000")" "$(calc "$e * 1000")" "$(calc "$s / $e")"
fi

if want misc; then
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
    strace -f -e trace=openat,read,close -o "$work/trace" "$acip2rtf" -q --tables "$tables" -o "$work/out.rtf" "$in"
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
fi
echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
