#pragma once
// The recogniser's own reading as a floor under the analysis. Our binarisation, the rules taken
// out, the specks wiped and the words read again each help most pages and damage some word on
// many: a decimal point lost ("3711" for 37.11), a date's digit read as a letter ("16-03-2ut8"),
// a word dropped. Where the analysis read a doubtful line, that line is read again off the page
// as the recogniser alone would see it (its own grey, rules and specks left in, at the page's
// resolution), and at each place the two readings differ the more plausible one is kept, judged
// without knowing what was printed: a number, date or amount kept whole against a broken one,
// letters against a jumble of letters and digits, the surer reading where both look alike. Only
// doubtful lines are read again, in one recogniser call, so that a page read cleanly costs no
// second reading; a page read enlarged or in grey, whose reading costs well more than a second
// one, is read again whole as well, and every line weighed. Where two readings look alike, a third
// one of the place votes.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <leptonica/allheaders.h>

#include "FormLayout/PageAnalysis.h"

#include "Amounts.h"
#include "DoubtfulPlaces.h"
#include "WeighingReadings.h"
#include "WordShapes.h"

namespace FormLayout {

// What the floor decided at one place of a page: the line it lies on (as the analysis read it
// before), the two readings of the place, the test that decided between them, the third reading
// where one voted, and which reading the page kept. A place without our words is one where the
// second reading found words the analysis has none of ("added" or "not added").
struct CFloorWeighing {
    bool Whole = false;        // weighed against the page's whole reading, not a crop's
    TObj::CRect LineBox, Box;  // the line, and the place: both readings' words
    TObj::CUnicodeString Line;
    std::vector<CAnalysisWord> Ours, Theirs;
    TWeighed Weighed = TWeighed::Ours;
    const char* Test = "";
    int LetterShapes = -1;     // the letter shapes the ink holds there
    bool Voted = false;        // a third reading was asked for: `Third` and `Side`
    std::vector<CAnalysisWord> Third;
    TWeighed Side = TWeighed::TieOurs;
    bool TheirsKept = false;
};

// A record of the floor's decisions on the page analysed on this thread while it lives (one page
// a trace), for the tools that look into why a word read right by the recogniser alone was lost.
// Without one the floor records nothing and costs nothing more. Boxes are in the result's dots
// once the analysis of the page returns.
class CFloorTrace {
public:
    CFloorTrace();
    ~CFloorTrace();
    CFloorTrace(const CFloorTrace&) = delete;
    CFloorTrace& operator=(const CFloorTrace&) = delete;
    // The trace installed on this thread; null when none is.
    static CFloorTrace* Current();

    bool ReadWhole = false;               // the page was read again whole too
    std::vector<TObj::CRect> ReadAgain;   // the crops of the doubtful places read again
    std::vector<CFloorWeighing> Weighings;

private:
    CFloorTrace* m_previous;
};

// Brings the boxes of `trace` from the analysis' frame into the result's.
void MapFloorTrace(CFloorTrace& trace, const std::function<TObj::CRect(const TObj::CRect&)>& map);

// Reads the doubtful lines of the analysis again (`readCrops` reads crops of the analysis' frame
// off the page as given, and gives their words in that frame; with its flag set, each crop as one
// block of rows) and the rows of letters inside `area` that no word reaches, in one call, and
// keeps at each place the more plausible reading (see TheirsReadsBetter); words the second reading
// finds where the analysis has none are added when plausible and sure. Nothing is taken from inside `notText` (barcodes,
// pictures). `lines` keep their words together, in order. Crops that read no letter or digit over
// a word of the analysis that holds some, standing on a letter shape of `components`, are read
// again as blocks, in one more call, and those places take that reading's words.
//
// With `readWhole` (a page the analysis read enlarged or in its own grey, whose reading costs
// well more than the recogniser's alone), `area` is also read once whole, as the recogniser alone
// reads it (`readWhole` gives that reading's words in the analysis' frame), and then every line
// of the analysis is weighed against the words of that reading over it the same way: a crop
// reads otherwise than the page in context, and lines read in no doubt lose words too.
//
// A word one reading joins with a hyphen where the other reads words apart, with no hyphen's ink
// between them, is parted there first, and its parts weighed one by one. On an item row, or a
// line of figures alone, the amounts of both readings lose the marks read after them ("67.20.",
// "5.30]") and the quotes before them: print puts none there, and a speck or a cell's rule
// beside an amount reads as one.
//
// Where only a tie-break tells the two readings of a place apart, `asGiven` (the page as given in
// the analysis' frame: its own grey, or its black and white) is read there a third time, at
// another size than both the recogniser's reading (its own) and the analysis' (`enlarge`), all
// such places of a reading in one call, and the reading the third sides with is kept (see
// ThirdReadingSides); the tie-break still decides where the third sides with neither.
//
// A word of a place in doubt that is still read run together in the end, whose ink parts at a gap
// far wider than any other between its letters, is parted there where a capital follows a small
// letter or where the dictionary holds a part but not the whole ("CustomerID:", "Membercode").
//
// Amounts both readings leave in doubt (the other mark than the page's, digits without a mark in
// a column of amounts, an item row's price or amount whose sum fails) are read a third time off
// `asGiven`, on any page, all in one call, and the third's reading taken where it makes the row's
// sum hold or reads the same digits as amounts in no such doubt.
void KeepTheRecognizersReading(PIX* asGiven, const std::vector<CAnalysisComponent>& components, const std::vector<TObj::CRect>& notText,
    const TObj::CRect& area, int resolution, const std::vector<std::string>& languages, int recognitionMode,
    const std::function<std::vector<std::vector<CAnalysisWord>>(const std::vector<TObj::CRect>&, bool)>& readCrops,
    const std::function<std::vector<CAnalysisWord>()>& readWhole, double enlarge, const std::function<bool(int)>& progress,
    std::vector<CAnalysisWord>& words, std::vector<CAnalysisLine>& lines);

} // namespace FormLayout
