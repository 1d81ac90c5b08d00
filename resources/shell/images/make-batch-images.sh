#!/usr/bin/env bash
# Makes batch-rows-16.png, the strip of 16-pixel pictures of the batch list (bitmap 206): row
# states, column headers, check boxes and classification outcomes, in the order the list's
# image indexes name them. Run by hand after changing a picture; the strip is kept in the
# repository.   make-batch-images.sh   (needs ImageMagick)
set -euo pipefail
cd "$(dirname "$0")"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
OUTLINE='#2e3436'; PAPER='#ffffff'; BLUE='#3465a4'; GREEN='#4e9a06'; RED='#cc0000'; ORANGE='#f57900'
GREY='#888a85'; YELLOW='#edd400'

n=0
pic() { # DRAW-ARGUMENTS...: the next picture of the strip
  convert -size 16x16 xc:none -strokewidth 1 "$@" "$WORK/$(printf %02d $n).png"
  n=$((n + 1))
}
page=(-fill "$PAPER" -stroke "$OUTLINE" -draw "polygon 3,1 10,1 13,4 13,14 3,14")
box=(-fill "$PAPER" -stroke "$OUTLINE" -draw "rectangle 2,2 13,13")
anchor=(-fill "$PAPER" -stroke "$BLUE" -draw "rectangle 2,2 13,13" -fill none -draw "rectangle 0,0 15,15")
tick=(-fill none -strokewidth 2 -draw "polyline 4,8 7,11 12,4")

pic "${page[@]}"                                                       # 0 page number
for bits in 0 1 2 3 4 5 6 7; do                                        # 1-8 page data kinds
  args=("${page[@]}")
  (( bits & 1 )) && args+=(-fill "$BLUE" -stroke none -draw "rectangle 5,9 8,12")
  (( bits & 2 )) && args+=(-fill "$ORANGE" -stroke none -draw "rectangle 5,4 11,6")
  (( bits & 4 )) && args+=(-fill "$GREEN" -stroke none -draw "polygon 9,9 12,9 12,12 9,12")
  pic "${args[@]}"
done
pic "${page[@]}"                                                       # 9 (spare)
pic "${page[@]}"                                                       # 10 (spare)
pic -fill none -stroke "$GREEN" -strokewidth 2 -draw "polyline 3,8 7,12 13,3"   # 11 present
pic -fill "$GREY" -stroke none -draw "circle 8,8 8,10"                 # 12 absent
pic -fill "$YELLOW" -stroke "$OUTLINE" -draw "polygon 1,2 14,2 14,10 6,10 3,14 4,10 1,10"  # 13 comment
pic -fill none -stroke "$ORANGE" -strokewidth 2 -draw "circle 8,8 8,2" -fill "$ORANGE" -draw "circle 8,8 8,6"  # 14 result
pic -fill "$YELLOW" -stroke "$OUTLINE" -draw "polygon 1,4 6,4 7,6 14,6 14,13 1,13"  # 15 source
pic -fill "$GREEN" -stroke none -draw "rectangle 7,2 9,14" -draw "rectangle 2,7 14,9"  # 16 area added
pic -fill "$RED" -stroke none -draw "rectangle 2,7 14,9"               # 17 area removed
pic -fill "$ORANGE" -stroke none -draw "rectangle 2,2 14,4" -draw "rectangle 7,2 9,14"  # 18 matched type
pic -fill "$GREEN" -stroke none -draw "rectangle 2,2 14,4" -draw "rectangle 7,2 9,14"   # 19 reference type
pic -fill none -stroke "$GREEN" -strokewidth 2 -draw "polyline 11,2 6,2 6,14 11,14"   # 20 reference document
pic -fill none -stroke "$ORANGE" -strokewidth 2 -draw "polyline 11,2 6,2 6,14 11,14"  # 21 matched document
pic "${box[@]}" -stroke "$GREEN" "${tick[@]}"                          # 22 training
pic "${box[@]}" -stroke "$OUTLINE" "${tick[@]}"                        # 23 checked
pic "${anchor[@]}" -stroke "$OUTLINE" "${tick[@]}"                     # 24 checked, clicked last
pic "${box[@]}"                                                        # 25 unchecked
pic "${anchor[@]}"                                                     # 26 unchecked, clicked last
pic -fill "$GREEN" -stroke none -draw "circle 8,8 8,1" -fill none -stroke "$PAPER" -strokewidth 2 -draw "polyline 4,8 7,11 12,5"  # 27 exact
pic -fill "$YELLOW" -stroke "$OUTLINE" -draw "circle 8,8 8,2" -fill "$OUTLINE" -stroke none -draw "rectangle 5,7 11,9"  # 28 among several
pic -fill "$RED" -stroke none -draw "circle 8,8 8,1" -stroke "$PAPER" -strokewidth 2 -draw "line 5,5 11,11" -draw "line 11,5 5,11"  # 29 not found
pic -fill "$GREY" -stroke none -draw "circle 8,8 8,1" -fill "$PAPER" -draw "rectangle 7,4 9,9" -draw "rectangle 7,11 9,12"  # 30 one side missing
pic -fill "$YELLOW" -stroke "$OUTLINE" -draw "polygon 1,6 6,1 14,1 14,14 6,14 1,9" -fill "$OUTLINE" -draw "circle 10,5 10,6"  # 31 class
convert "$WORK"/*.png +repage +append +repage -depth 8 batch-rows-16.png
