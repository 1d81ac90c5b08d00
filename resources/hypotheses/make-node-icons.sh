#!/usr/bin/env bash
# Draws the node pictures of the hypotheses graph (run by hand after changing a picture; the strip
# is kept in the repository): one row of 74 icons of 16 x 16 pixels, index = shape + kind +
# selection. Shape: 0 several children, collapsed (a plus badge); 1 several children, expanded
# (a minus badge); 2 a node that goes on; 3 a dead end (a bar below). Kind: +0 found, +5 a group
# that found nothing here (dashed orange ring), +10 not found (hollow red ring), +20 on the best
# path (green), +30 not found on the best path (hollow green ring). Selection: +40, on a pale tile.
#   make-node-icons.sh        (needs ImageMagick)
set -euo pipefail
cd "$(dirname "$0")/images"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DARK='#2e3436'

disc() { # KIND -> drawing arguments of the node itself
  case $1 in
    0) echo "-fill '#3465a4' -stroke '#204a87' -draw 'circle 7,7 7,2'" ;;
    5) echo "-fill '#ffffff' -stroke '#f57900' -strokewidth 1.5 -draw 'stroke-dasharray 2 1.5 circle 7,7 7,2'" ;;
    10) echo "-fill '#ffffff' -stroke '#cc0000' -strokewidth 1.5 -draw 'circle 7,7 7,2'" ;;
    20) echo "-fill '#4e9a06' -stroke '#2d6a02' -draw 'circle 7,7 7,2'" ;;
    30) echo "-fill '#ffffff' -stroke '#4e9a06' -strokewidth 2 -draw 'circle 7,7 7,2'" ;;
  esac
}
shape() { # SHAPE -> drawing arguments of the badge
  case $1 in
    0) echo "-fill '#ffffff' -stroke '$DARK' -strokewidth 1 -draw 'rectangle 10,10 15,15' -draw 'line 11,12.5 14,12.5' -draw 'line 12.5,11 12.5,14'" ;;
    1) echo "-fill '#ffffff' -stroke '$DARK' -strokewidth 1 -draw 'rectangle 10,10 15,15' -draw 'line 11,12.5 14,12.5'" ;;
    2) echo "" ;;
    3) echo "-fill none -stroke '$DARK' -strokewidth 2 -draw 'line 3,14 11,14'" ;;
  esac
}

for selection in 0 40; do
  for kind in 0 5 10 20 30; do
    for s in 0 1 2 3; do
      index=$((s + kind + selection))
      tile=""
      [ "$selection" = 40 ] && tile="-fill '#fce94f' -stroke none -draw 'roundrectangle 0,0 15,15 3,3'"
      eval convert -size 16x16 xc:none $tile $(disc "$kind") -strokewidth 1 $(shape "$s") "PNG32:$WORK/$index.png"
    done
  done
done
row=()
for i in $(seq 0 73); do
  [ -f "$WORK/$i.png" ] || convert -size 16x16 xc:none "PNG32:$WORK/$i.png"
  row+=("$WORK/$i.png")
done
convert -background none "${row[@]}" +append "PNG32:hypotheses-nodes.png"
