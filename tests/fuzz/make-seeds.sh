#!/bin/sh
# First seeds for the page data and page add harnesses, all written by the program itself or made
# here: small page files of each kind the adder reads, and the page data of a matched page.
#   tests/fuzz/make-seeds.sh <fuzz build folder> <corpus folder> <a scanned page file>
set -eu
build=$1
corpus=$2
page=$3
mkdir -p "$corpus/page-add" "$corpus/image-objects" "$corpus/page-data" "$corpus/drafts" "$corpus/draft-boxes" \
  "$corpus/classifier-model" "$corpus/round-trip"

# Small pages of each file kind and depth.
cd "$corpus/page-add"
convert -size 40x30 xc:white -fill black -draw 'rectangle 5,5 20,12' -depth 1 -compress Group4 bilevel.tif
convert -size 40x30 gradient:red-blue -compress LZW colour.tif
convert -size 40x30 xc:white -size 30x20 xc:gray -compress None two-pages.tif
convert -size 40x30 gradient: gray.png
convert -size 40x30 gradient:red-blue -type Palette palette.png
convert -size 40x30 gradient:red-blue -quality 50 colour.jpg
convert -size 40x30 gradient: -quality 50 gray.jpg
convert -size 40x30 gradient:red-blue colour.bmp
convert -size 40x30 xc:white -fill black -draw 'line 0,0 39,29' -monochrome bilevel.bmp
convert -size 40x30 gradient:red-blue colour.pcx
convert -size 40x30 xc:white -size 30x20 xc:gray pages.dcx
python3 - <<'PDF'
objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
           b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 60 40] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
           None, b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
content = b"0 0 0 rg 5 5 20 10 re f 0.5 g 30 5 20 10 re f BT /F1 8 Tf 5 25 Td (Total 12) Tj ET"
objects[3] = b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"
out, offsets = b"%PDF-1.4\n", []
for i, o in enumerate(objects):
    offsets.append(len(out))
    out += b"%d 0 obj\n" % (i + 1) + o + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1) + b"".join(b"%010d 00000 n \n" % o for o in offsets)
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
open("page.pdf", "wb").write(out)
PDF
cd - >/dev/null

# The page data of a page analysed and matched: kind 1 alone, kinds 2/4 and 8/16 after the byte
# that makes PageDataFuzz read them as a reference layout (3), a matched one (1) or hypotheses (0).
work=$(mktemp -d)
"$build/fuzz/MakeFuzzSeeds" "$work/seeds.zqm" "$page"
db="$work/seeds.zqm"
sqlite3 "$db" "select writefile('$corpus/image-objects/kind1-' || page_id, content) from page_data where kind = 1" >/dev/null
for kind in 2 4 8 16; do
  case $kind in 2) lead=03 ;; 4) lead=01 ;; *) lead=00 ;; esac
  for id in $(sqlite3 "$db" "select page_id from page_data where kind = $kind"); do
    out="$corpus/page-data/kind$kind-$id"
    printf "\\$(printf '%03o' 0x$lead)" > "$out"
    sqlite3 "$db" "select hex(content) from page_data where kind = $kind and page_id = $id" | xxd -r -p >> "$out"
  done
done
# The drafts and the page's draft boxes (kind 32); the project itself for the round trip, and
# copies of it whose counters are at their last values.
sqlite3 "$db" "select writefile('$corpus/drafts/drafts', content) from objects where name = 'drafts'" >/dev/null
sqlite3 "$db" "select writefile('$corpus/draft-boxes/kind32-' || page_id, content) from page_data where kind = 32" >/dev/null
cp "$db" "$corpus/round-trip/seeds.zqm"
cp "$db" "$corpus/round-trip/counters-at-end.zqm"
sqlite3 "$corpus/round-trip/counters-at-end.zqm" \
  "update project_info set value = 2147483646 where key in ('next_page_id', 'next_document_id')"
rm -rf "$work"

# A stored classifier model of one part with two classes and three features (little-endian
# numbers; small values are zigzag varints): time, version 1, threshold, pages, one part.
python3 - "$corpus/classifier-model/two-classes" <<'MODEL'
import struct, sys
data = struct.pack("<q", 0) + bytes([2]) + struct.pack("<di", 0.5, 6) + bytes([2])
data += struct.pack("<iIi", 2, 1, 3) + bytes([4]) + struct.pack("<ii", 4, 7)
data += struct.pack("<8f", *range(1, 9))
open(sys.argv[1], "wb").write(data)
MODEL
ls -l "$corpus"/*
