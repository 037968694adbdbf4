#!/usr/bin/env bash
# The scale benchmark (never a test, never run in CI). Builds release trees of its own, builds
# the file trees in a temporary folder, and times on the same trees, each freshly made:
#   orvalis-cli (native) with its journal and without, the floor (bench/rename_floor.cpp: the
#   same rename(2) calls and nothing else; again with them in each folder's name order, which
#   is orvalis-cli's), Debian's Perl `rename` (file-rename) doing the same
#   replacement, and an undo of the journaled run;
# then, under Wine, orvalis-cli.exe against bench/move_loop_win32.cpp (the same MoveFileExW
# calls and nothing else) at every size the targets name.
# After the one-folder tree, the natural sort's own time on its names, as a share of the run.
# Then the peak memory of orvalis-cli's dry run and journaled run on a million files with names of
# 20 characters, in one folder and as 1,000 folders x 1,000 files.
# Each figure is the median of BENCH_REPEAT runs (default 3 natively, 1 under Wine, whose
# larger trees take minutes), with its ratio to the floor's median and the highest peak memory;
# natively the tools take their turns within each round.
# Usage: bench/run.sh [--no-wine]
# Environment: BENCH_TMP (where the trees go, default /tmp), BENCH_REPEAT, BENCH_WINE_REPEAT.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ORVALIS_JOBS:-$(nproc)}
with_wine=1
[ "${1:-}" = "--no-wine" ] && with_wine=0
repeat=${BENCH_REPEAT:-3}
wine_repeat=${BENCH_WINE_REPEAT:-1}

for tool in cmake g++ /usr/bin/time file-rename; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

# shellcheck source=native_build.sh
. "$root/bench/native_build.sh"
build_native_bench

