#pragma once
// What the matcher sees of one page: words with their boxes, text lines, separators, barcodes
// and image objects, all in dots (1/300 inch) of the page. Page analysis fills it; tests may
// fill it by hand.
#include <functional>
#include <string>
#include <vector>

#include "Image/CBitmap.h"
#include "teppaobj/CRect.h"

namespace MorvathStudio::Matching {

struct CWord {
    std::u16string Text;
    TObj::CRect Box;
    double Confidence = 1;       // 0..1 as the recogniser reported it
    // The box of each character of Text, from the recogniser's letters; empty when not known.
    std::vector<TObj::CRect> Letters;
};

// Words of one text line in reading order (indices into CPageContent::Words).
struct CTextLine {
    std::vector<int> Words;
    TObj::CRect Box;
};

struct CSeparatorLine {
    TObj::CRect Box;
    int Direction = 1;           // TDirection: 0 vertical, 1 horizontal
};

struct CFoundBarcode {
    unsigned Type = 0;           // one barcode type bit; 0 for a kind the layout cannot name
    int Orientation = 1;         // one TBarcodeOrientation bit
    std::u16string Text;
    TObj::CRect Box;
};

struct CImageObject {
    TObj::CRect Box;
    int Kind = 4;                // TImageObjectType bit
};

struct CPageContent {
    int PageNumber = 1;
    TObj::CRect Page;            // the whole page in dots
    int Resolution = 300;        // of the image, pixels per inch
    double SkewDegrees = 0;      // positive: lines fall to the right
    std::vector<CWord> Words;
    std::vector<CTextLine> Lines;
    std::vector<CSeparatorLine> Separators;
    std::vector<CFoundBarcode> Barcodes;
    std::vector<CImageObject> ImageObjects;
    // Reads the page image (pixels at Resolution) for searches that compare pixels (logos);
    // empty when the page has no image.
    std::function<TObj::CPtr<Image::CBitmap>()> ReadImage;

    // Groups the words into lines when no lines were given: words whose heights overlap by
    // half once the skew is taken out go into one line, ordered left to right.
    void BuildLines();
    // Dots to image pixels and back at the page's resolution.
    TObj::CRect ToPixels(const TObj::CRect& dots) const;
    TObj::CRect ToDots(const TObj::CRect& pixels) const;
};

} // namespace MorvathStudio::Matching
