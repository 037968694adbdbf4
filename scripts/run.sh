#!/usr/bin/env bash
# Sets up, builds and starts Orvalis under Wine on the user's display. The program lives in
# ~/.local/share/orvalis/program with its orvalis.ini beside it, so its settings last from one
# start to the next, and runs in a Wine prefix of its own (~/.local/share/orvalis/wineprefix).
# Without a display it starts a virtual one of its own (a free display number, which it prints),
# keeps a screenshot of the started window, and serves that display to a VNC viewer on this
# machine's loopback only (port 5900 + the display number).
# It runs until the program ends or until Ctrl+C (or SIGTERM); then it stops the program, the
# prefix's wineserver if it started it, the VNC server and its virtual display, each by its own
# pid or prefix.
# Environment: ORVALIS_BUILD and ORVALIS_JOBS, as for scripts/build.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVALIS_BUILD:-$root/build}
data="${XDG_DATA_HOME:-$HOME/.local/share}/orvalis"

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" windows

export WINEPREFIX="$data/wineprefix" WINEDEBUG=-all
export LANG=ja_JP.UTF-8
unset LC_ALL
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX"

program="$data/program"
mkdir -p "$program"
cp "$build/windows/ui/orvalis.exe" "$program/orvalis.exe"

work=$(mktemp -d /tmp/orvalis-run.XXXXXX)
xvfb_pid=""
vnc_pid=""
wine_pid=""
server_ours=0

# Ends one process this script started, by its pid: politely first, then for good.
end_process() {
  local pid=$1
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# The program first, while its display and wineserver still exist, so it ends as a program
# and not on a broken connection; then the wineserver (only if this run started it); then the
# display.
stop() {
  trap - EXIT
  trap '' INT TERM
  [ -n "$wine_pid" ] && end_process "$wine_pid"
  if [ "$server_ours" -eq 1 ]; then
    wineserver -k 2>/dev/null || true
    timeout 10 wineserver -w 2>/dev/null || true
  fi
  [ -n "$vnc_pid" ] && end_process "$vnc_pid"
  [ -n "$xvfb_pid" ] && end_process "$xvfb_pid"
  rm -rf "$work"
}
trap stop EXIT
trap 'echo; echo "run: stopping"; exit 0' INT TERM

# A wineserver that runs already serves another start of Orvalis in this prefix (wineserver
# then exits with 2): that one is not this run's to stop. One started here stays up until the
# end, where it is stopped with everything still running in the prefix.
if wineserver -p; then server_ours=1; fi

# Started in sessions of their own, so that Ctrl+C reaches only this script, which then stops
# them in order; setsid keeps the pid, since a background job of a script leads no group.
start_program() {
  (cd "$program" && exec setsid wine "$program/orvalis.exe" </dev/null) &
  wine_pid=$!
}

# A virtual display has no window manager to draw the caption and frame; Wine then draws them
# itself when its windows are unmanaged. A real display's window manager should manage them.
window_management() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$1" /f >/dev/null 2>&1 || true
}

if [ -n "${DISPLAY:-}" ]; then
  window_management Y
  echo "run: starting Orvalis on $DISPLAY; close its window or press Ctrl+C to stop it"
  start_program
  wait "$wine_pid" || true
  wine_pid=""
  exit 0
fi

setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "run: Xvfb did not start" >&2; exit 1; }
display_number=$(head -n1 "$work/display")
export DISPLAY=":$display_number"
echo "run: no DISPLAY set, so Orvalis runs on a virtual display of its own ($DISPLAY)"
window_management N

start_program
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
# The display is served to this machine only (from another one, forward the port over ssh),
# and even there only to whoever has the password made for this start: anyone else on the
# machine could otherwise watch and drive the program. A VNC password holds eight characters.
vnc_port=$((5900 + display_number))
# Four random bytes in hex: od reads no more than it is told to, so nothing in the pipe is cut
# short (under pipefail a reader that stops early would end this script).
vnc_password=$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n')
(umask 077 && x11vnc -storepasswd "$vnc_password" "$work/vnc.passwd" >/dev/null 2>&1)
setsid x11vnc -display "$DISPLAY" -rfbport "$vnc_port" -localhost -rfbauth "$work/vnc.passwd" \
  -forever -shared -quiet >"$work/vnc.log" 2>&1 </dev/null &
vnc_pid=$!
for _ in $(seq 50); do grep -q "PORT=$vnc_port" "$work/vnc.log" 2>/dev/null && break; sleep 0.1; done
if grep -q "PORT=$vnc_port" "$work/vnc.log" 2>/dev/null; then
  echo "run: to see and use it, point a VNC viewer at localhost:$vnc_port (display $DISPLAY)" \
    "with the password $vnc_password;" \
    "from another machine: ssh -L $vnc_port:localhost:$vnc_port this-machine, then the same"
else
  echo "run: the VNC server did not start (see the screenshot instead):" >&2
  tail -n 3 "$work/vnc.log" >&2 || true
  end_process "$vnc_pid"
  vnc_pid=""
fi
echo "run: Orvalis is running; press Ctrl+C to stop it"
wait "$wine_pid" || true
wine_pid=""
