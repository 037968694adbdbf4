#!/usr/bin/env bash
# The selection's benchmark (never a test, never run in CI): on 100,000 files in one folder,
# natively and with the journal, orvalis-cli with several extensions, an include and an exclude
# wildcard, against the bare loop of rename(2) calls making the same renames on the same tree
# (the floor, bench/rename_floor.cpp) and against the same job without the selection. Every file
# is IMG_<n>.jpg, so the selection chooses them all and each figure makes the same renames: what
# is left between them is what asking the selection costs. Each figure is the median of
# BENCH_REPEAT runs (default 3) on a freshly made tree, the floor and the job in turns.
# Usage: bench/selection.sh     Environment: BENCH_TMP (where the trees go, default /tmp), BENCH_REPEAT.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ORVALIS_JOBS:-$(nproc)}
repeat=${BENCH_REPEAT:-3}
files=100000

# shellcheck source=native_build.sh
. "$root/bench/native_build.sh"
build_native_bench

bench_workspace selection

# once COMMAND...: a fresh tree and journal, then the command timed; prints the seconds.
once() {
  rm -rf "$tree" "$XDG_STATE_HOME"
  mkdir "$tree"
  "$tools/make_tree" flat "$tree" "$files"
  sync
  local start end status=0
  start=$(date +%s%N)
  "$@" >"$work/out" 2>"$work/err" || status=$?
  end=$(date +%s%N)
  echo "$status" >"$work/status"
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

changed() { find "$tree" -type f -name 'PIC_*' | wc -l; }
line() { printf '%-62s %8s s  %6s x floor  %s\n' "$@"; }

echo
echo "== $files files in one folder, with the journal (median of $repeat, the floor and each job in turns)"
floors=() plain=() chosen=()
for _ in $(seq "$repeat"); do
  floors+=("$(once "$tools/rename_floor" "$tree" IMG_ PIC_)")
  plain+=("$(once "$cli" --folder "$tree" --search IMG_ --replace PIC_)")
  [ "$(cat "$work/status")" = 0 ] || { echo "bench: the job without a selection failed:" >&2; cat "$work/err" >&2; exit 1; }
  chosen+=("$(once "$cli" --folder "$tree" --ext 'jpg;jpeg;heic' --include 'IMG_*' --exclude '*_old*' \
              --search IMG_ --replace PIC_)")
  [ "$(cat "$work/status")" = 0 ] || { echo "bench: the selected job failed:" >&2; cat "$work/err" >&2; exit 1; }
  renamed=$(changed)
done
floor=$(middle "${floors[@]}")
line "floor: IMG_ -> PIC_" "$floor" "1.00" ""
seconds=$(middle "${plain[@]}")
line "--search IMG_ --replace PIC_" "$seconds" "$(ratio "$seconds" "$floor")" ""
seconds=$(middle "${chosen[@]}")
line "--ext 'jpg;jpeg;heic' --include 'IMG_*' --exclude '*_old*' ..." "$seconds" "$(ratio "$seconds" "$floor")" \
     "renamed $renamed"
