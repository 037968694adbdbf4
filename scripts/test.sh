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
ctest --test-dir "$build/native" --output-on-failure -j "$jobs" "$@" || native_status=$?

echo "test: preparing a Wine prefix and a virtual display"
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
ctest --test-dir "$build/windows" --output-on-failure -j "$jobs" "$@" || windows_status=$?

[ "$native_status" -eq 0 ] && [ "$windows_status" -eq 0 ]
