#!/usr/bin/env bash
# Draws the relation pictures (bitmaps 349-384, 64 x 64) and the chooser's legend pictures
# (bitmaps 418-422); run by hand after changing a picture, the PNG files are kept in the
# repository. Every relation picture shows the reference element as a grey box, the search area
# the relation allows as a blue area bounded by a solid blue edge, and the part of the reference
# element the relation is measured from as a dashed red line. The bound lies at the part for
# offset 0, away from the element for a positive offset and into it for a negative one.
#   make-relation-pictures.sh        (needs ImageMagick)
set -euo pipefail
cd "$(dirname "$0")/images"

BOX="24,22 40,42"                       # the reference element: left 24, top 22, right 40, bottom 42
AREA_FILL='#3465a455'
AREA_EDGE='#204a87'
PART_LINE='#cc0000'
SHIFT=8

# picture ID TYPE PART-COORDINATE SIGN: TYPE 0 left of, 1 right of, 2 above, 3 below.
picture() {
  local id=$1 type=$2 part=$3 sign=$4
  local bound area edge partline
  case $type in
    0) bound=$((part - sign * SHIFT)); area="rectangle 0,0 $bound,63"; edge="line $bound,0 $bound,63"; partline="line $part,4 $part,59" ;;
    1) bound=$((part + sign * SHIFT)); area="rectangle $bound,0 63,63"; edge="line $bound,0 $bound,63"; partline="line $part,4 $part,59" ;;
    2) bound=$((part - sign * SHIFT)); area="rectangle 0,0 63,$bound"; edge="line 0,$bound 63,$bound"; partline="line 4,$part 59,$part" ;;
    3) bound=$((part + sign * SHIFT)); area="rectangle 0,$bound 63,63"; edge="line 0,$bound 63,$bound"; partline="line 4,$part 59,$part" ;;
  esac
  convert -size 64x64 xc:white \
    -fill '#d3d7cf' -stroke '#555753' -strokewidth 1 -draw "rectangle $BOX" \
    -fill "$AREA_FILL" -stroke none -draw "$area" \
    -stroke "$AREA_EDGE" -strokewidth 2 -draw "$edge" \
    -stroke "$PART_LINE" -strokewidth 1 -fill none -draw "stroke-dasharray 3 2 $partline" \
    -stroke '#babdb6' -strokewidth 1 -fill none -draw "rectangle 0,0 63,63" "PNG32:relation-$id.png"
}

# row FIRST-ID TYPE PART-COORDINATE: the negative, positive and zero pictures of one part.
row() {
  picture "$1" "$2" "$3" -1
  picture "$(($1 + 1))" "$2" "$3" 1
  picture "$(($1 + 2))" "$2" "$3" 0
}

LEFT=24 RIGHT=40 XCENTER=32 TOP=22 BOTTOM=42 YCENTER=32
row 349 2 $TOP;  row 352 2 $BOTTOM; row 355 2 $YCENTER
row 358 3 $YCENTER; row 361 3 $TOP; row 364 3 $BOTTOM
row 367 0 $XCENTER; row 370 0 $RIGHT; row 373 0 $LEFT
row 376 1 $XCENTER; row 379 1 $LEFT; row 382 1 $RIGHT

# The legend: the search area, a positive offset, a negative offset, the reference element and
# the part the relation is measured from (24 x 16 each).
convert -size 24x16 xc:white -fill "$AREA_FILL" -stroke "$AREA_EDGE" -draw "rectangle 2,2 21,13" PNG32:legend-418.png
convert -size 24x16 xc:white -stroke "$PART_LINE" -draw "stroke-dasharray 3 2 line 4,2 4,13" \
  -stroke "$AREA_EDGE" -strokewidth 2 -draw "line 19,2 19,13" -stroke black -strokewidth 1 -draw "line 6,8 17,8" \
  -fill black -draw "polygon 17,5 20,8 17,11" PNG32:legend-419.png
convert -size 24x16 xc:white -stroke "$PART_LINE" -draw "stroke-dasharray 3 2 line 19,2 19,13" \
  -stroke "$AREA_EDGE" -strokewidth 2 -draw "line 4,2 4,13" -stroke black -strokewidth 1 -draw "line 6,8 17,8" \
  -fill black -draw "polygon 17,5 20,8 17,11" PNG32:legend-420.png
convert -size 24x16 xc:white -fill '#d3d7cf' -stroke '#555753' -draw "rectangle 2,2 21,13" PNG32:legend-421.png
convert -size 24x16 xc:white -stroke "$PART_LINE" -draw "stroke-dasharray 3 2 line 12,1 12,14" PNG32:legend-422.png
