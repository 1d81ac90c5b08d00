#pragma once
// One analysed page as the trainer reads it: the words with the boxes of their ink, separators,
// barcodes and image objects, all in dots. It snaps a rectangle the user drew to what is printed
// inside it, reads the text of a rectangle in reading order and finds the label of a value.
#include <vector>

#include "FormLayout/PageAnalysis.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio::Training {

struct CPageWord {
    TObj::CUnicodeString Text;
    TObj::CRect Box;             // the ink of the word
    int Line = -1;               // the recognition line, -1 when none
};

// Whether at least half of `object` lies inside `rect` (an object without area: its centre).
bool IsHalfInside(const TObj::CRect& object, const TObj::CRect& rect);
// The share of `object` inside `rect` (an object without area: 1 when its centre is inside).
double InsideShare(const TObj::CRect& object, const TObj::CRect& rect);
// The box around the objects at least half inside `rect`; where `rect` holds some object
// whole, around those at least nine tenths inside: the others are cut by its border. Lines
// grazed by a loose box are left out (WithoutGrazedLines).
TObj::CRect Framed(const std::vector<TObj::CRect>& objects, const TObj::CRect& rect);
// `objects` less the lines above or below the run of lines that leaves the most even room to the
// borders of `rect`, when that run evens it out by half or more: neighbours swept in by a
// loosely drawn box.
std::vector<TObj::CRect> WithoutGrazedLines(const std::vector<TObj::CRect>& objects, const TObj::CRect& rect);
// Intersection over union of two rectangles, 0 when either is empty.
double Overlap(const TObj::CRect& a, const TObj::CRect& b);

class CTrainingPage {
public:
    explicit CTrainingPage(const FormLayout::CPageAnalysis& analysis);

    const FormLayout::CPageAnalysis& Analysis() const { return m_analysis; }
    const std::vector<CPageWord>& Words() const { return m_words; }
    TObj::CRect Page() const { return TObj::CRect(0, 0, m_analysis.PageSize.cx, m_analysis.PageSize.cy); }

    // The words at least half inside `rect`, as lines in reading order (top to bottom, each
    // left to right); indices into Words().
    std::vector<std::vector<int>> LinesIn(const TObj::CRect& rect) const;
    // Their text: words joined by blanks, lines by CR LF.
    TObj::CUnicodeString TextIn(const TObj::CRect& rect) const;

    // The tight box around what a draft of `draftKind` (TDraftKind) drawn at `rect` stands for:
    // a field the printed objects at least half inside, a static text the words, a separator the
    // longest separator, a barcode the barcode overlapping most. Empty when nothing is there.
    TObj::CRect Snap(int draftKind, const TObj::CRect& rect) const;
    // The tight box around every printed object at least half inside `rect`.
    TObj::CRect Fit(const TObj::CRect& rect) const;
    // What a reference drawn at `rect` most likely is: a barcode, a separator or a static text.
    int ReferenceKindAt(const TObj::CRect& rect) const;

    // The label of the value at `rect`: the words nearest to its left on its first line, else
    // right above it; empty when there is none. `labelBox` receives where it is printed.
    TObj::CUnicodeString LabelOf(const TObj::CRect& rect, TObj::CRect* labelBox = nullptr) const;

    // The separators and barcodes found at least half inside `rect`, longest or most
    // overlapping first; indices into the analysis.
    int SeparatorAt(const TObj::CRect& rect) const;
    int BarcodeAt(const TObj::CRect& rect) const;

private:
    FormLayout::CPageAnalysis m_analysis;
    std::vector<CPageWord> m_words;

    TObj::CRect wordsBox(const TObj::CRect& rect) const;
    // The part of `rect` on the page: nothing lies beyond it, so what a box reaches out there is
    // no room left around what it frames.
    TObj::CRect onPage(const TObj::CRect& rect) const { return rect & Page(); }
    // Height of a typical letter of the words, for distances scaled to the print.
    int letterHeight(const std::vector<int>& words) const;
    // The run of words of one line next to word `from`, going left (-1) or both ways (0), while
    // the gaps stay those between words.
    std::vector<int> wordRun(int from, int direction, const TObj::CRect& exclude) const;
    bool sameLine(const TObj::CRect& a, const TObj::CRect& b) const;
};

// A name from a label: its letters and digits, each word capitalised ("Invoice No." gives
// "InvoiceNo"); empty when it holds no letter.
TObj::CUnicodeString NameFromLabel(const TObj::CUnicodeString& label);

} // namespace MorvathStudio::Training
