#!/usr/bin/env bash
# Makes the classification log's icon strip (run by hand after changing a source picture; the
# strip is kept in the repository): seven icons of 16 x 14 pixels. 0-2 the classes of uniqueness
# 2, 1 and 0 (the objects tree's class pictures), 3-6 the page outcomes succeeded, several or
# similar, wrong and not classified (the batch list's outcome pictures).
#   make-log-icons.sh        (needs ImageMagick)
set -euo pipefail
cd "$(dirname "$0")"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
piece() { # SOURCE INDEX OUT
  convert "$1" -crop "16x16+$(($2 * 16))+0" +repage -crop 16x14+0+1 +repage "PNG32:$3"
}
piece ../objects-tree/images/tree-icons-1.png 83 "$WORK/0.png"
piece ../objects-tree/images/tree-icons-1.png 82 "$WORK/1.png"
piece ../objects-tree/images/tree-icons-1.png 81 "$WORK/2.png"
piece images/batch-rows-16.png 27 "$WORK/3.png"
piece images/batch-rows-16.png 28 "$WORK/4.png"
piece images/batch-rows-16.png 29 "$WORK/5.png"
piece images/batch-rows-16.png 30 "$WORK/6.png"
convert "$WORK"/{0,1,2,3,4,5,6}.png +append "PNG32:images/classification-log-16.png"
