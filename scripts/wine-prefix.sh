#!/usr/bin/env bash
# Makes a Wine prefix ready for Orvalis: initialised, with the dialog fonts mapped to a CJK font
# so Japanese text renders (IPAPGothic: its proportional kana fit the dialogs' labels, which the
# monospaced VL Gothic cuts short), and with Wine's Marlett font, from which Wine draws the
# caption buttons' glyphs. With --test it also turns off window management, which bare Xvfb
# lacks (Wine otherwise waits about 2 s on every window it hides or destroys).
# Usage: scripts/wine-prefix.sh [--test] PREFIX        (WINEPREFIX is set from PREFIX)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

test_prefix=0
if [ "${1:-}" = "--test" ]; then test_prefix=1; shift; fi
export WINEPREFIX=${1:?usage: wine-prefix.sh [--test] PREFIX}
export WINEDEBUG=-all

# The stamp names this setup too, so a prefix made before it changed takes the new one.
setup_sum=$(cat "$root/scripts/wine-prefix.sh" "$root"/scripts/wine/*.reg | cksum | cut -d" " -f1)
stamp="$WINEPREFIX/.orvalis-ready-$test_prefix-$setup_sum"
[ -f "$stamp" ] && exit 0

# Wine draws the glyphs of the caption buttons (the close box's cross is Marlett's "r"), of menu
# check marks and of submenu arrows with its own Marlett font. Debian's fonts-wine installs it
# in /usr/share/wine/fonts, but Debian's Wine never reads that folder: it looks for its own fonts
# at "<data folder>\../fonts", a name Windows paths cannot hold, and fontconfig does not list
# that folder either. Fonts in the prefix's Windows\Fonts folder are always loaded, so Marlett
# goes there; it alone, so that the dialogs keep the fonts that fonts.reg maps them to.
marlett=$(dpkg-query -L fonts-wine 2>/dev/null | grep -i '/marlett\.ttf$' | head -n1 || true)
[ -n "$marlett" ] && [ -f "$marlett" ] || {
  echo "wine-prefix: Marlett not found: install fonts-wine (scripts/setup.sh does)" >&2
  exit 1
}

mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
wine regedit /S "$(winepath -w "$root/scripts/wine/fonts.reg" 2>/dev/null)" >/dev/null 2>&1
if [ "$test_prefix" -eq 1 ]; then
  wine regedit /S "$(winepath -w "$root/scripts/wine/unmanaged.reg" 2>/dev/null)" >/dev/null 2>&1
fi
wineserver -w
cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
rm -f "$WINEPREFIX"/.orvalis-ready-*
touch "$stamp"
