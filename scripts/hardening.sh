#!/usr/bin/env bash
# Hardening: every test again under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), then each libFuzzer target for a bounded time (build-fuzz/).
# Any sanitizer report, fuzzer crash, hang (-timeout) or memory blow-up fails.
# FUZZ_SECONDS sets the time per target (default 300: what long inputs need to
# reach the faults found so far); the targets run side by side, so the wall
# time stays FUZZ_SECONDS however many targets there are.
# The last line says what was found: "sanitizers clean; fuzzing S s, no
# finding" (S: all targets' seconds together), or what failed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-300}

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

echo "== sanitizer build of the tests (build-asan/)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DACIP_SANITIZE=ON \
  -DACIP_BUILD_TESTS=ON >/dev/null
cmake --build build-asan -j"$jobs"
if ! ctest --test-dir build-asan --output-on-failure -j"$jobs"; then
  echo "sanitizer build: tests failed (above)"
  exit 1
fi

echo "== fuzz targets (build-fuzz/), ${fuzz_seconds} s each"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DACIP_BUILD_FUZZ=ON -DACIP_BUILD_TESTS=OFF >/dev/null
targets=(engine rtf_reader unicode ewts_reader unicode_reader)
fuzzers=()
for t in "${targets[@]}"; do fuzzers+=("${t}_fuzzer"); done
cmake --build build-fuzz -j"$jobs" --target "${fuzzers[@]}"

# Seeds of the Unicode target that only long inputs give: 200 KiB of its
# seeds repeated (the reader's 64 KiB blocks; 204801 bytes go to Unicode RTF,
# the second format of the target's table, a document past the writers' 1 MiB
# hand-off) and more distinct syllables than the syllable cache keeps (its
# restart).
unicode_long_seeds() {
  local dir=$1
  local unit
  unit=$(cat tests/fuzz/corpus/unicode/syllables tests/fuzz/corpus/unicode/passages)
  awk -v unit="$unit" -v size=204801 'BEGIN {
    while (length(text) < size) text = text unit "\n"
    printf "%s", substr(text, 1, size)
  }' >"$dir/long-repeated"
  awk 'BEGIN {
    np = split(" B D M G", pre, " "); nr = split("K KH G NG C CH J NY T TH D N P PH B M TS TSH DZ W ZH Z Y R L SH S H", root, " ")
    nv = split("A I U E O", vowel, " "); ns = split(" G NG D N B M R L S", suf, " ")
    for (p = 0; p <= np; p++) for (r = 1; r <= nr; r++) for (v = 1; v <= nv; v++)
      for (s = 0; s <= ns; s++) printf "%s%s%s%s%s", pre[p], root[r], vowel[v], suf[s], (s % 4 ? " " : ",\n")
  }' >"$dir/many-syllables"
}

# A long seed for the targets that read documents: their seeds repeated to
# 200 KiB (past the 64 KiB blocks they read), so that mutations start from
# where the faults of long inputs lie.
repeated_seed() {
  local from=$1 to=$2
  local unit
  unit=$(cat "$from")
  awk -v unit="$unit" -v size=204800 'BEGIN {
    while (length(text) < size) text = text unit "\n"
    printf "%s", substr(text, 1, size)
  }' >"$to"
}

# Each target works on a copy of its seeds, so the repository stays as it is.
pids=()
for t in "${targets[@]}"; do
  work=build-fuzz/run/$t
  rm -rf "$work"
  mkdir -p "$work/artifacts"
  cp -r "tests/fuzz/corpus/$t" "$work/corpus"
  options=()
  case "$t" in
    unicode) unicode_long_seeds "$work/corpus" ;;
    engine)
      # The text of lama-with-tables repeated, then its tables (after the
      # first 0x1E, the target's separator).
      text_bytes=$(LC_ALL=C awk 'BEGIN { RS = "\x1e" } NR == 1 { print length($0); exit }' \
        tests/fuzz/corpus/engine/lama-with-tables)
      head -c "$text_bytes" tests/fuzz/corpus/engine/lama-with-tables >"$work/text"
      repeated_seed "$work/text" "$work/corpus/long-lama-with-tables"
      tail -c +"$((text_bytes + 1))" tests/fuzz/corpus/engine/lama-with-tables \
        >>"$work/corpus/long-lama-with-tables"
      rm "$work/text"
      ;;
    rtf_reader)
      repeated_seed tests/fuzz/corpus/rtf_reader/unicode-document "$work/corpus/long-document"
      ;;
  esac
  options+=(-max_len=262144)
  build-fuzz/tests/fuzz/${t}_fuzzer -dict="tests/fuzz/$t.dict" -max_total_time="$fuzz_seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
    "${options[@]}" "$work/corpus" >"$work/log" 2>&1 &
  pids+=($!)
done
# A progress line while they run.
started=$SECONDS
next_report=15
while sleep 1; do
  alive=0
  for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=$((alive + 1)); done
  [ "$alive" -eq 0 ] && break
  elapsed=$((SECONDS - started))
  if [ "$elapsed" -ge "$next_report" ]; then
    next_report=$((next_report + 15))
    echo "fuzzing: ${elapsed} s of ${fuzz_seconds} s, $alive of ${#targets[@]} targets running"
  fi
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "${t}_fuzzer: $(grep -m1 '^stat::number_of_executed_units' "build-fuzz/run/$t/log" |
      awk '{print $2}') runs, no finding"
    # How often the runs went where only long inputs go, as the target says.
    grep -m1 "^${t}_fuzzer: .* past " "build-fuzz/run/$t/log" || true
  else
    failed=1
    echo "${t}_fuzzer FAILED; its log (build-fuzz/run/$t/log) ends:"
    tail -n 60 "build-fuzz/run/$t/log"
    ls "build-fuzz/run/$t/artifacts"
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "fuzzing found a fault (above)"
  exit 1
fi
echo "sanitizers clean; fuzzing $((fuzz_seconds * ${#targets[@]})) s, no finding"
