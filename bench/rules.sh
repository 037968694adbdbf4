#!/usr/bin/env bash
# The rename rules' benchmark (never a test, never run in CI): on 100,000 files in one folder,
# natively and with the journal, orvalis-cli with a regular expression, with numbering and
# with conversions, each against the bare loop of rename(2) calls on the same tree (the floor,
# bench/rename_floor.cpp) and against the classic request; and how long orvalis-cli takes to
# refuse a pattern Boost must backtrack on. Each figure is the median of BENCH_REPEAT runs
# (default 3) on a freshly made tree.
# Usage: bench/rules.sh     Environment: BENCH_TMP (where the trees go, default /tmp), BENCH_REPEAT.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ORVALIS_JOBS:-$(nproc)}
repeat=${BENCH_REPEAT:-3}
files=100000

# shellcheck source=native_build.sh
. "$root/bench/native_build.sh"
build_native_bench

bench_workspace rules

# once COMMAND...: a fresh tree and journal, then the command timed; prints the seconds.
once() {
  rm -rf "$tree" "$XDG_STATE_HOME"
  mkdir "$tree"
  "$tools/make_tree" flat "$tree" "$files"
  [ -z "${extra_name:-}" ] || : >"$tree/$extra_name"
  sync
  local start end status=0
  start=$(date +%s%N)
  "$@" >"$work/out" 2>"$work/err" || status=$?
  end=$(date +%s%N)
  echo "$status" >"$work/status"
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

# median COMMAND...: the median seconds of $repeat runs.
median() {
  local all=()
  for _ in $(seq "$repeat"); do all+=("$(once "$@")"); done
  middle "${all[@]}"
}

changed() { find "$tree" -type f ! -name 'IMG_*' | wc -l; }
line() { printf '%-52s %8s s  %6s x floor  %s\n' "$@"; }

echo
echo "== $files files in one folder, with the journal (median of $repeat, floor and rule in turns)"
echo "(each floor makes the same renames, or names of the same length, with rename(2) and nothing else)"

# rule FLOOR_REPLACEMENT LABEL OPTIONS...: the floor renaming IMG_ to FLOOR_REPLACEMENT and
# orvalis-cli with the options, on fresh trees, in turns: the disk's pace drifts by a fifth within
# minutes here, and each figure must meet its floor under the same drift.
rule() {
  local floor_replacement=$1 label=$2; shift 2
  local floors=() runs=() floor seconds
  for _ in $(seq "$repeat"); do
    floors+=("$(once "$tools/rename_floor" "$tree" IMG_ "$floor_replacement")")
    runs+=("$(once "$cli" --folder "$tree" "$@")")
    [ "$(cat "$work/status")" = 0 ] || { echo "bench: $label failed:" >&2; cat "$work/err" >&2; exit 1; }
  done
  floor=$(middle "${floors[@]}")
  seconds=$(middle "${runs[@]}")
  line "floor: IMG_ -> $floor_replacement" "$floor" "1.00" ""
  line "$label" "$seconds" "$(ratio "$seconds" "$floor")" "renamed $(changed)"
}
rule PIC_ "classic: --search IMG_ --replace PIC_" --search IMG_ --replace PIC_
rule trip_ "--regex 'IMG_(\d+)' --replace 'trip_\$1'" --regex --search 'IMG_(\d+)' --replace 'trip_$1'
rule trip_000000_ "--number: --search IMG_ --replace 'trip_{n}_'" --search IMG_ --replace 'trip_{n}_' --number --number-width 6
rule img_ "--convert half-alnum,lower" --convert half-alnum,lower

echo
echo "== a pattern Boost must backtrack on, over the same tree and one name of 100 a's, refused (median of $repeat)"
extra_name="IMG_$(printf 'a%.0s' $(seq 100)).jpg"
refusal=$(median "$cli" --folder "$tree" --regex --search '(a|aa)*(a|aa)*(a|aa)*c' --replace y)
extra_name=""
[ "$(cat "$work/status")" = 1 ] || { echo "bench: the pattern was not refused" >&2; cat "$work/err" >&2; exit 1; }
printf '%-52s %8s s  %s\n' "refused, nothing renamed: $(changed)" "$refusal" "$(head -n1 "$work/err")"
