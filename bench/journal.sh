#!/usr/bin/env bash
# The journal's benchmark (never a test, never run in CI), natively:
#   - what a 10-file run costs after twenty 100,000-file runs: the journal bytes it reads and
#     writes (counted by strace on the journal's own descriptors) and its time, against the same
#     run on an empty journal (the median of interleaved rounds);
#   - the peak memory of a run, a dry run and an undo of 1,000,000 files in one folder and of
#     1,000 folders x 1,000 files, with names of 20 characters (the longest a million-file
#     folder is measured with).
# Usage: bench/journal.sh [--no-million]
# Environment: BENCH_TMP (where the trees go, default /tmp), BENCH_ROUNDS (default 9).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ORVALIS_JOBS:-$(nproc)}
rounds=${BENCH_ROUNDS:-9}
million=1
[ "${1:-}" = "--no-million" ] && million=0

for tool in cmake g++ /usr/bin/time strace; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

# shellcheck source=native_build.sh
. "$root/bench/native_build.sh"
build_native_bench

work=$(mktemp -d "${BENCH_TMP:-/tmp}/orvalis-journal-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME="$work/state"

quiet() { "$@" >/dev/null 2>"$work/err" || { echo "bench: '$*' failed:" >&2; cat "$work/err" >&2; exit 1; }; }

# timed COMMAND...: sets seconds.
timed() {
  local start end
  start=$(date +%s%N)
  quiet "$@"
  end=$(date +%s%N)
  seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# journal_bytes JOURNAL COMMAND...: the bytes the command reads from and writes to the journal
# (and its lock file and a replacement beside it); sets read_bytes and written_bytes.
journal_bytes() {
  local journal=$1; shift
  strace -f -y -qq -e trace=read,pread64,write,pwrite64 -o "$work/trace" "$@" >/dev/null 2>"$work/err" || {
    echo "bench: '$*' failed:" >&2; cat "$work/err" >&2; exit 1; }
  # A call another thread interrupts comes in two lines, "<unfinished ...>" and "<... resumed>",
  # and only the first names the descriptor's file.
  read -r read_bytes written_bytes < <(awk -v j="$journal" '
    { pid = $1 }
    / <unfinished \.\.\.>$/ { if (index($0, "<" j)) pending[pid] = ($0 ~ /(read|pread64)\(/) ? "r" : "w"; next }
    /<\.\.\. [a-z0-9]+ resumed>/ {
      if (pid in pending && $NF ~ /^[0-9]+$/) { if (pending[pid] == "r") r += $NF; else w += $NF }
      delete pending[pid]; next
    }
    index($0, "<" j) && $NF ~ /^[0-9]+$/ { if ($0 ~ /(read|pread64)\(/) r += $NF; else w += $NF }
    END { printf "%d %d\n", r, w }' "$work/trace")
}

echo "bench: trees in $work"
echo
echo "== a 10-file run after twenty 100,000-file runs, against an empty journal"
mkdir -p "$work/big" "$work/small" "$work/state"
"$tools/make_tree" flat "$work/big" 100000
"$tools/make_tree" flat "$work/small" 10
full="$work/state/full.journal"
for i in $(seq 20); do
  if [ $((i % 2)) = 1 ]; then from=IMG_ to=PIC_; else from=PIC_ to=IMG_; fi
  quiet "$cli" --folder "$work/big" --search "$from" --replace "$to" --journal "$full"
done
echo "journal of twenty runs: $(du -m "$full" | cut -f1) MiB"

empty_times=() full_times=()
direction=0
for round in $(seq "$rounds"); do
  if [ "$direction" = 0 ]; then from=IMG_ to=PIC_; direction=1; else from=PIC_ to=IMG_; direction=0; fi
  # The same run, once on an empty journal and once on the full one, in turns.
  rm -f "$work/state/empty.journal" "$work/state/empty.journal.lock"
  timed "$cli" --folder "$work/small" --search "$from" --replace "$to" --journal "$work/state/empty.journal"
  empty_times+=("$seconds")
  quiet "$cli" --undo --journal "$work/state/empty.journal"
  timed "$cli" --folder "$work/small" --search "$from" --replace "$to" --journal "$full"
  full_times+=("$seconds")
done
if [ "$direction" = 0 ]; then from=IMG_ to=PIC_; else from=PIC_ to=IMG_; fi
journal_bytes "$full" "$cli" --folder "$work/small" --search "$from" --replace "$to" --journal "$full"
printf '%-44s %8s s\n' "10 files, empty journal (median of $rounds)" "$(median "${empty_times[@]}")"
printf '%-44s %8s s\n' "10 files, after twenty 100,000-file runs" "$(median "${full_times[@]}")"
printf '%-44s %8s KiB read, %s KiB written\n' "journal bytes of that run" \
       "$(awk -v b="$read_bytes" 'BEGIN { printf "%.1f", b / 1024 }')" \
       "$(awk -v b="$written_bytes" 'BEGIN { printf "%.1f", b / 1024 }')"
rm -rf "$work/big" "$work/small" "$work/state"

[ "$million" = 1 ] || exit 0

# peak LABEL COMMAND...: the command's peak memory.
peak() {
  local label=$1; shift
  /usr/bin/time -v -o "$work/time-report" "$@" >/dev/null 2>"$work/err" || {
    echo "bench: '$*' failed:" >&2; cat "$work/err" >&2; exit 1; }
  printf '%-44s %8s MiB peak\n' "$label" \
         "$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/time-report")"
}

memory() {
  local label=$1 kind=$2; shift 2
  local subfolders=()
  [ "$kind" = flat ] || subfolders=(--subfolders)
  echo
  echo "== peak memory: $label"
  rm -rf "$work/tree" "$work/state"
  mkdir -p "$work/tree"
  "$tools/make_tree" --long-names "$kind" "$work/tree" "$@"
  local request=(--folder "$work/tree" --search IMG_ --replace PIC_ "${subfolders[@]}")
  peak "dry run" "$cli" "${request[@]}" --dry-run
  peak "run (journal)" "$cli" "${request[@]}"
  peak "undo" "$cli" --undo
  rm -rf "$work/tree"
}

memory "1,000,000 files in one folder" flat 1000000
memory "1,000 folders x 1,000 files" wide 1000 1000
