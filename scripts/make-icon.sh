#!/usr/bin/env bash
# Draws the program's icon (window icon, desktop menu) into data/icons/hicolor/<size>/apps/.
# Run by hand when the icon changes; the build only embeds and installs the committed PNGs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/data/icons/hicolor"
# The packaged ImageMagick, not whatever else may be called convert on PATH.
convert=/usr/bin/convert
[ -x "$convert" ] || { echo "make-icon.sh: $convert not found (Debian package imagemagick)" >&2; exit 1; }

# A five-pointed star, point up: ten corners alternating between the outer and the inner radius.
#   star centre_x centre_y outer inner
star() {
  awk -v cx="$1" -v cy="$2" -v outer="$3" -v inner="$4" 'BEGIN {
    pi = atan2(0, -1)
    for (k = 0; k < 10; k++) {
      r = (k % 2 == 0) ? outer : inner
      a = -pi / 2 + k * pi / 5
      printf "%s%.1f,%.1f", (k ? " " : ""), cx + r * cos(a), cy + r * sin(a)
    }
  }'
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A gold award star and a white quill on a blue tile, drawn once large and scaled down.
"$convert" -size 256x256 xc:none \
  -fill '#2B4C7E' -stroke '#1B3256' -strokewidth 6 -draw "roundrectangle 10,10 246,246 44,44" \
  -stroke '#A88600' -strokewidth 5 -fill '#FBC800' -draw "polygon $(star 104 118 86 38)" \
  -stroke '#C8D2E0' -strokewidth 3 -fill '#FFFFFF' \
  -draw "path 'M 222,34 C 170,52 132,104 116,170 L 126,176 C 150,118 186,78 222,34 Z'" \
  -stroke '#FFFFFF' -strokewidth 6 -fill none -draw "path 'M 120,172 L 96,226'" \
  "$work/large.png"
for size in 16 32 48 64 128 256; do
  mkdir -p "$out/${size}x${size}/apps"
  "$convert" "$work/large.png" -resize "${size}x${size}" -strip -define png:exclude-chunks=date,time \
    "$out/${size}x${size}/apps/quillmark.png"
done
echo "Wrote quillmark.png in 16 to 256 pixels to $out"
