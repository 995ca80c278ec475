#!/usr/bin/env bash
# Draws the four 17 x 17 status stars (window legend and report icons) into data/html/.
# Run by hand when the stars change; the build only copies the committed GIFs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/data/html"
# The packaged ImageMagick, not whatever else may be called convert on PATH.
convert=/usr/bin/convert
[ -x "$convert" ] || { echo "make-stars.sh: $convert not found (Debian package imagemagick)" >&2; exit 1; }

# A five-pointed star, point up, centred on pixel (8, 8): ten corners alternating between the
# outer and the inner radius. The inner radius is a little fuller than a regular star's so the
# shape still reads as a star at this size.
star_polygon() {
  awk 'BEGIN {
    pi = atan2(0, -1); cx = 8; cy = 8.8; outer = 8.2; inner = 3.6
    for (k = 0; k < 10; k++) {
      r = (k % 2 == 0) ? outer : inner
      a = -pi / 2 + k * pi / 5
      printf "%s%.2f,%.2f", (k ? " " : ""), cx + r * cos(a), cy + r * sin(a)
    }
  }'
}

# name fill outline
draw() {
  "$convert" -size 17x17 xc:none \
    -fill "$2" -stroke "$3" -strokewidth 0.8 -draw "polygon $(star_polygon)" \
    +dither -colors 64 "GIF:$out/$1.gif"
}

mkdir -p "$out"
draw green  '#46D518' '#2E8C10'
draw yellow '#FBC800' '#A88600'
draw purple '#865A94' '#573A61'
draw red    '#D53618' '#8C2410'
echo "Wrote green.gif, yellow.gif, purple.gif and red.gif to $out"
