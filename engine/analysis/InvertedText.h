#pragma once
// Text printed light on a dark ground: titles in a black, grey or coloured band, inverted table
// headers. The recogniser reads dark letters on light paper, and its own trial of inverted lines
// misreads them or costs a second pass per line; so the dark grounds that hold light,
// letter-shaped holes are found, and their letters are handed to it as dark ink in the ground's
// place. Only such grounds are looked at, never the whole page a second time.
#include <vector>

#include "PixHandle.h"
#include "teppaobj/CRect.h"

namespace FormLayout {

struct CInvertedText {
    TObj::CRect Box;   // pixels of the page
    CPix Ground;       // 1-bit, the box's size: the dark ground with all it encloses
    CPix Letters;      // 1-bit, the box's size: the light letters, as ink
};

// The dark grounds with light letters in them. `grey` is the page in grey, or null for a page
// scanned in black and white (then `binary` serves); `paper` is the grey of its paper. Grounds
// outside `area` or touching `skip` (pictures, barcodes) are left alone.
std::vector<CInvertedText> FindInvertedText(PIX* grey, PIX* binary, int paper, int resolution, const TObj::CRect& area,
    const std::vector<TObj::CRect>& skip);

// `text` (1-bit, the page's size) with each ground taken out and its letters put in as ink.
void PutInvertedText(PIX* text, const std::vector<CInvertedText>& found);

} // namespace FormLayout
