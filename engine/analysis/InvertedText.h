#pragma once
// Text printed light on a dark ground: titles in a black, grey or coloured band, inverted table
// headers. The recogniser reads dark letters on light paper, and its own trial of inverted lines
// misreads them or costs a second pass per line; so the dark grounds that hold light,
// letter-shaped holes are found, and their letters alone are read as dark ink. Only such grounds
// are looked at, never the whole page a second time.
#include <vector>

#include "CTextRecognizer.h"
#include "PixHandle.h"
#include "teppaobj/CRect.h"

namespace FormLayout {

struct CInvertedText {
    TObj::CRect Box;   // pixels of the page
    CPix Letters;      // 1-bit, the box's size: the light letters, as ink
};

// The dark grounds with light letters in them. `grey` is the page in grey, or null for a page
// scanned in black and white (then `binary` serves); `paper` is the grey of its paper. Grounds
// outside `area` or touching `skip` (pictures, barcodes) are left alone.
std::vector<CInvertedText> FindInvertedText(PIX* grey, PIX* binary, int paper, int resolution, const TObj::CRect& area,
    const std::vector<TObj::CRect>& skip);

// The words of the grounds' letters, read apart from the page (whose layout they would change:
// a title read beside a table can split its rows into columns), in the page's pixels.
CRecognizedText ReadInvertedText(const std::vector<CInvertedText>& grounds, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress);

// The grounds' letters as the page's letter shapes: among the page's shapes a ground is one dark
// shape, its letters holes in it, which tell nothing of how many letters a reading of it holds.
std::vector<CAnalysisComponent> LetterShapesOnGrounds(const std::vector<CInvertedText>& grounds);

// `page`'s words on the grounds (the ground read as marks, or misread inverted) replaced by `read`.
void ReplaceInvertedWords(CRecognizedText& page, const std::vector<CInvertedText>& grounds, CRecognizedText read);

} // namespace FormLayout
