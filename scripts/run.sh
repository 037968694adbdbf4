#!/usr/bin/env bash
# Sets up, builds and starts Orvalis under Wine on the user's display. The program lives in
# ~/.local/share/orvalis/program with its orvalis.ini beside it, so its settings last from one
# start to the next, and runs in a Wine prefix of its own (~/.local/share/orvalis/wineprefix).
# Without a display it starts a virtual one, keeps a screenshot of the started window and runs
# until Ctrl+C; then it stops what it started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data="${XDG_DATA_HOME:-$HOME/.local/share}/orvalis"

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" windows

export WINEPREFIX="$data/wineprefix" WINEDEBUG=-all
export LANG=ja_JP.UTF-8
unset LC_ALL
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX"

program="$data/program"
mkdir -p "$program"
cp "$root/build/windows/ui/orvalis.exe" "$program/orvalis.exe"

# A virtual display has no window manager to draw the caption and frame; Wine then draws them
# itself when its windows are unmanaged. A real display's window manager should manage them.
window_management() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$1" /f >/dev/null 2>&1 || true
}

if [ -n "${DISPLAY:-}" ]; then
  window_management Y
  echo "run: starting Orvalis on $DISPLAY"
  cd "$program"
  exec wine "$program/orvalis.exe"
fi

work=$(mktemp -d /tmp/orvalis-run.XXXXXX)
xvfb_pid=""
wine_pid=""
stop() {
  trap - EXIT INT TERM
  [ -n "$wine_pid" ] && kill "$wine_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT
trap 'echo; echo "run: stopping"; exit 0' INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "run: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
echo "run: no DISPLAY set, so Orvalis runs on a virtual display of its own ($DISPLAY)"
window_management N

(cd "$program" && exec wine "$program/orvalis.exe") &
wine_pid=$!
for _ in $(seq 300); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Orvalis"' && break
  kill -0 "$wine_pid" 2>/dev/null || { echo "run: Orvalis ended before its window appeared" >&2; exit 1; }
  sleep 0.1
done
# Give the window a moment to paint before the picture is taken.
sleep 1
shot="${TMPDIR:-/tmp}/orvalis-screenshot-$(date +%Y%m%d-%H%M%S).png"
import -window root "$shot"
echo "run: screenshot of the started window: $shot"
echo "run: Orvalis is running; press Ctrl+C to stop it"
wait "$wine_pid" || true
