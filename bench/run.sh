#!/usr/bin/env bash
# The scale benchmark (never a test, never run in CI). Builds release trees of its own, builds
# the file trees in a temporary folder, and times on the same trees, each freshly made:
#   orvalis-cli (native), the floor (bench/rename_floor.cpp: the same rename(2) calls and
#   nothing else) and Debian's Perl `rename` (file-rename) doing the same replacement;
# then, under Wine on a smaller tree, orvalis-cli.exe against bench/move_loop_win32.cpp.
# Prints each time, its ratio to the floor and the peak memory (/usr/bin/time -v).
# Usage: bench/run.sh [--no-wine]      Environment: BENCH_TMP (where the trees go, default /tmp)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
with_wine=1
[ "${1:-}" = "--no-wine" ] && with_wine=0

for tool in cmake g++ /usr/bin/time file-rename; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

native="$root/build/bench-native"
tools="$native/bench-tools"
echo "bench: building the release native tree in $native"
cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DORVALIS_SANITIZE=OFF -DORVALIS_TESTS=OFF >/dev/null
cmake --build "$native" -j "$jobs" --target orvalis-cli >/dev/null
mkdir -p "$tools"
g++ -std=c++20 -O2 -o "$tools/make_tree" "$root/bench/make_tree.cpp"
g++ -std=c++20 -O2 -o "$tools/rename_floor" "$root/bench/rename_floor.cpp"
cli="$native/cli/orvalis-cli"

work=$(mktemp -d "${BENCH_TMP:-/tmp}/orvalis-bench.XXXXXX")
wine_started=0
cleanup() {
  if [ "$wine_started" = 1 ]; then WINEPREFIX="$work/wine-prefix" wineserver -k 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# run NAME COMMAND...: times one command; sets seconds and peak_kib.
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

# fresh KIND ARGS...: a new copy of one tree at $tree.
fresh() {
  rm -rf "$work/tree"
  mkdir "$work/tree"
  tree="$work/tree"
  "$tools/make_tree" "$@"
}

# count_renamed: how many files now hold the replacement, to see every tool did the whole job.
count_renamed() { find "$tree" -type f -name '*PIC_*' | wc -l; }

line() { printf '%-34s %9s s  %7s x floor  %8s MiB peak  %s\n' "$@"; }

bench_tree() {
  local label=$1 kind=$2; shift 2
  local subfolders=()
  [ "$kind" = flat ] || subfolders=(--subfolders)
  echo
  echo "== $label"

  fresh "$kind" "$work/tree" "$@"
  run "$tools/rename_floor" "$tree" IMG_ PIC_
  local floor=$seconds
  line "floor (rename(2) loop)" "$seconds" "1.00" "$(awk -v k="$peak_kib" 'BEGIN{printf "%.1f", k/1024}')" "renamed $(count_renamed)"

  fresh "$kind" "$work/tree" "$@"
  run "$cli" --folder "$tree" --search IMG_ --replace PIC_ "${subfolders[@]}"
  line "orvalis-cli" "$seconds" "$(awk -v a="$seconds" -v b="$floor" 'BEGIN{printf "%.2f", a/b}')" \
       "$(awk -v k="$peak_kib" 'BEGIN{printf "%.1f", k/1024}')" "renamed $(count_renamed)"

  fresh "$kind" "$work/tree" "$@"
  # -d: rewrite only the last part of each path, as the others do.
  run sh -c 'find "$1" -type f -name "*IMG_*" -print0 | file-rename -0 -d "s/IMG_/PIC_/"' sh "$tree"
  line "perl rename (find | file-rename)" "$seconds" "$(awk -v a="$seconds" -v b="$floor" 'BEGIN{printf "%.2f", a/b}')" \
       "$(awk -v k="$peak_kib" 'BEGIN{printf "%.1f", k/1024}')" "renamed $(count_renamed)"
}

echo "bench: trees in $work"
bench_tree "100,000 files in one folder" flat 100000
bench_tree "10,000 folders x 10 files" wide 10000 10
bench_tree "deep tree: 1,000 levels, one file each" deep 1000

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
  echo "== under Wine: $label"
  fresh "$kind" "$work/tree" "$@"
  run wine "$tools/move_loop_win32.exe" "$(winpath "$tree")" IMG_ PIC_
  local floor=$seconds
  line "floor (MoveFileExW loop)" "$seconds" "1.00" "$(awk -v k="$peak_kib" 'BEGIN{printf "%.1f", k/1024}')" "renamed $(count_renamed)"
  fresh "$kind" "$work/tree" "$@"
  run wine "$windows/cli/orvalis-cli.exe" --folder "$(winpath "$tree")" --search IMG_ --replace PIC_ "${subfolders[@]}"
  line "orvalis-cli.exe" "$seconds" "$(awk -v a="$seconds" -v b="$floor" 'BEGIN{printf "%.2f", a/b}')" \
       "$(awk -v k="$peak_kib" 'BEGIN{printf "%.1f", k/1024}')" \
       "renamed $(count_renamed)"
}

# Wine matches names without regard to case by scanning the host folder, so every lookup in a
# large folder costs a scan: a few thousand files show the ratio without a long wait.
echo
echo "(under Wine the peak memory is the Wine process's, the program's share included)"
bench_wine "3,000 files in one folder" flat 3000
bench_wine "1,000 folders x 10 files" wide 1000 10
