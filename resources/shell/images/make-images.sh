#!/usr/bin/env bash
# Makes the toolbar image strips of the main frame (run by hand after changing a picture; the
# strips are kept in the repository). General commands take their pictures from the Adwaita
# icon theme (see ADWAITA-LICENSE.txt); the tools of the image view are drawn here, on a
# 48-pixel canvas that is then reduced to 16 and 24 pixels.
#   make-images.sh            (needs ImageMagick and adwaita-icon-theme)
set -euo pipefail
cd "$(dirname "$0")"
THEME=/usr/share/icons/Adwaita
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

OUTLINE='#2e3436'
PAPER='#ffffff'
BLUE='#3465a4'
GREEN='#4e9a06'
RED='#cc0000'

themed() { # NAME: 16 and 24 pixel pictures of a theme icon
  convert "$THEME/48x48/legacy/$1.png" -filter Lanczos -resize 16x16 "$WORK/$1-16.png"
  cp "$THEME/24x24/legacy/$1.png" "$WORK/$1-24.png"
}

drawn() { # NAME DRAW-ARGUMENTS...: a picture drawn on 48 pixels
  local name=$1; shift
  convert -size 48x48 xc:none -strokewidth 3 "$@" "$WORK/$name-48.png"
  convert "$WORK/$name-48.png" -filter Lanczos -resize 16x16 "$WORK/$name-16.png"
  convert "$WORK/$name-48.png" -filter Lanczos -resize 24x24 "$WORK/$name-24.png"
}

box() { echo "-fill $PAPER -stroke $OUTLINE -draw \"rectangle 6,10 36,38\""; }

for n in document-new document-open document-save insert-image folder-new document-properties \
         edit-find-replace applications-science help-browser; do themed "$n"; done

drawn select -fill "$PAPER" -stroke "$OUTLINE" -draw "polygon 14,4 14,40 22,32 28,45 34,42 28,30 39,30"
drawn create-box -fill none -stroke "$BLUE" -draw "stroke-dasharray 5 3 rectangle 4,8 34,38" \
  -stroke "$GREEN" -strokewidth 5 -draw "line 38,22 38,44" -draw "line 27,33 47,33"
drawn delete-box -fill "$PAPER" -stroke "$OUTLINE" -draw "rectangle 4,8 34,38" \
  -stroke "$RED" -strokewidth 5 -draw "line 28,26 44,42" -draw "line 44,26 28,42"
drawn add-part -fill "#d3e3f5" -stroke "$BLUE" -draw "rectangle 4,8 34,38" \
  -stroke "$GREEN" -strokewidth 5 -draw "line 38,22 38,44" -draw "line 27,33 47,33"
drawn remove-part -fill "#d3e3f5" -stroke "$BLUE" -draw "rectangle 4,8 34,38" \
  -stroke "$RED" -strokewidth 5 -draw "line 27,36 47,36"
drawn create-element -fill "$BLUE" -stroke "$OUTLINE" -draw "rectangle 6,12 40,36" \
  -fill "$PAPER" -stroke none -draw "rectangle 11,19 35,22" -draw "rectangle 11,27 28,30"
drawn create-element-area -fill none -stroke "$GREEN" -draw "stroke-dasharray 5 3 rectangle 2,4 46,44" \
  -fill "$BLUE" -stroke "$OUTLINE" -draw "rectangle 10,14 38,34" \
  -fill "$PAPER" -stroke none -draw "rectangle 14,20 34,23" -draw "rectangle 14,27 28,30"
drawn measure -fill "#fce94f" -stroke "$OUTLINE" -draw "polygon 4,30 30,4 44,18 18,44" \
  -strokewidth 2 -draw "line 12,30 16,34" -draw "line 18,24 22,28" -draw "line 24,18 28,22" -draw "line 30,12 34,16"
drawn hand -fill none -stroke "$OUTLINE" -strokewidth 4 \
  -draw "line 24,4 24,44" -draw "line 4,24 44,24" \
  -fill "$OUTLINE" -draw "polygon 24,2 18,10 30,10" -draw "polygon 24,46 18,38 30,38" \
  -draw "polygon 2,24 10,18 10,30" -draw "polygon 46,24 38,18 38,30"
