#!/usr/bin/env bash
# Makes details-7x15.png, the two 7 by 15 pictures of the navigation's details button side by
# side: 0 more below (two chevrons pointing down), 1 less (two chevrons pointing up). Run by hand
# after changing a picture (needs ImageMagick); the strip is kept in the repository.
set -euo pipefail
cd "$(dirname "$0")"
C='#2e3436'
# Each chevron is a V two pixels thick.
down() { echo "polygon $1,$2 $(($1+3)),$(($2+3)) $(($1+6)),$2 $(($1+6)),$(($2+2)) $(($1+3)),$(($2+5)) $1,$(($2+2))"; }
up() { echo "polygon $1,$(($2+5)) $(($1+3)),$(($2+2)) $(($1+6)),$(($2+5)) $(($1+6)),$(($2+3)) $(($1+3)),$2 $1,$(($2+3))"; }
convert -size 14x15 xc:none +antialias -fill "$C" -stroke none \
  -draw "$(down 0 1)" -draw "$(down 0 7)" -draw "$(up 7 2)" -draw "$(up 7 8)" \
  PNG32:details-7x15.png
