#!/usr/bin/env bash
# Makes the pictures of the fuzzy-interval editor and the symbols grid (run by hand after changing
# a picture; the files are kept in the repository).
#   fuzzy-zoom-16.png   the graph's zoom buttons, 16 x 16 each: 0 zoom in, 1 zoom out, 2 zoom to
#                       a rectangle, 3 centre the interval
#   cursor-*.png        the graph's cursors (corner, the two slopes, pan ready, panning, zoom
#                       rectangle) and the symbols grid's (add to / take from the selection)
#   make-editor-images.sh     (needs ImageMagick)
set -euo pipefail
cd "$(dirname "$0")"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

INK='#2e3436'
BLUE='#3465a4'
pic() { # NAME DRAW...: a 16 x 16 picture
  local name=$1; shift
  convert -size 16x16 xc:none "$@" "PNG32:$WORK/$name.png"
  echo "$WORK/$name.png"
}

# Magnifiers with a plus and a minus, the rectangle zoom (a dotted frame with a magnifier) and
# centring (a trapezoid about a middle line).
LENS=(-fill '#ffffff' -stroke "$BLUE" -strokewidth 2 -draw "circle 6.5,6.5 6.5,1.5" -draw "line 10,10 14.5,14.5")
convert -background none \
  $(pic zoom-in "${LENS[@]}" -stroke "$INK" -strokewidth 1.5 -draw "line 4,6.5 9,6.5" -draw "line 6.5,4 6.5,9") \
  $(pic zoom-out "${LENS[@]}" -stroke "$INK" -strokewidth 1.5 -draw "line 4,6.5 9,6.5") \
  $(pic zoom-rect -fill none -stroke "$INK" -strokewidth 1 -draw "stroke-dasharray 2 1 rectangle 0.5,0.5 12.5,10.5" \
      -stroke "$BLUE" -strokewidth 2 -draw "circle 10,10 10,7" -draw "line 12,12 15,15") \
  $(pic centre -fill none -stroke '#4e9a06' -strokewidth 1.5 -draw "polyline 1,14 5,4 11,4 15,14" \
      -stroke "$INK" -strokewidth 1 -draw "line 8,1 8,15") \
  +append "PNG32:fuzzy-zoom-16.png"

# Cursors, 24 x 24, black with a white edge so that they show on the graph and on the grid.
outlined() { # FILE DRAW...: the drawing twice, wide in white and then in black
  local file=$1; shift
  convert -size 24x24 xc:none -fill '#ffffff' -stroke '#ffffff' -strokewidth 3 "$@" \
    -fill '#000000' -stroke '#000000' -strokewidth 1 "$@" "PNG32:$file"
}
ARROWS4=(-draw "line 12,2 12,22" -draw "line 2,12 22,12" -draw "polygon 12,1 9,5 15,5" -draw "polygon 12,23 9,19 15,19"
  -draw "polygon 1,12 5,9 5,15" -draw "polygon 23,12 19,9 19,15")
outlined cursor-corner.png "${ARROWS4[@]}"
outlined cursor-left-slope.png -draw "line 4,20 20,4" -draw "polygon 3,21 3,15 9,21" -draw "polygon 21,3 15,3 21,9"
outlined cursor-right-slope.png -draw "line 4,4 20,20" -draw "polygon 3,3 9,3 3,9" -draw "polygon 21,21 15,21 21,15"
# Pan ready: the four arrows around an open square; panning: around a filled one.
outlined cursor-panning.png "${ARROWS4[@]}" -draw "rectangle 8,8 16,16"
convert cursor-panning.png -fill '#ffffff' -stroke none -draw "rectangle 9,9 15,15" "PNG32:cursor-pan.png"
outlined cursor-zoom-rect.png -draw "line 6,1 6,11" -draw "line 1,6 11,6" -fill none -draw "rectangle 10,10 22,20"
# The grid: an arrow with a plus (select) or a minus (deselect).
grid_cursor() {
  convert -size 24x24 xc:none -fill '#ffffff' -stroke '#000000' -draw "polygon 1,1 1,15 5,11 8,17 10,16 7,10 12,10" \
    -fill '#ffffff' -draw "rectangle 12,13 22,22" -fill none -stroke '#000000' -strokewidth 2 "$@"
}
grid_cursor -draw "line 17,15 17,20" -draw "line 14,18 20,18" "PNG32:cursor-select.png"
grid_cursor -draw "line 14,18 20,18" "PNG32:cursor-deselect.png"
