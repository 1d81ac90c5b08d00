#pragma once
// Page analysis between engine modules: what one page image holds before any layout is matched
// on it. The analyser (created by the name "Ellisar.PageAnalyzer") binarises the page, finds its
// skew and orientation, separators, connected components, white gaps, barcodes, and the words
// and recognition lines of the recogniser. The batch keeps a result as page data of kind 1 and
// the matcher builds its hypotheses from it.
//
// Units: every box, length and thickness is in dots of 1/300 inch on the analysed page, origin at
// its top left corner, right and bottom edges exclusive. A 200-dpi image of 1700 x 2200 pixels is
// a page of 2550 x 3300 dots. The analysed page is the image after the corrections the request
// asked for (quarter turns, deskew): see CPageAnalysis::AppliedQuarterTurns and AppliedDeskew.
#include <cstdint>
#include <vector>

#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace Image {
class CBitmap;
}

namespace FormLayout {

inline constexpr const char* ON_PageAnalyzer = "Ellisar.PageAnalyzer";                      // IPageAnalyzer
inline constexpr const char* ON_PageBinarizer = "Ellisar.PageBinarizer";                    // IPageBinarizer

// Dots per inch of the analysis geometry.
inline constexpr int AnalysisDotsPerInch = 300;

// What is asked of one analysis.
struct CPageAnalysisRequest {
    // Language identifiers as "PredefinedLanguages" names them ("English", "German", ...).
    // Empty: English. A language without installed recogniser data is left out with a warning.
    std::vector<TObj::CUnicodeString> Languages;
    // TTextType bits (1 normal, 2 typewriter, 4 matrix printer); 0 counts as normal.
    int TextTypes = 1;
    // TRecognitionMode (0 super fast .. 3 full).
    int RecognitionMode = 2;
    // The part of the page to recognise, in dots of the page as given (before corrections);
    // empty: the whole page. From a pre-recognition area:
    // area->GetRect(CRect(0, 0, widthDots, heightDots), AnalysisDotsPerInch).
    TObj::CRect Area;
    // Whether two-dimensional barcodes (QR, Data Matrix, PDF417 ...) are looked for too.
    bool Extract2DBarcodes = false;
    // Whether words and lines are recognised at all (false: layout objects only, much faster).
    bool Recognize = true;
    // Corrections before analysis: pages turned by 90 degrees, pages upside down, skew.
    bool DetectRotation = false;
    bool DetectUpsideDown = false;
    bool Deskew = false;

    bool operator==(const CPageAnalysisRequest&) const = default;
};

// A letter of a recognised word (or a mark, or the few characters the recogniser read as one
// shape): its box and how sure the recogniser was of it.
struct CAnalysisLetter {
    TObj::CRect Box;
    TObj::CUnicodeString Text;
    int Confidence = 0;   // 0 to 100
};

// A recognised word.
struct CAnalysisWord {
    TObj::CRect Box;
    TObj::CUnicodeString Text;
    int Confidence = 0;   // 0 to 100
    int Line = -1;        // index into CPageAnalysis::Lines
    // Its letters from left to right, which make up its text; none in analyses kept before
    // letters were.
    std::vector<CAnalysisLetter> Letters;
};

// A recognition line: words on one text line, in reading order.
struct CAnalysisLine {
    TObj::CRect Box;
    TObj::CUnicodeString Text;   // the words joined by single spaces
    int FirstWord = 0;           // index into CPageAnalysis::Words
    int WordCount = 0;
};

// A long thin run of ink: a ruling line or a table border.
struct CAnalysisSeparator {
    TObj::CRect Box;
    bool Vertical = false;
    int Thickness = 0;           // dots, across the run
};

// Classes of connected components (of the page with separators removed).
enum TImageObjectClass {
    IOC_Text = 0,                // letter-sized ink
    IOC_Punctuation = 1,         // small marks: dots, commas, hyphens
    IOC_Picture = 2,             // large or dense ink: logos, photos, stamps
    IOC_Inverted = 3,            // a filled area with light content (white text on black)
    IOC_CheckMark = 4            // a small framed box, empty or ticked
};

struct CAnalysisComponent {
    TObj::CRect Box;
    int Class = IOC_Text;        // TImageObjectClass
    int Ink = 0;                 // ink pixels of the binarised image inside the component
};

// A band of the page holding no ink (rules count as ink) between printed parts.
struct CAnalysisWhiteGap {
    TObj::CRect Box;
    bool Vertical = false;       // false: a horizontal band between text above and below
};

struct CAnalysisBarcode {
    TObj::CRect Box;
    TObj::CUnicodeString Type;   // symbology: "EAN-13", "CODE-128", "CODE-39", "QR-Code", ...
    TObj::CUnicodeString Text;   // decoded data
    int Orientation = 0;         // degrees clockwise the symbol is turned: 0, 90, 180, 270
    bool TwoDimensional = false;
};

struct CPageAnalysis {
    CPageAnalysisRequest Request;        // what this result answers
    TObj::CSize ImageSize;               // pixels of the image as given
    int XResolution = 0;                 // dots per inch of the image as given
    int YResolution = 0;
    TObj::CSize PageSize;                // dots of the analysed page
    // Orientation found: quarter turns clockwise that bring the page upright (0 to 3), and how
    // sure the estimate is (0 unsure to 100).
    int Orientation = 0;
    int OrientationConfidence = 0;
    // Skew found on the upright page, in degrees; positive when text lines rise to the right.
    double Skew = 0.0;
    // The corrections applied before the rest of the analysis (and so the frame of every box).
    int AppliedQuarterTurns = 0;
    double AppliedDeskew = 0.0;
    TObj::CRect RecognizedArea;          // dots of the analysed page; empty when nothing was recognised

