#!/usr/bin/env bash
# The benchmark of jobs whose new names are names their own files leave (never a test, never
# run in CI), natively, with the journal, each a job with a rule:
#   - 100,000 files shifted up by one (--regex --number: one chain of 100,000 renames);
#   - 10,000 files swapped in pairs (--regex: 5,000 cycles, 15,000 renames);
# each against the floor: a bare loop making the same renames in the same order (bench/
# move_floor.cpp, reading the job's own --dry-run), on fresh trees, in turns, the median of
# rounds; and the peak memory of a 1,000,000-file shift, dry run and run.
# Usage: bench/moves.sh [--no-million]
# Environment: BENCH_TMP (where the trees go, default /tmp), BENCH_ROUNDS (default 5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ORVALIS_JOBS:-$(nproc)}
rounds=${BENCH_ROUNDS:-5}
million=1
[ "${1:-}" = "--no-million" ] && million=0

for tool in cmake g++ /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

# shellcheck source=native_build.sh
. "$root/bench/native_build.sh"
build_native_bench
g++ -std=c++20 -O2 -o "$tools/move_floor" "$root/bench/move_floor.cpp"

work=$(mktemp -d "${BENCH_TMP:-/tmp}/orvalis-moves-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

quiet() { "$@" >/dev/null 2>"$work/err" || { echo "bench: '$*' failed:" >&2; cat "$work/err" >&2; exit 1; }; }
timed() {
  local start end
  start=$(date +%s%N)
  quiet "$@"
  end=$(date +%s%N)
  seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

shift_rule=(--regex --search '^IMG_\d+' --replace 'IMG_{n}' --number --number-start 2 --number-width 6)
swap_rule=(--regex --search '^(\w)_(\d+)_(\w)' --replace '$3_$2_$1')

# compare LABEL KIND COUNT RULE...: the job against its floor, on fresh trees, in turns.
compare() {
  local label=$1 kind=$2 count=$3; shift 3
  local program_times=() floor_times=()
  for round in $(seq "$rounds"); do
    rm -rf "$work/tree" "$work/state"
    mkdir -p "$work/tree" "$work/state"
    "$tools/make_tree" "$kind" "$work/tree" "$count"
    "$cli" --folder "$work/tree" "$@" --dry-run --no-journal >"$work/plan" 2>/dev/null
    sync
    timed "$tools/move_floor" "$work/plan"
    floor_times+=("$seconds")
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    "$tools/make_tree" "$kind" "$work/tree" "$count"
    sync
    timed "$cli" --folder "$work/tree" "$@" --journal "$work/state/orvalis.journal"
    program_times+=("$seconds")
  done
  local floor program
  floor=$(median "${floor_times[@]}")
  program=$(median "${program_times[@]}")
  printf '%-40s floor %8s s   orvalis-cli (journal) %8s s   %sx\n' "$label" "$floor" "$program" \
         "$(awk -v p="$program" -v f="$floor" 'BEGIN { printf "%.2f", p / f }')"
}

echo "bench: trees in $work, median of $rounds rounds"
compare "100,000 files shifted up by one" flat 100000 "${shift_rule[@]}"
compare "10,000 files swapped in pairs" pairs 5000 "${swap_rule[@]}"

[ "$million" = 1 ] || exit 0

peak() {
  local label=$1; shift
  /usr/bin/time -v -o "$work/time-report" "$@" >/dev/null 2>"$work/err" || {
    echo "bench: '$*' failed:" >&2; cat "$work/err" >&2; exit 1; }
  printf '%-40s %8s MiB peak\n' "$label" \
         "$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/time-report")"
}
rm -rf "$work/tree" "$work/state"
mkdir -p "$work/tree" "$work/state"
"$tools/make_tree" flat "$work/tree" 1000000
peak "1,000,000-file shift, dry run" "$cli" --folder "$work/tree" "${shift_rule[@]}" --dry-run --no-journal
peak "1,000,000-file shift, run (journal)" "$cli" --folder "$work/tree" "${shift_rule[@]}" --journal "$work/state/orvalis.journal"
