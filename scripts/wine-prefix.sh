#!/usr/bin/env bash
# Makes a Wine prefix ready for Orvalis: initialised, with the dialog fonts mapped to a CJK font
# so Japanese text renders (IPAPGothic: its proportional kana fit the dialogs' labels, which the
# monospaced VL Gothic cuts short). With --test it also turns off window management, which bare
# Xvfb lacks (Wine otherwise waits about 2 s on every window it hides or destroys).
# Usage: scripts/wine-prefix.sh [--test] PREFIX        (WINEPREFIX is set from PREFIX)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

test_prefix=0
if [ "${1:-}" = "--test" ]; then test_prefix=1; shift; fi
export WINEPREFIX=${1:?usage: wine-prefix.sh [--test] PREFIX}
export WINEDEBUG=-all

# The stamp names the font setup too, so a prefix made before it changed takes the new one.
fonts_sum=$(cksum <"$root/scripts/wine/fonts.reg" | cut -d" " -f1)
stamp="$WINEPREFIX/.orvalis-ready-$test_prefix-$fonts_sum"
[ -f "$stamp" ] && exit 0

mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
wine regedit /S "$(winepath -w "$root/scripts/wine/fonts.reg" 2>/dev/null)" >/dev/null 2>&1
if [ "$test_prefix" -eq 1 ]; then
  wine regedit /S "$(winepath -w "$root/scripts/wine/unmanaged.reg" 2>/dev/null)" >/dev/null 2>&1
fi
wineserver -w
touch "$stamp"
