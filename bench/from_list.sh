#!/usr/bin/env bash
# The list's benchmark (never a test, never run in CI): 100,000 files in one folder renamed by a
# list of 100,000 rows (IMG_<n>.jpg,PIC_<n>.jpg, in no particular order), natively with the
# journal, reading the list included, against the bare loop of rename(2) calls making the same
# renames in the same order (bench/rename_floor.cpp --name-order) and against the same renames
# by the rule (--search IMG_ --replace PIC_). The list's memory is the job's peak resident set
# less that of the same rule with --ignore-case, whose renames are planned as a list's are (in
# any order, swaps and chains made safely, which the plain rule's never need), set against the
# list file's size; beside it, the same less the plain rule's, which counts that planning too. Each figure is the median of BENCH_REPEAT
# runs (default 3) on a freshly made tree, in turns.
# Usage: bench/from_list.sh     Environment: BENCH_TMP (where the trees go, default /tmp), BENCH_REPEAT.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ORVALIS_JOBS:-$(nproc)}
repeat=${BENCH_REPEAT:-3}
files=100000

# shellcheck source=native_build.sh
. "$root/bench/native_build.sh"
build_native_bench

bench_workspace list
list="$work/names.csv"
# The rows shuffled: a list is keyed by its old names, never by its order.
seq "$files" | awk '{ printf "IMG_%06d.jpg,PIC_%06d.jpg\r\n", $1, $1 }' | shuf --random-source=<(yes) >"$list"

# once COMMAND...: a fresh tree and journal, then the command timed; prints "seconds peak-KiB".
once() {
  rm -rf "$tree" "$XDG_STATE_HOME"
  mkdir "$tree"
  "$tools/make_tree" flat "$tree" "$files"
  sync
  local start end status=0
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$work/rss" "$@" >"$work/out" 2>"$work/err" || status=$?
  end=$(date +%s%N)
  [ "$status" = 0 ] || { echo "bench: failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  awk -v ns=$((end - start)) -v rss="$(cat "$work/rss")" 'BEGIN { printf "%.3f %d\n", ns / 1e9, rss }'
}


floors=() rules=() lists=() ruleRss=() movesRss=() listRss=()
for _ in $(seq "$repeat"); do
  read -r s _ <<<"$(once "$tools/rename_floor" "$tree" IMG_ PIC_ --name-order)"; floors+=("$s")
  read -r s m <<<"$(once "$cli" --folder "$tree" --search IMG_ --replace PIC_)"; rules+=("$s"); ruleRss+=("$m")
  read -r _ m <<<"$(once "$cli" --folder "$tree" --search IMG_ --replace PIC_ --ignore-case)"; movesRss+=("$m")
  read -r s m <<<"$(once "$cli" --folder "$tree" --from-list "$list")"; lists+=("$s"); listRss+=("$m")
  [ "$(find "$tree" -name 'PIC_*' | wc -l)" = "$files" ] || { echo "bench: the list renamed other than all" >&2; exit 1; }
done
floor=$(middle "${floors[@]}")
rule=$(middle "${rules[@]}")
listed=$(middle "${lists[@]}")
size=$(stat -c %s "$list")
extra=$(( $(middle "${listRss[@]}") - $(middle "${movesRss[@]}") ))
beyondPlain=$(( $(middle "${listRss[@]}") - $(middle "${ruleRss[@]}") ))
echo
echo "== $files files in one folder, with the journal (median of $repeat)"
printf '%-52s %8s s  %6s x floor\n' "floor: rename(2) in name order" "$floor" "1.00"
printf '%-52s %8s s  %6s x floor\n' "--search IMG_ --replace PIC_" "$rule" "$(ratio "$rule" "$floor")"
printf '%-52s %8s s  %6s x floor\n' "--from-list (100,000 rows, read included)" "$listed" "$(ratio "$listed" "$floor")"
printf '%-52s %8d KiB  %6s x the list file (%d KiB)\n' "the list's memory (peak RSS beyond --ignore-case's)" \
       "$extra" "$(ratio "$extra" "$((size / 1024))")" "$((size / 1024))"
printf '%-52s %8d KiB  %6s x the list file\n' "  with the planning of moves (beyond the rule's)" \
       "$beyondPlain" "$(ratio "$beyondPlain" "$((size / 1024))")"