drawn vertical-splitter -fill "$PAPER" -stroke "$OUTLINE" -draw "rectangle 4,6 44,42" \
  -stroke "$BLUE" -strokewidth 5 -draw "line 24,6 24,42"
drawn horizontal-splitter -fill "$PAPER" -stroke "$OUTLINE" -draw "rectangle 4,6 44,42" \
  -stroke "$BLUE" -strokewidth 5 -draw "line 4,24 44,24"
drawn delete-splitter -fill "$PAPER" -stroke "$OUTLINE" -draw "rectangle 4,6 38,42" \
  -stroke "$BLUE" -strokewidth 5 -draw "line 21,6 21,42" \
  -stroke "$RED" -draw "line 30,28 46,44" -draw "line 46,28 30,44"
drawn blank -draw "point 0,0" -alpha transparent

strip() { # FILE SIZE PICTURE...: the pictures side by side; a disabled strip beside it
  local file=$1 size=$2; shift 2
  local parts=()
  for p in "$@"; do parts+=("$WORK/$p-$size.png"); done
  convert -background none "${parts[@]}" +append "PNG32:$file.png"
  convert "$file.png" -colorspace Gray -channel A -evaluate multiply 0.45 +channel "PNG32:$file-disabled.png"
}

GENERAL1=(document-new document-open document-save insert-image folder-new)
GENERAL2=(document-properties edit-find-replace applications-science help-browser)
TOOLS=(select create-box delete-box add-part remove-part create-element measure hand vertical-splitter horizontal-splitter delete-splitter)
TOOLS_AREA=(select create-box delete-box add-part remove-part create-element-area measure hand vertical-splitter horizontal-splitter delete-splitter)
TRAINING=(select create-element delete-box measure hand)
TRAINING_AREA=(select create-element-area delete-box measure hand)
CLASSIFIER=(select measure hand)

for size in 16 24; do
  strip "general1-$size" $size "${GENERAL1[@]}"
  strip "general2-$size" $size "${GENERAL2[@]}"
  strip "tools-$size" $size "${TOOLS[@]}"
  strip "tools-area-$size" $size "${TOOLS_AREA[@]}"
  strip "training-$size" $size "${TRAINING[@]}"
  strip "training-area-$size" $size "${TRAINING_AREA[@]}"
  strip "classifier-$size" $size "${CLASSIFIER[@]}"
  strip "combo-$size" $size blank
done
# The program's icon.
convert "$WORK/create-element-48.png" "PNG32:studio-48.png"
# The splash picture: the program's name over a page with boxes, as the studio draws them.
convert -size 480x280 gradient:'#204a87-#3465a4' \
  -fill '#ffffff' -stroke '#2e3436' -strokewidth 2 -draw "rectangle 300,40 440,240" \
  -fill none -stroke '#d07132' -strokewidth 3 -draw "rectangle 314,58 426,88" \
  -stroke '#00ab22' -draw "rectangle 314,104 400,170" -stroke '#d07132' -draw "rectangle 314,186 426,222" \
  -stroke none -fill '#ffffff' -font DejaVu-Sans-Bold -pointsize 34 -draw "text 30,130 'Praxel Studio'" \
  -font DejaVu-Sans -pointsize 15 -draw "text 32,162 'Layouts for document capture'" \
  -pointsize 12 -draw "text 32,250 'Starting...'" "PNG24:splash.png"
# The element browser's refresh button: an arrow going round, 16 pixels.
convert -size 48x48 xc:none -fill none -stroke "$BLUE" -strokewidth 6 -draw "arc 9,12 39,42 0,270" \
  -fill "$BLUE" -stroke none -draw "polygon 37,12 23,1 23,23" "$WORK/refresh-48.png"
convert "$WORK/refresh-48.png" -filter Lanczos -resize 16x16 "PNG32:refresh-16.png"
