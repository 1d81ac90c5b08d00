#!/usr/bin/env bash
# Draws the node icons of the objects tree (run by hand after changing a picture; the strips are
# kept in the repository). One row holds 87 icons of 16 x 16 pixels by icon index: blocks 0-19
# (the second ten are blocks whose region has no source, marked red), the template 20, elements
# 21-39 optional, 41-59 required, 61-79 stop (the same picture on a blue or red tile), the
# classification tree 80, classes 81-83, layout names 84-86. tree-icons-1.png holds the normal
# row and the row with errors (a red badge); tree-icons-2.png the switched-off rows (faded).
# Also the move and copy cursors of a drag.
#   make-tree-icons.sh        (needs ImageMagick and the DejaVu fonts)
set -euo pipefail
cd "$(dirname "$0")/images"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FONT=DejaVu-Sans-Bold
OUTLINE='#2e3436'

blank() { convert -size 16x16 xc:none "PNG32:$WORK/$1.png"; }
draw() { # INDEX DRAW-ARGUMENTS...
  local index=$1; shift
  convert -size 16x16 xc:none "$@" "PNG32:$WORK/$index.png"
}
letter() { # INDEX TILE-FILL TILE-STROKE TEXT-COLOUR TEXT [POINTSIZE]
  draw "$1" -fill "$2" -stroke "$3" -draw "roundrectangle 1,1 14,14 3,3" \
    -stroke none -fill "$4" -font "$FONT" -pointsize "${6:-9}" -gravity center -annotate +0+0 "$5"
}

# Blocks: a square frame by kind; the second ten carry a red corner (no source).
BLOCK_TEXT=(' ' T B V P '#' U G R V)
BLOCK_COLOUR=('#888a85' '#3465a4' '#555753' '#4e9a06' '#75507b' '#c17d11' '#888a85' '#204a87' '#204a87' '#4e9a06')
for i in $(seq 1 9); do
  letter "$i" '#ffffff' "${BLOCK_COLOUR[$i]}" "${BLOCK_COLOUR[$i]}" "${BLOCK_TEXT[$i]}"
  convert "$WORK/$i.png" -fill '#cc0000' -stroke none -draw "polygon 9,15 15,15 15,9" "PNG32:$WORK/$((i + 10)).png"
done
# The checkmark group holds checkmarks; the repeatable group shows two frames.
draw 9 -fill '#ffffff' -stroke '#4e9a06' -draw "rectangle 1,1 14,14" -draw "polyline 3,8 6,11 12,4" \
  -draw "line 3,3 12,3"
convert "$WORK/9.png" -fill '#cc0000' -stroke none -draw "polygon 9,15 15,15 15,9" "PNG32:$WORK/19.png"
draw 0 -fill '#eeeeec' -stroke "$OUTLINE" -draw "rectangle 4,1 14,10" -draw "rectangle 1,5 11,14"
blank 10
# The template: a page.
draw 20 -fill '#ffffff' -stroke "$OUTLINE" -draw "polygon 3,1 10,1 13,4 13,14 3,14" \
  -stroke '#3465a4' -draw "line 5,6 11,6" -draw "line 5,9 11,9" -draw "line 5,12 9,12"

# Elements by icon index: the glyph on a white tile (optional), a blue tile (required) or a
# red tile (stop).
declare -A GLYPH=([21]='&' [22]='|' [23]='A' [24]='—' [25]='□' [26]='‖' [27]='ab' [28]='¶' [29]='◧' [30]='D'
  [31]='K' [32]='▦' [33]='☎' [34]='$' [35]=' ' [36]='⬚' [37]='H' [38]='F' [39]='R')
for base in $(seq 21 39); do
  glyph=${GLYPH[$base]}
  size=10
  [ "$glyph" = ab ] && size=8
  letter "$base" '#ffffff' '#555753' '#204a87' "$glyph" "$size"
  letter "$((base + 20))" '#3465a4' '#204a87' '#ffffff' "$glyph" "$size"
  letter "$((base + 40))" '#cc0000' '#a40000' '#ffffff' "$glyph" "$size"
done
blank 40; blank 60; blank 35; blank 55; blank 75
# The classification tree, classes by uniqueness (project, tree, none) and layout names.
draw 80 -stroke "$OUTLINE" -draw "line 4,3 4,13" -draw "line 4,7 9,7" -draw "line 4,12 9,12" \
  -fill '#c4a000' -draw "rectangle 2,1 6,4" -draw "rectangle 9,5 13,9" -draw "rectangle 9,10 13,14"
for pair in "81 #c4a000" "82 #4e9a06" "83 #3465a4"; do
  set -- $pair
  draw "$1" -fill "$2" -stroke "$OUTLINE" -draw "polygon 1,4 6,4 7,6 14,6 14,13 1,13"
done
draw 84 -fill '#fce94f' -stroke "$OUTLINE" -draw "polygon 1,4 10,4 14,8 10,12 1,12" -fill "$OUTLINE" -draw "point 10,8"
convert "$WORK/84.png" -stroke '#4e9a06' -strokewidth 2 -draw "line 3,8 7,8" -draw "line 5,6 5,10" "PNG32:$WORK/85.png"
convert "$WORK/84.png" -fill none -stroke '#4e9a06' -strokewidth 2 -draw "polyline 2,8 4,10 8,5" "PNG32:$WORK/86.png"

row=()
for i in $(seq 0 86); do
  [ -f "$WORK/$i.png" ] || blank "$i"
  row+=("$WORK/$i.png")
done
convert -background none "${row[@]}" +append "PNG32:$WORK/normal.png"
# With errors: a red badge in the lower right corner.
convert -size 16x16 xc:none -fill '#cc0000' -stroke '#ffffff' -draw "circle 12,12 12,8" \
  -stroke none -fill '#ffffff' -draw "rectangle 11,10 12,12" -draw "point 11,14 " -draw "point 12,14" "PNG32:$WORK/badge.png"
errors=()
for i in $(seq 0 86); do
  convert "$WORK/$i.png" "$WORK/badge.png" -composite "PNG32:$WORK/e$i.png"
  errors+=("$WORK/e$i.png")
done
convert -background none "${errors[@]}" +append "PNG32:$WORK/errors.png"
convert -background none "$WORK/normal.png" "$WORK/errors.png" +append "PNG32:tree-icons-1.png"
# Switched off: grey and faded, with and without the badge.
convert "$WORK/normal.png" -colorspace Gray -channel A -evaluate multiply 0.5 +channel "PNG32:$WORK/off.png"
convert "$WORK/errors.png" -colorspace Gray -channel A -evaluate multiply 0.5 +channel "PNG32:$WORK/offerrors.png"
convert -background none "$WORK/off.png" "$WORK/offerrors.png" +append "PNG32:tree-icons-2.png"

# Drag cursors: an arrow with a page (move) and with a plus (copy).
cursor() {
  convert -size 24x24 xc:none -fill '#ffffff' -stroke '#000000' -draw "polygon 1,1 1,15 5,11 8,17 10,16 7,10 12,10" \
    -fill '#eeeeec' -draw "rectangle 12,13 22,22" "$@"
}
cursor "PNG32:drag-move.png"
cursor -fill none -stroke '#000000' -strokewidth 2 -draw "line 17,15 17,21" -draw "line 14,18 20,18" "PNG32:drag-copy.png"
