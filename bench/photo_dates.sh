#!/usr/bin/env bash
# The photo dates' benchmark (never a test, never run in CI), on BENCH_PHOTOS JPEGs (default
# 10,000) of about BENCH_PHOTO_KIB KiB each (default 96), each with its own moment taken:
#  - orvalis-cli --dates --whole-name --replace '{taken}{dup}' (with its journal) against the floor of
#    a loop that opens each file, reads its first 64 KiB, closes it and renames it;
#  - the reader's own time per file (open, read the date, close) against opening, reading 64 KiB
#    and closing.
# Floor and program run in turns, BENCH_REPEAT times (default 3), on a warm page cache, each on a
# fresh folder; each figure is the median.
# Usage: bench/photo_dates.sh     Environment: BENCH_TMP (where the files go, default /tmp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ORVALIS_JOBS:-3}
photos=${BENCH_PHOTOS:-10000}
kib=${BENCH_PHOTO_KIB:-96}
repeat=${BENCH_REPEAT:-3}

# shellcheck source=native_build.sh
. "$root/bench/native_build.sh"
build_native_bench

bench_workspace photo
tool="$tools/photo_date_read"
# The reader as the program has it: the release engine's own library, whatever its units need.
g++ -std=c++20 -O2 -DNDEBUG -I"$root" -o "$tool" "$root/bench/photo_date_read.cpp" \
    "$root/platform/posix/posix_local_time.cpp" "$native/engine/liborvalis_engine.a"
mkdir "$work/made"
"$tool" make "$work/made" "$photos" "$kib"

# fresh: the photos as made, in a folder of their own (links to the same files, so that the
# copies cost nothing and the cache stays warm), read once.
fresh() {
  rm -rf "$work/photos" "$XDG_STATE_HOME"
  cp -al "$work/made" "$work/photos"
  "$tool" floor "$work/photos" >/dev/null
  sync
}
# seconds COMMAND...: the wall time of the command.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >"$work/out" 2>"$work/err" || { echo "bench: failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.4f\n", ns / 1e9 }'
}

floors=() runs=() plainFloors=() readers=()
for _ in $(seq "$repeat"); do
  fresh
  floors+=("$(seconds "$tool" rename-floor "$work/photos")")
  fresh
  runs+=("$(seconds "$cli" "$work/photos" --dates --whole-name --replace '{taken}{dup}')")
  renamed=$(find "$work/photos" -name '2024*' | wc -l)
  fresh
  plainFloors+=("$("$tool" floor "$work/photos" | cut -d' ' -f1)")
  result=$("$tool" reader "$work/photos")
  readers+=("$(echo "$result" | cut -d' ' -f1)")
  dated=$(echo "$result" | cut -d' ' -f3)
done
floor=$(middle "${floors[@]}") run=$(middle "${runs[@]}")
plain=$(middle "${plainFloors[@]}") reader=$(middle "${readers[@]}")
echo "== $photos JPEGs of $kib KiB, warm cache (median of $repeat, floor and program in turns)"
awk -v f="$floor" -v r="$run" -v n="$renamed" 'BEGIN {
  printf "floor: open, read 64 KiB, close, rename       %8.3f s\n", f
  printf "orvalis-cli --dates --replace {taken}{dup}   %8.3f s  %.2f x floor  (renamed %d)\n", r, r / f, n
}'
awk -v f="$plain" -v r="$reader" -v n="$photos" -v d="$dated" 'BEGIN {
  printf "floor: open, read 64 KiB, close               %8.1f us a file\n", f / n * 1e6
  printf "the reader: open, read the date, close         %8.1f us a file  %.2f x floor  (%d of %d dated)\n", r / n * 1e6, r / f, d, n
}'
