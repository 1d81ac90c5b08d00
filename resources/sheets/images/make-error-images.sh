#!/usr/bin/env bash
# Makes error-images-16.png, the strip of the errors tab and list (bitmap 259): 0 error,
# 1 warning, 2 section header, each 16 x 15. Run by hand after changing a picture; the strip is
# kept in the repository.   make-error-images.sh   (needs ImageMagick)
set -euo pipefail
cd "$(dirname "$0")"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
convert -size 16x15 xc:none -fill '#cc0000' -stroke '#a40000' -draw "circle 7.5,7 7.5,0.5" \
  -stroke white -strokewidth 2 -draw "line 5,4.5 10,9.5" -draw "line 10,4.5 5,9.5" "$WORK/0.png"
convert -size 16x15 xc:none -fill '#edd400' -stroke '#c4a000' -draw "polygon 7.5,0.5 15,14 0,14" \
  -fill '#2e3436' -stroke none -draw "rectangle 7,4 8,9" -draw "rectangle 7,11 8,12" "$WORK/1.png"
convert -size 16x15 xc:none -fill '#eeeeec' -stroke '#3465a4' -draw "rectangle 1,1 14,13" \
  -stroke '#3465a4' -draw "line 3,4 12,4" -draw "line 3,7 12,7" -draw "line 3,10 9,10" "$WORK/2.png"
convert "$WORK/0.png" "$WORK/1.png" "$WORK/2.png" +append -depth 8 error-images-16.png
