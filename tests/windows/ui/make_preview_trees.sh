#!/bin/sh
# Makes the preview tests' two trees, natively, before the test program that reads them:
#   FOLDER/names   photos whose names hold a tab, a line feed, a unit separator (U+001F) and a
#                  right-to-left override (U+202E, UTF-8 E2 80 AE); no Win32 call can make the
#                  first three, and Wine lists them as they are;
#   FOLDER/many    250,000 photos, so many that planning them outlasts the progress dialog's
#                  delay by a second or more under Wine; made here in seconds, where Wine would
#                  take minutes.
# Usage: make_preview_trees.sh FOLDER
set -eu
rm -rf "$1"
mkdir -p "$1/names" "$1/many"
for name in 'IMG\t1.jpg' 'IMG\n2.jpg' 'IMG\0373.jpg' 'IMG\342\200\256gpj.4.exe'; do
  : >"$1/names/$(printf "$name")"
done
(cd "$1/many" && seq -f 'IMG_%06g.jpg' 1 250000 | xargs touch)
