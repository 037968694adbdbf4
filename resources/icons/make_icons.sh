#!/usr/bin/env bash
# Remakes the program's two icons from the drawing commands below: a yellow folder with a blue
# "rename" arrow across it. The .ico files are committed, so the build never needs ImageMagick;
# run this only after changing the artwork.
# Usage: resources/icons/make_icons.sh      (needs ImageMagick's convert)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# draw SIZE OUT: the artwork on a 32-unit grid, scaled to SIZE pixels, 32 bits per pixel.
draw() {
  local size=$1 out=$2
  local s
  s=$(awk -v n="$size" 'BEGIN { printf "%.4f", n / 32 }')
  convert -size "${size}x${size}" xc:none \
    -draw "affine $s,0,0,$s,0,0
           fill #C98A12 stroke none
           polygon 2,7 12,7 14,10 30,10 30,27 2,27
           fill #F5C242 stroke #B07A0C stroke-width 1
           polygon 2,12 30,12 30,27 2,27
           fill #1E5FBF stroke none
           polygon 5,18 19,18 19,14 27,20 19,26 19,22 5,22" \
    -define png:color-type=6 "PNG32:$out"
}

# Every size Windows asks for at 100 % to 200 % scaling and in Explorer's views: the caption's
# small icon is 16 px at 96 DPI, 24 px at 144 DPI; the large one 32 and 48 px; 256 px for the
# largest views. The small icon holds them all too, so a loader asking it for any size gets an
# image drawn for that size rather than a stretched one.
sizes="16 20 24 32 40 48 64 256"
images=()
for size in $sizes; do
  draw "$size" "$work/icon-$size.png"
  images+=("$work/icon-$size.png")
done

# 32 bits per pixel (colour plus alpha); the 256 px image is stored as PNG, as Windows expects
# of that size.
convert "${images[@]}" "$here/orvalis_large.ico"
convert "${images[@]}" "$here/orvalis_small.ico"