work=$(mktemp -d "${BENCH_TMP:-/tmp}/orvalis-bench.XXXXXX")
wine_started=0
cleanup() {
  if [ "$wine_started" = 1 ]; then WINEPREFIX="$work/wine-prefix" wineserver -k 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# orvalis-cli's journal goes here, never to the user's own state folder.
export XDG_STATE_HOME="$work/state"

# run COMMAND...: times one command; sets seconds and peak_kib.
run() {
  local report="$work/time-report"
  sync
  local start end
  start=$(date +%s%N)
  /usr/bin/time -v -o "$report" "$@" >"$work/out" 2>"$work/err" || {
    echo "bench: '$*' failed:" >&2; cat "$work/err" >&2; exit 1; }
  end=$(date +%s%N)
  seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
  peak_kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$report")
}

# fresh KIND ARGS...: a new copy of one tree at $tree, and no journal yet.
fresh() {
  rm -rf "$work/tree" "$XDG_STATE_HOME"
  mkdir "$work/tree"
  tree="$work/tree"
  "$tools/make_tree" "$@"
}

# measure TIMES TREE_ARGS -- COMMAND...: the command on a fresh tree, TIMES times; sets the
# median seconds and the highest peak memory (MiB), and keeps the tree of the last run.
measure() {
  local times=$1; shift
  local tree_args=()
  while [ "$1" != "--" ]; do tree_args+=("$1"); shift; done
  shift
  local all=() peak=0
  for _ in $(seq "$times"); do
    fresh "${tree_args[@]}"
    run "$@"
    all+=("$seconds")
    [ "$peak_kib" -gt "$peak" ] && peak=$peak_kib
  done
  median=$(printf '%s\n' "${all[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  peak_mib=$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# count_renamed: how many files now hold the replacement, to see every tool did the whole job.
count_renamed() { find "$tree" -type f -name '*PIC_*' | wc -l; }

line() { printf '%-36s %9s s  %7s x floor  %8s MiB peak  %s\n' "$@"; }

# timed KEY KIND ARGS -- COMMAND...: the command on a fresh tree; adds its time to times[KEY],
# keeps the highest peak in peaks[KEY] and how many files hold the replacement in renamed[KEY].
timed() {
  local key=$1; shift
  local tree_args=()
  while [ "$1" != "--" ]; do tree_args+=("$1"); shift; done
  shift
  fresh "${tree_args[@]}"
  run "$@"
  record "$key"
}

record() {
  times[$1]="${times[$1]:-} $seconds"
  [ "$peak_kib" -gt "${peaks[$1]:-0}" ] && peaks[$1]=$peak_kib
  renamed[$1]=$(count_renamed)
}

median_of() { printf '%s\n' ${times[$1]} | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
peak_of() { awk -v k="${peaks[$1]}" 'BEGIN { printf "%.1f", k / 1024 }'; }

# The tools take their turns within each round, so that a machine that slows down or speeds up
# over the minutes a tree takes weighs on all of them alike.
bench_tree() {
  local label=$1 kind=$2; shift 2
  local subfolders=()
  [ "$kind" = flat ] || subfolders=(--subfolders)
  echo
  echo "== $label (median of $repeat, the tools in turns)"
  declare -A times=() peaks=() renamed=()
  for _ in $(seq "$repeat"); do
    timed floor "$kind" "$work/tree" "$@" -- "$tools/rename_floor" "$work/tree" IMG_ PIC_
    timed ordered "$kind" "$work/tree" "$@" -- "$tools/rename_floor" "$work/tree" IMG_ PIC_ --name-order
    timed plain "$kind" "$work/tree" "$@" -- \
        "$cli" --folder "$work/tree" --search IMG_ --replace PIC_ --no-journal "${subfolders[@]}"
    timed perl "$kind" "$work/tree" "$@" -- \
        sh -c 'find "$1" -type f -name "*IMG_*" -print0 | file-rename -0 -d "s/IMG_/PIC_/"' sh "$work/tree"
    timed journal "$kind" "$work/tree" "$@" -- \
        "$cli" --folder "$work/tree" --search IMG_ --replace PIC_ "${subfolders[@]}"
    # The journaled run's tree and journal are still there: undo it.
    run "$cli" --undo
    record undo
  done

  local floor ordered plain journal undo perl
  floor=$(median_of floor) ordered=$(median_of ordered) plain=$(median_of plain) journal=$(median_of journal)
  journal_median=$journal
  undo=$(median_of undo) perl=$(median_of perl)
  line "floor (rename(2) loop)" "$floor" "1.00" "$(peak_of floor)" "renamed ${renamed[floor]}"
  line "orvalis-cli --no-journal" "$plain" "$(ratio "$plain" "$floor")" "$(peak_of plain)" "renamed ${renamed[plain]}"
  line "orvalis-cli (journal)" "$journal" "$(ratio "$journal" "$floor")" "$(peak_of journal)" \
       "renamed ${renamed[journal]}, +$(awk -v a="$(peak_of journal)" -v b="$(peak_of plain)" 'BEGIN { printf "%.1f", a - b }') MiB for the journal, $(ratio "$journal" "$ordered") x the floor in name order"
  line "floor in name order" "$ordered" "$(ratio "$ordered" "$floor")" "$(peak_of ordered)" "renamed ${renamed[ordered]}"
  line "orvalis-cli --undo of that run" "$undo" "$(ratio "$undo" "$floor")" "$(peak_of undo)" \
       "$(ratio "$undo" "$journal") x the run, renamed left ${renamed[undo]}"
  line "perl rename (find | file-rename)" "$perl" "$(ratio "$perl" "$floor")" "$(peak_of perl)" "renamed ${renamed[perl]}"
}

echo "bench: trees in $work"
bench_tree "100,000 files in one folder" flat 100000
# The walk puts every folder's names in natural order once: that sort alone, on the same names
# in the order the folder lists them, against the journaled run's time above.
fresh flat "$work/tree" 100000
"$tools/natural_order" "$work/tree" | awk -v run="$journal_median" '{ printf "natural order alone: %s s for %s names, %.1f%% of the journaled run\n", $5, $1, 100 * $5 / run }'
bench_tree "10,000 folders x 10 files" wide 10000 10
bench_tree "deep tree: 1,000 levels, one file each" deep 1000

# bench_memory LABEL KIND ARGS...: the dry run, then the journaled run, once each on one fresh
# tree of 20-character names; their peak memory against the program's own at --version.
bench_memory() {
  local label=$1 kind=$2; shift 2
  local subfolders=()
  [ "$kind" = flat ] || subfolders=(--subfolders)
  echo
  echo "== peak memory: $label, names of 20 characters"
  fresh --long-names "$kind" "$work/tree" "$@"
  run "$cli" --folder "$work/tree" --search IMG_ --replace PIC_ --dry-run "${subfolders[@]}"
  line "orvalis-cli --dry-run" "$seconds" "-" "$(awk -v k="$peak_kib" 'BEGIN { printf "%.1f", k / 1024 }')" \
       "$(wc -l <"$work/out") lines"
  run "$cli" --folder "$work/tree" --search IMG_ --replace PIC_ "${subfolders[@]}"
  line "orvalis-cli (journal)" "$seconds" "-" "$(awk -v k="$peak_kib" 'BEGIN { printf "%.1f", k / 1024 }')" \
       "renamed $(count_renamed)"
}

run "$cli" --version
echo
echo "(orvalis-cli --version alone peaks at $(awk -v k="$peak_kib" 'BEGIN { printf "%.1f", k / 1024 }') MiB: the program and its libraries)"
bench_memory "1,000,000 files in one folder" flat 1000000
bench_memory "1,000 folders x 1,000 files" wide 1000 1000

[ "$with_wine" = 1 ] || exit 0
command -v wine >/dev/null || { echo "bench: wine missing, Windows part skipped" >&2; exit 0; }

windows="$root/build/bench-windows"
echo
echo "bench: building the release Windows tree in $windows"
cmake -S "$root" -B "$windows" -DCMAKE_BUILD_TYPE=Release -DORVALIS_TESTS=OFF \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$windows" -j "$jobs" --target orvalis-cli >/dev/null
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -municode -static -o "$tools/move_loop_win32.exe" \
    "$root/bench/move_loop_win32.cpp"

export WINEPREFIX="$work/wine-prefix" WINEDEBUG=-all
echo "bench: making a throw-away Wine prefix"
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX" >/dev/null 2>&1
wineserver -p
wine_started=1
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

winpath() { printf 'Z:%s' "${1//\//\\}"; }

bench_wine() {
  local label=$1 kind=$2; shift 2
  local subfolders=()
  [ "$kind" = flat ] || subfolders=(--subfolders)
  echo
  echo "== under Wine: $label (median of $wine_repeat)"
  measure "$wine_repeat" "$kind" "$work/tree" "$@" -- \
      wine "$tools/move_loop_win32.exe" "$(winpath "$work/tree")" IMG_ PIC_
  local floor=$median
  line "floor (MoveFileExW loop)" "$median" "1.00" "$peak_mib" "renamed $(count_renamed)"
  measure "$wine_repeat" "$kind" "$work/tree" "$@" -- \
      wine "$windows/cli/orvalis-cli.exe" --folder "$(winpath "$work/tree")" --search IMG_ --replace PIC_ \
      --journal "$(winpath "$work/state/orvalis.journal")" "${subfolders[@]}"
  line "orvalis-cli.exe (journal)" "$median" "$(ratio "$median" "$floor")" "$peak_mib" "renamed $(count_renamed)"
}

# Wine matches names without regard to case by scanning the host folder, so every lookup in a
# large folder costs a scan of it: the run's time grows with the square of the folder's size.
echo
echo "(under Wine the peak memory is the Wine process's, the program's share included)"
bench_wine "1,000 files in one folder" flat 1000
bench_wine "3,000 files in one folder" flat 3000
bench_wine "10,000 files in one folder" flat 10000
bench_wine "1,000 folders x 10 files" wide 1000 10

# window_prefix NAME, in a subshell: a Wine prefix of its own without window management, as the
# tests use (bare Xvfb makes Wine wait on every window it hides, the progress dialog among them),
# and a display (the one given, or a virtual one of the subshell's own). Both end with the
# subshell, each by its own process.
window_prefix() {
  local name=$1
  window_xvfb=""  # not local: the subshell's trap reads it when the subshell ends
  export WINEPREFIX="$work/$name-prefix"
  trap 'wineserver -k 2>/dev/null || true; [ -n "$window_xvfb" ] && kill "$window_xvfb" 2>/dev/null || true' EXIT
  if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/$name-display" >/dev/null 2>&1 &
    window_xvfb=$!
    for _ in $(seq 100); do [ -s "$work/$name-display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$work/$name-display")"
  fi
  echo "bench: making a throw-away Wine prefix for the $name"
  bash "$root/scripts/wine-prefix.sh" --test "$WINEPREFIX" >/dev/null 2>&1
  wineserver -p
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# The main window under Wine: orvalis.exe driven by control id (bench/gui_bench_win32.cpp) on
# the sizes above, against the bare MoveFileExW loop timed in the same driver on a twin of each
# tree, with the longest time its main window left a message unanswered and its own peak
# memory, in a prefix and on a display of its own (window_prefix).
echo
echo "bench: building orvalis.exe and the window driver"
cmake --build "$windows" -j "$jobs" --target orvalis >/dev/null
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -municode -static -o "$tools/gui_bench_win32.exe" \
    "$root/bench/gui_bench_win32.cpp" -lpsapi
(
  window_prefix window

  bench_window() {
    local label=$1 kind=$2; shift 2
    local subfolders=()
    [ "$kind" = flat ] || subfolders=(--subfolders)
    rm -rf "$work/gui-tree" "$work/gui-floor" "$work/gui-program"
    mkdir "$work/gui-tree" "$work/gui-floor" "$work/gui-program"
    "$tools/make_tree" "$kind" "$work/gui-tree" "$@"
    "$tools/make_tree" "$kind" "$work/gui-floor" "$@"
    cp "$windows/ui/orvalis.exe" "$work/gui-program/"
    sync
    local report
    report=$(wine "$tools/gui_bench_win32.exe" "$(winpath "$work/gui-program/orvalis.exe")" \
                  "$(winpath "$work/gui-tree")" "$(winpath "$work/gui-floor")" IMG_ PIC_ "${subfolders[@]}") ||
      { echo "bench: the window's run of $label failed" >&2; exit 1; }
    value() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$report"; }
    echo
    echo "== under Wine, through the window: $label"
    printf '%-34s %9s s  %7s x floor  %8s\n' "floor (MoveFileExW loop)" "$(value floor_seconds)" "1.00" \
           "renamed $(value floor_renamed)"
    printf '%-34s %9s s  %7s x floor  %8s MiB peak  unanswered at most %s ms  renamed %s\n' "orvalis.exe" \
           "$(value seconds)" "$(value ratio)" "$(value peak_mib)" "$(value unanswered_ms)" "$(value renamed)"
  }

  echo "(the window's time runs from the Run button to the completion box; its peak memory is orvalis.exe's own)"
  bench_window "1,000 files in one folder" flat 1000
  bench_window "3,000 files in one folder" flat 3000
  bench_window "10,000 files in one folder" flat 10000
  bench_window "1,000 folders x 10 files" wide 1000 10
)

# The preview under Wine: orvalis.exe driven from its system menu's command (bench/preview_win32.cpp)
# until the preview of 10,000 and of 100,000 files in one folder is up and its list drawn, then
# keystrokes into its replacement field each until the list is drawn again, against
# orvalis-cli.exe --dry-run writing the same plan on the same tree, in the same prefix; each with
# its own peak memory, in a prefix and on a display of its own (window_prefix).
echo
echo "bench: building orvalis.exe and the preview driver"
cmake --build "$windows" -j "$jobs" --target orvalis >/dev/null
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -municode -static -o "$tools/preview_win32.exe" \
    "$root/bench/preview_win32.cpp" -lpsapi
(
  window_prefix preview

  bench_preview() {
    local label=$1 files=$2
    echo
    echo "== under Wine, the preview: $label (median of $wine_repeat)"
    measure "$wine_repeat" flat "$work/tree" "$files" -- \
        wine "$windows/cli/orvalis-cli.exe" --folder "$(winpath "$work/tree")" --search IMG_ --replace PIC_ --dry-run
    local dry_run=$median
    printf '%-34s %9s s  %7s x dry run  %8s MiB peak  %s lines\n' "orvalis-cli.exe --dry-run" "$median" "1.00" \
           "$peak_mib" "$(grep -c . "$work/out")"
    local all=() keys=() sorts=() sorted_keys=() unchecked_keys=() sorted_unchecked_keys=() spaces=() slowest=0 unanswered=0 peak=0 report="" rows=""
    for _ in $(seq "$wine_repeat"); do
      fresh flat "$work/tree" "$files"
      rm -rf "$work/preview-program"
      report=$(wine "$tools/preview_win32.exe" "$(winpath "$windows/ui/orvalis.exe")" \
                    "$(winpath "$work/preview-program")" "$(winpath "$work/tree")" IMG_ PIC_) ||
        { echo "bench: the preview of $label did not come" >&2; exit 1; }
      field() { sed -n "s/.* $1=\([0-9.-]*\).*/\1/p" <<<" $report"; }
      higher() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > a ? b : a) }'; }
      all+=("$(field seconds)")
      keys+=("$(field keystroke_ms)")
      sorts+=("$(field sort_ms)")
      sorted_keys+=("$(field sorted_keystroke_ms)")
      unchecked_keys+=("$(field unchecked_keystroke_ms)")
      sorted_unchecked_keys+=("$(field sorted_unchecked_keystroke_ms)")
      spaces+=("$(field space_ms)")
      slowest=$(higher "$slowest" "$(field keystroke_max_ms)")
      unanswered=$(higher "$unanswered" "$(field unanswered_max_ms)")
      peak=$(higher "$peak" "$(field peak_mib)")
      rows=$(field rows)
    done
    median=$(printf '%s\n' "${all[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    middle() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
    local key_median
    key_median=$(middle "${keys[@]}")
    printf '%-34s %9s s  %7s x dry run  %8s MiB peak  %s rows\n' "orvalis.exe preview" "$median" \
           "$(ratio "$median" "$dry_run")" "$peak" "$rows"
    printf '%-34s %9s ms (slowest %s ms)  window unanswered at most %s ms\n' "a keystroke, after the pause" \
           "$key_median" "$slowest" "$unanswered"
    printf '%-34s %9s ms  (%s selected rows)\n' "Space, unticking half" "$(middle "${spaces[@]}")" "$(field unchecked)"
    printf '%-34s %9s ms  (%s rows unticked)\n' "a keystroke, half unticked" "$(middle "${unchecked_keys[@]}")" \
           "$(field unchecked)"
    printf '%-34s %9s ms\n' "a click sorting by 新しい名前" "$(middle "${sorts[@]}")"
    printf '%-34s %9s ms\n' "a keystroke, sorted, after the pause" "$(middle "${sorted_keys[@]}")"
    printf '%-34s %9s ms\n' "a keystroke, sorted, half unticked" "$(middle "${sorted_unchecked_keys[@]}")"
  }

  echo "(the preview's time runs from the menu command to the drawn list; its peak memory is orvalis.exe's own;"
  echo " a keystroke's runs from the end of the preview's 150 ms pause after it to the list drawn again, the"
  echo " click's from the click on the header to the list drawn sorted)"
  bench_preview "10,000 files in one folder" 10000
  bench_preview "100,000 files in one folder" 100000
)