    std::vector<CAnalysisWord> Words;
    std::vector<CAnalysisLine> Lines;
    std::vector<CAnalysisSeparator> Separators;
    std::vector<CAnalysisComponent> Components;
    std::vector<CAnalysisWhiteGap> WhiteGaps;
    std::vector<CAnalysisBarcode> Barcodes;
    // Texts for the user: missing language data and the like.
    std::vector<TObj::CUnicodeString> Warnings;
};

// Told of progress during a long analysis.
class IPageAnalysisProgress {
public:
    virtual ~IPageAnalysisProgress() = default;
    // `percent` done so far (0 to 100); false stops the analysis within a second.
    virtual bool Continue(int percent) = 0;
};

class IPageAnalyzer : public virtual TObj::IObject {
public:
    // Analyses one page image (1, 8, 24 or 32 bits per pixel) scanned at the given resolution.
    // A page that cannot be analysed (empty, 0 dpi, too large) raises a check error naming the
    // reason; a stop asked through `progress` raises the silent user exception. Same page and
    // request give the same result on every run, also when pages are analysed side by side.
    virtual CPageAnalysis Analyze(const Image::CBitmap& page, int xResolution, int yResolution,
        const CPageAnalysisRequest& request, IPageAnalysisProgress* progress) const = 0;
    // A result as bytes for the page data, and back (bad bytes raise the bad-archive error).
    virtual std::vector<uint8_t> Save(const CPageAnalysis& analysis) const = 0;
    virtual CPageAnalysis Load(const std::vector<uint8_t>& bytes) const = 0;
    // Turns a page image upright and straight as the switches say (the page operations of
    // orientation correction and deskew); returns the corrected image, or the same one when
    // nothing changed. `quarterTurns` and `skew` receive what was applied. `progress` (may be
    // null) is asked between the steps and in them; false stops with the user exception.
    virtual TObj::CPtr<Image::CBitmap> Straighten(const Image::CBitmap& page, int xResolution, int yResolution,
        bool detectRotation, bool detectUpsideDown, bool deskew, int* quarterTurns, double* skew,
        IPageAnalysisProgress* progress = nullptr) const = 0;
};

// The page's black and white as the analysis makes it before it reads: the paper brought to
// white tile by tile, the cut that dark print sets, and print lighter than that cut (grey and
// coloured labels) added where it has the size of letters. Shown to the user, it keeps visible
// what the analysis reads, where one threshold for the whole page drops light print.
class IPageBinarizer : public virtual TObj::IObject {
public:
    // A 1-bit bitmap of the page's own size (a 1-bit page comes back equal), whatever its pixels'
    // shape: only the lengths it judges by are taken from the larger of the two resolutions.
    virtual TObj::CPtr<Image::CBitmap> Binarize(const Image::CBitmap& page, int xResolution, int yResolution) const = 0;
};

// Dots of a length measured in pixels at `resolution` dots per inch, and back, rounded.
inline int PixelsToDots(int pixels, int resolution)
{
    return resolution <= 0 ? 0 : static_cast<int>((static_cast<int64_t>(pixels) * AnalysisDotsPerInch * 2 + resolution) / (2 * resolution));
}
inline int DotsToPixels(int dots, int resolution)
{
    return static_cast<int>((static_cast<int64_t>(dots) * resolution * 2 + AnalysisDotsPerInch) / (2 * AnalysisDotsPerInch));
}

} // namespace FormLayout
