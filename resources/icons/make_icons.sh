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

draw 16 "$work/large-16.png"
draw 32 "$work/large-32.png"
draw 16 "$work/small-16.png"

# BMP-style entries at 32 bits per pixel (colour plus alpha), as the classic icon loader reads.
convert "$work/large-16.png" "$work/large-32.png" "$here/orvalis_large.ico"
convert "$work/small-16.png" "$here/orvalis_small.ico"
