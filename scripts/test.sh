#!/usr/bin/env bash
# Sets up, builds both trees and runs every test, headless: its own Xvfb display and its own
# throw-away Wine prefix, with one warm wineserver for the whole run. Stops only what it started.
# Test artifacts (screenshots) are kept in build/test-artifacts.
# Usage: scripts/test.sh [CTEST ARGUMENTS...]   (for example -R Settings to run only some tests)
# Environment: ORVALIS_BUILD and ORVALIS_JOBS, as for scripts/build.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVALIS_BUILD:-$root/build}
export ORVALIS_BUILD=$build
jobs=${ORVALIS_JOBS:-$(nproc)}

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"

work=$(mktemp -d /tmp/orvalis-test.XXXXXX)
xvfb_pid=""
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all
export LANG=ja_JP.UTF-8
unset LC_ALL
export ORVALIS_ARTIFACTS="$build/test-artifacts"
mkdir -p "$ORVALIS_ARTIFACTS"

cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "test: native tree"
native_status=0
ctest --test-dir "$build/native" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$work/native.out" || native_status=$?

echo "test: preparing a Wine prefix and a virtual display"
# Wine takes its zone from TZ, before the prefix's server starts: the Windows tests run in Central
# European time, with its summer time, whatever the machine's zone, so that a file time or a
# video's UTC time shown in local time has one expected value, by the rule of its own moment.
export TZ=CET-1CEST,M3.5.0,M10.5.0/3
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "test: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

bash "$root/scripts/wine-prefix.sh" --test "$WINEPREFIX"
wineserver -p
# The first Wine process starts the prefix's background services, which inherit its output;
# start them here, so no test's output pipe is held open by them.
wine cmd /c exit </dev/null >/dev/null 2>&1

echo "test: windows tree (under Wine)"
windows_status=0
ctest --test-dir "$build/windows" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$work/windows.out" || windows_status=$?

# The last line is this script's own: what passed in both trees, what failed, and why the
# skipped tests were skipped, in the words each test gave (GoogleTest writes them on the line
# after "...: Skipped" in ctest's log).
counts() {
  local total=0 failed=0 skipped=0
  if [ -f "$1" ]; then
    total=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\2/p' "$1" | tail -n1)
    failed=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1/p' "$1" | tail -n1)
    skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .* \((Skipped|Disabled)\)$' "$1" || true)
  fi
  echo "${total:-0} ${failed:-0} ${skipped:-0}"
}
reasons() {
  for log in "$build/native/Testing/Temporary/LastTest.log" "$build/windows/Testing/Temporary/LastTest.log"; do
    [ -f "$log" ] && awk 'skipped { print; skipped = 0 } /: Skipped$/ { skipped = 1 }' "$log"
  done | sort | uniq -c | sort -rn | awk '{ count = $1; $1 = ""; sub(/^ /, ""); printf "%s%s (%d)", (NR > 1 ? "; " : ""), $0, count }'
}
read -r native_total native_failed native_skipped <<<"$(counts "$work/native.out")"
read -r windows_total windows_failed windows_skipped <<<"$(counts "$work/windows.out")"
failed=$((native_failed + windows_failed))
skipped=$((native_skipped + windows_skipped))
passed=$((native_total + windows_total - failed - skipped))
line="test: $passed passed, $failed failed, $skipped skipped (native $native_total, under Wine $windows_total)"
[ "$skipped" -gt 0 ] && line="$line; skipped because: $(reasons)"
[ "$native_status" -ne 0 ] && [ "$native_failed" -eq 0 ] && line="$line; the native tree's ctest failed (exit $native_status)"
[ "$windows_status" -ne 0 ] && [ "$windows_failed" -eq 0 ] && line="$line; the Windows tree's ctest failed (exit $windows_status)"
echo "$line"

[ "$native_status" -eq 0 ] && [ "$windows_status" -eq 0 ]
