#!/usr/bin/env bash
# Makes arrows-16.png, the six 16-pixel arrows of the list-editing buttons side by side:
# up, down, all back (<<), one back (<), all across (>>), one across (>). Run by hand after
# changing a picture (needs ImageMagick); the strip is kept in the repository.
set -euo pipefail
cd "$(dirname "$0")"
C='#2e3436'
convert -size 96x16 xc:none -fill "$C" -stroke none \
  -draw "polygon 8,2 14,9 10,9 10,14 6,14 6,9 2,9" \
  -draw "polygon 24,14 30,7 26,7 26,2 22,2 22,7 18,7" \
  -draw "polygon 34,8 40,2 40,14" -draw "polygon 40,8 46,2 46,14" \
  -draw "polygon 53,8 60,2 60,14" \
  -draw "polygon 66,2 72,8 66,14" -draw "polygon 72,2 78,8 72,14" \
  -draw "polygon 85,2 92,8 85,14" \
  arrows-16.png
