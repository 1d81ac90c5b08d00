#include "ReadingFloor.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <optional>
#include <string_view>

#include "AnalysisCancel.h"
#include "CTextRecognizer.h"
#include "DateLetters.h"
#include "Median.h"
#include "NoiseBesideWords.h"
#include "ReadingPairs.h"
#include "WordInk.h"
#include "WordsReadAgain.h"

namespace FormLayout {

namespace {

// A line this many times as wide as high is long: only its stretch in doubt is read again,
// unless the page is a strip narrower than so many of its lines' heights (a till receipt: its item
// lines, their columns far apart, cost little read whole, and read in part lose the quantity
// that tells their amount).
constexpr int LongLine = 24;
// A stretch in doubt narrower than this many tenths of its line's height (a quantity's lone
// figure in its column) is read with the whole word either side of it: cut off between a table's
// column rules, a lone figure was read as a letter or not at all where the recogniser alone,
// reading it in its row, read it as printed.
constexpr int ShortStretchTenths = 14;
constexpr int NarrowInLines = 40;

// Scanned coarser, a colon's or a point's few pixels are lost to our page's black and white as
// often as not: where the ink holds no mark after a word there, it tells nothing.
constexpr int MarkInkResolution = 150;

thread_local CFloorTrace* t_trace = nullptr;

} // namespace

CFloorTrace::CFloorTrace() : m_previous(t_trace)
{
    t_trace = this;
}

CFloorTrace::~CFloorTrace()
{
    t_trace = m_previous;
}

CFloorTrace* CFloorTrace::Current()
{
    return t_trace;
}

void MapFloorTrace(CFloorTrace& trace, const std::function<TObj::CRect(const TObj::CRect&)>& map)
{
    for (TObj::CRect& crop : trace.ReadAgain)
        crop = map(crop);
    for (CFloorWeighing& weighing : trace.Weighings) {
        weighing.LineBox = map(weighing.LineBox);
        weighing.Box = map(weighing.Box);
        for (std::vector<CAnalysisWord>* words : {&weighing.Ours, &weighing.Theirs, &weighing.Third})
            for (CAnalysisWord& w : *words)
                w.Box = map(w.Box);
    }
}

namespace {

// The word's space holds no point: a speck there reads as one, and in a crop it joins the word
// after it as often as the word before (".room" or "USD .2,965.00" where the page reads
// "Meeting.room", "USD.2,965.00"). Of `words`, a word that opens with a point before a letter or
// a figure loses it; a figure of decimals alone keeps it (".50"), and so does an ellipsis. Nor
// does print open a word with an underscore: before a letter or a sign, that is the writing line
// of a field read with what is written on it ("_Bristol", "_+44"), in a crop more often than on
// the page. Before a figure it stands as often for the spaces of a receipt's item row read as one
// word ("_3* 8.66" against "3_x_8.66"), which the row's sum weighs.
void dropPointsOpeningWords(std::vector<CAnalysisWord>& words)
{
    for (CAnalysisWord& w : words) {
        const std::u16string& text = w.Text.Str();
        if (text.size() >= 2 && text[0] == u'.' && (IsLetter(text[1]) || IsDigit(text[1]))
            && !std::all_of(text.begin() + 1, text.end(), IsDigit))
            KeepLetters(w, 1, text.size());
        else if (const size_t rule = text.find_first_not_of(u'_'); rule > 0 && rule != std::u16string::npos && !IsDigit(text[rule])
                 && std::any_of(text.begin() + rule, text.end(), [](char16_t c) { return IsLetter(c) || IsDigit(c); }))
            KeepLetters(w, rule, text.size());
    }
}

} // namespace

void KeepTheRecognizersReading(PIX* asGiven, const std::vector<CAnalysisComponent>& components, const std::vector<TObj::CRect>& notText,
    const TObj::CRect& area, int resolution, const std::vector<std::string>& languages, int recognitionMode,
    const std::function<std::vector<std::vector<CAnalysisWord>>(const std::vector<TObj::CRect>&, bool)>& readCrops,
    const std::function<std::vector<CAnalysisWord>()>& readWhole, double enlarge, const std::function<bool(int)>& progress,
    std::vector<CAnalysisWord>& words, std::vector<CAnalysisLine>& lines)
{
    // The third image's size: apart from the page as given (1) and from the analysis' own
    // (`enlarge`), between them where they lie far enough apart.
    const double thirdScale = enlarge >= 1.5 ? (1.0 + enlarge) / 2 : enlarge + 0.5;
    const CRecognizerDictionary dictionary(languages);
    CPageVocabulary vocabulary(words, &dictionary);
    const std::vector<CDoubtfulPlace> places = DoubtfulPlaces(words, lines, components, vocabulary);
    std::vector<size_t> doubtful;
    for (const CDoubtfulPlace& place : places)
        doubtful.push_back(place.Line);
    const std::vector<TObj::CRect> unread = UnreadRows(words, components, area);
    if (doubtful.empty() && unread.empty() && (!readWhole || lines.empty()))
        return;
    const TObj::CRect page(0, 0, static_cast<int>(pixGetWidth(asGiven)), static_cast<int>(pixGetHeight(asGiven)));
    // A line's band, a little taller and wider: the recogniser wants some paper around letters,
    // and a word dropped at a line's end lies beyond its box.
    auto cropOf = [&](const TObj::CRect& band, int beyond) {
        TObj::CRect crop = band;
        crop.InflateRect(beyond, std::max(1, band.Height() / 4));
        return crop & page & area;
    };
    // A line is read again whole: the recogniser reads a word best among its line's others. Of a
    // long line (an invoice's item row, a sentence) only the stretch in doubt is, from the middle
    // of the word space before it to the middle of the one after, or beyond the line's end where
    // it reaches one (a word cut by the crop would read as a broken word): read whole, a few long
    // lines cost as much as the page's second reading.
    //
    // The page's words span its column of text: beyond it a crop takes in the paper's edge or a
    // shadow, which read alone, out of the page's context, the recogniser takes for letters.
    int textLeft = INT_MAX, textRight = INT_MIN;
    for (const CAnalysisWord& w : words)
        if (HasLetterOrDigit(w.Text)) {
            textLeft = std::min(textLeft, w.Box.left);
            textRight = std::max(textRight, w.Box.right);
        }
    std::vector<int> heights;
    for (const CAnalysisLine& line : lines)
        heights.push_back(line.Box.Height());
    const bool narrow = !heights.empty() && area.Width() < NarrowInLines * MedianOf(std::move(heights));
    // The crop of a line's stretch from `left` to `right`.
    auto lineCrop = [&](const CAnalysisLine& line, int left, int right) {
        if ((right - left) * 10 < ShortStretchTenths * line.Box.Height()) {
            int before = INT_MIN, after = INT_MAX;
            const int from = left, to = right;
            for (int i = line.FirstWord; i < line.FirstWord + line.WordCount && i < static_cast<int>(words.size()); i++) {
                const TObj::CRect& w = words[static_cast<size_t>(i)].Box;
                if (w.right <= from && w.right > before) {
                    before = w.right;
                    left = w.left;
                }
                if (w.left >= to && w.left < after) {
                    after = w.left;
                    right = w.right;
                }
            }
        }
        // A word dropped at the line's end lies beyond its words, within the column of text; the
        // recogniser wants some paper around a line.
        const int beyond = 2 * line.Box.Height(), margin = line.Box.Height() / 2;
        TObj::CRect band = line.Box;
        band.left = std::min(left, std::max(line.Box.left - beyond, textLeft - margin));
        band.right = std::max(right, std::min(line.Box.right + beyond, textRight + margin));
        const bool whole = line.Box.Width() < LongLine * line.Box.Height() || narrow;
        for (int i = line.FirstWord; !whole && i < line.FirstWord + line.WordCount && i < static_cast<int>(words.size()); i++) {
            const TObj::CRect& w = words[static_cast<size_t>(i)].Box;
            if (w.right <= left)
                band.left = std::max(band.left, (w.right + left) / 2);
            if (w.left >= right)
                band.right = std::min(band.right, (w.left + right) / 2);
        }
        return cropOf(band, 0);
    };
    // A stretch in doubt is read with the word before it in its phrase, one standing within a
    // line's height of it, for context only: cut off from the words before it, a word loses the
    // spacing of its line, and the recogniser sets word spaces of its own in it ("BS14DB" for
    // BS1 4DB). A word across a column's blank gives no such context, only the column's rules and
    // cell edges. The word after is left out: read with it, a stretch's last word came back with
    // another end mark at times ("days," for days.), on as many office pages as it mended. The
    // word before is in no doubt and is not weighed. A stretch too short to read alone takes in
    // its neighbours either side all the same (see ShortStretchTenths).
    auto withWordBefore = [&](const CDoubtfulPlace& place) {
        const CAnalysisLine& line = lines[place.Line];
        int left = place.Left, before = INT_MIN;
        for (int i = line.FirstWord; i < line.FirstWord + line.WordCount && i < static_cast<int>(words.size()); i++) {
            const TObj::CRect& w = words[static_cast<size_t>(i)].Box;
            if (w.right <= place.Left && w.right > before && place.Left - w.right <= line.Box.Height()) {
                before = w.right;
                left = w.left;
            }
        }
        return lineCrop(line, left, place.Right);
    };
    std::vector<TObj::CRect> crops, stretches;
    for (const CDoubtfulPlace& place : places) {
        stretches.push_back(lineCrop(lines[place.Line], place.Left, place.Right));
        crops.push_back(withWordBefore(place));
    }
    for (const TObj::CRect& row : unread)
        crops.push_back(cropOf(row, row.Height()));
    // A stretch lies within its crop: an empty crop is all it takes to stop.
    if (std::any_of(crops.begin(), crops.end(), [](const TObj::CRect& c) { return c.IsRectEmpty(); }))
        return;
    CheckAnalysisCancel();
    std::vector<std::vector<CAnalysisWord>> read = readCrops(crops, false);
    CFloorTrace* const trace = CFloorTrace::Current();
    if (trace != nullptr) {
        trace->ReadWhole = static_cast<bool>(readWhole);
        trace->ReadAgain.insert(trace->ReadAgain.end(), stretches.begin(), stretches.end());
    }
    // Whether the words weighed now are the whole reading's, for the trace.
    bool weighingWhole = false;

    auto usable = [&notText](const CAnalysisWord& w) {
        const TObj::CPoint centre((w.Box.left + w.Box.right) / 2, (w.Box.top + w.Box.bottom) / 2);
        return std::none_of(notText.begin(), notText.end(), [&](const TObj::CRect& r) { return r.PtInRect(centre); });
    };
    // Words found where the analysis has none are taken when plausible and sure: the second
    // reading is of a crop, and reads specks and rules the analysis rightly left out.
    // A sign printed as such ("&" between two names) is a word of its own, as wide and tall as a
    // letter; other marks alone are specks (see ShapeOfToken).
    auto addable = [](const CAnalysisWord& w) {
        return w.Confidence >= DoubtfulConfidence && ShapeOfToken(w.Text) >= TTokenShape::Plain;
    };
    // A word of the second reading over a word of another line is that line's.
    auto elsewhere = [&words](const CAnalysisWord& w, int line) {
        TObj::CRect overlap;
        return std::any_of(words.begin(), words.end(), [&](const CAnalysisWord& o) { return o.Line != line && overlap.IntersectRect(o.Box, w.Box); });
    };
    // The words `crop` reads over the band of the line of doubtful place `k`, but the word read for
    // context before its stretch.
    auto readOver = [&](size_t k, const std::vector<CAnalysisWord>& crop) {
        const TObj::CRect& band = lines[doubtful[k]].Box;
        std::vector<CAnalysisWord> theirs;
        for (const CAnalysisWord& w : crop) {
            const int middle = (w.Box.top + w.Box.bottom) / 2;
            // A word of white space alone, which the recogniser gives at times, is no reading: as a
            // mark it cost the word beside it ("pack") its place.
            if (middle >= band.top && middle < band.bottom && usable(w) && !elsewhere(w, static_cast<int>(doubtful[k]))
                && (w.Box.left + w.Box.right) / 2 >= stretches[k].left && !w.Text.Trimmed().IsEmpty())
                theirs.push_back(w);
        }
        return theirs;
    };
    // The words of letters or digits of place `k`'s stretch, standing on a letter's ink, over which
    // `theirs` reads none. A word read off specks (the grain of a scan read "ae") stands on shapes
    // far smaller than itself or its line, and a crop rightly reads nothing there.
    auto unreadIn = [&](size_t k, const std::vector<CAnalysisWord>& theirs) {
        const CAnalysisLine& line = lines[doubtful[k]];
        auto onALetter = [&](const CAnalysisWord& w) {
            return std::any_of(components.begin(), components.end(), [&](const CAnalysisComponent& c) {
                return c.Class == IOC_Text && w.Box.PtInRect(c.Box.CenterPoint()) && 2 * c.Box.Height() >= w.Box.Height()
                    && 4 * c.Box.Height() >= line.Box.Height();
            });
        };
        std::vector<CAnalysisWord> unreadWords;
        for (int i = line.FirstWord; i < line.FirstWord + line.WordCount && i < static_cast<int>(words.size()); i++) {
            const CAnalysisWord& w = words[static_cast<size_t>(i)];
            const int centre = (w.Box.left + w.Box.right) / 2;
            if (centre >= stretches[k].left && centre < stretches[k].right && HasLetterOrDigit(w.Text) && onALetter(w)
                && std::none_of(theirs.begin(), theirs.end(), [&](const CAnalysisWord& t) { return HasLetterOrDigit(t.Text) && SameWord(w, t); }))
                unreadWords.push_back(w);
        }
        return unreadWords;
    };
    // Where a crop read no letter at all over a word of ours, it is read again as one block of
    // rows, those crops in one more call: read as a column, the recogniser takes a lone figure
    // between a table's cell rules for noise, or reads it and the rule beside it as one bar ("|"
    // for 5), and a line of light print as nothing, where as a block it reads them as printed.
    // Only the places read empty take the second reading's words.
    std::vector<size_t> again;
    std::vector<TObj::CRect> againCrops;
    std::vector<std::vector<CAnalysisWord>> emptyOver;
    for (size_t k = 0; k < doubtful.size(); k++)
        if (std::vector<CAnalysisWord> none = unreadIn(k, readOver(k, read[k])); !none.empty()) {
            again.push_back(k);
            againCrops.push_back(crops[k]);
            emptyOver.push_back(std::move(none));
        }
    if (!again.empty()) {
        CheckAnalysisCancel();
        const std::vector<std::vector<CAnalysisWord>> asBlocks = readCrops(againCrops, true);
        for (size_t a = 0; a < again.size() && a < asBlocks.size(); a++) {
            std::vector<CAnalysisWord>& first = read[again[a]];
            for (const CAnalysisWord& w : emptyOver[a]) {
                std::erase_if(first, [&](const CAnalysisWord& t) { return SameWord(w, t); });
                std::copy_if(asBlocks[a].begin(), asBlocks[a].end(), std::back_inserter(first), [&](const CAnalysisWord& t) {
                    return HasLetterOrDigit(t.Text) && SameWord(w, t)
                        && std::none_of(first.begin(), first.end(), [&](const CAnalysisWord& o) { return o.Box == t.Box; });
                });
            }
        }
    }
    std::vector<std::vector<CAnalysisWord>> lineWords(lines.size());
    for (size_t l = 0; l < lines.size(); l++)
        for (int i = lines[l].FirstWord; i < lines[l].FirstWord + lines[l].WordCount && i < static_cast<int>(words.size()); i++)
            lineWords[l].push_back(words[static_cast<size_t>(i)]);
    // Every reading of each line so far, the analysis' own first: a faint date's readings each
    // lose a different part of it, and together hold it (DateReadLetterByLetter).
    std::vector<std::vector<std::vector<CAnalysisWord>>> readingsOf(lines.size());
    for (size_t l = 0; l < lines.size(); l++)
        readingsOf[l].push_back(lineWords[l]);

    // The places whose two readings only a tie-break told apart, and how.
    struct CTie {
        size_t Line = 0;
        std::vector<CAnalysisWord> Ours, Theirs, TheirsKept;
        bool TheirsTaken = false;
        bool VoteMayKeepOurs = true;   // a third reading for ours overturns the tie-break
        size_t Traced = SIZE_MAX;   // its place in the trace
    };
    std::vector<CTie> ties;
    // Line `l`'s words within `crop` weighed against `theirs`, the second reading's words over its
    // band there, group by group of words that overlap.
    auto settle = [&](size_t l, std::vector<CAnalysisWord> theirs, const TObj::CRect& crop) {
        const TObj::CRect& band = lines[l].Box;
        const TObj::CUnicodeString lineRead = trace != nullptr ? Joined(lineWords[l]) : TObj::CUnicodeString();
        // The line's words outside the stretch read again stay as they are.
        std::vector<CAnalysisWord> ours, outside;
        for (CAnalysisWord& w : lineWords[l]) {
            const int centre = (w.Box.left + w.Box.right) / 2;
            (centre >= crop.left && centre < crop.right ? ours : outside).push_back(std::move(w));
        }
        PartAtSpeckHyphens(ours, theirs, components, vocabulary);
        PartAtSpeckHyphens(theirs, ours, components, vocabulary);
        dropPointsOpeningWords(ours);
        dropPointsOpeningWords(theirs);
        // The line's amounts are judged on its whole row, ours first in it.
        std::vector<CAnalysisWord> row = ours;
        row.insert(row.end(), outside.begin(), outside.end());
        TrimItemAmountMarks(row, theirs, &words);
        std::copy_n(row.begin(), ours.size(), ours.begin());
        readingsOf[l].push_back(theirs);
        const size_t n = ours.size();
        CSets sets(n + theirs.size());
        for (size_t i = 0; i < n; i++)
            for (size_t j = 0; j < theirs.size(); j++)
                if (SameWord(ours[i], theirs[j]))
                    sets.Join(i, n + j);
        // The line as the analysis read it, or with `a` of its words read `b` instead.
        auto lineOf = [&](const std::vector<CAnalysisWord>& a, const std::vector<CAnalysisWord>& b) {
            std::vector<CAnalysisWord> line = b;
            for (const std::vector<CAnalysisWord>* part : {&ours, &outside})
                std::copy_if(part->begin(), part->end(), std::back_inserter(line), [&](const CAnalysisWord& w) {
                    return b.empty() || std::none_of(a.begin(), a.end(), [&](const CAnalysisWord& o) { return o.Box == w.Box && o.Text == w.Text; });
                });
            SortLeftToRight(line);
            return line;
        };
        // The line as the second reading reads it wherever it read a word.
        std::vector<CAnalysisWord> second = theirs;
        second.insert(second.end(), outside.begin(), outside.end());
        for (size_t i = 0; i < n; i++) {
            bool reread = false;
            for (size_t j = 0; j < theirs.size() && !reread; j++)
                reread = sets.Find(n + j) == sets.Find(i);
            if (!reread)
                second.push_back(ours[i]);
        }
        SortLeftToRight(second);
        // The words of other lines beside this one in its band, each band holding the other's
        // middle, wholly left or right of it.
        std::vector<CAnalysisWord> beside;
        const int middle = (band.top + band.bottom) / 2;
        for (size_t k = 0; k < lines.size(); k++)
            if (k != l && lines[k].Box.top < band.bottom && lines[k].Box.bottom > band.top)
                std::copy_if(lineWords[k].begin(), lineWords[k].end(), std::back_inserter(beside), [&](const CAnalysisWord& w) {
                    const int wordMiddle = (w.Box.top + w.Box.bottom) / 2;
                    return wordMiddle >= band.top && wordMiddle < band.bottom && middle >= w.Box.top && middle < w.Box.bottom
                        && (w.Box.right <= band.left || w.Box.left >= band.right);
                });
        // The letter shapes under either reading's words of a place, in the line's band.
        auto contextOf = [&](const std::vector<CAnalysisWord>& a, const std::vector<CAnalysisWord>& b) {
            CPlaceContext context{lineOf(a, {}), lineOf(a, b), second, beside, 0};
            // A word read more beside the run-together word's letters is borne out by a gap as
            // far wider as one puts a place in doubt.
            const std::vector<CAnalysisWord>& runTogether = a.size() < b.size() ? a : b;
            const int halves = PartOnlyInSpaces(a, b) ? 4 : ReadsAWordMore(a.size() < b.size() ? b : a, runTogether) ? 5 : 0;
            context.WordSpaceInside = halves > 0
                && std::any_of(runTogether.begin(), runTogether.end(), [&](const CAnalysisWord& w) { return WordSpaceInside(w, components, halves); });
            context.CommaLeftOut = MarkAfterWordRead(b, a)
                && std::any_of(a.begin(), a.end(), [&](const CAnalysisWord& w) { return CommaLeftOut(w, context.OursLine, components); });
            context.PointWithoutInk = MarkAfterWordRead(a, b, u'.')
                && std::any_of(a.begin(), a.end(), [&](const CAnalysisWord& w) { return PointWithoutInk(w, components); });
            for (const auto& [marked, bare] : {std::pair(&a, &b), std::pair(&b, &a)})
                if (const int m = MarkedWord(*marked, *bare); m >= 0 && resolution >= MarkInkResolution) {
                    context.MarksWithoutInk = MarksOffNoInk((*bare)[static_cast<size_t>(m)], (*marked)[static_cast<size_t>(m)], components);
                }
            TObj::CRect span;
            for (const std::vector<CAnalysisWord>* words : {&a, &b})
                for (const CAnalysisWord& w : *words)
                    span = span.IsRectEmpty() ? w.Box : (span | w.Box);
            for (const CAnalysisComponent& c : components) {
                const TObj::CPoint centre = c.Box.CenterPoint();
                context.LetterShapes += c.Class == IOC_Text && c.Box.Height() * 5 >= band.Height() * 2 && centre.x >= span.left
                    && centre.x < span.right && centre.y >= band.top && centre.y < band.bottom;
            }
            return context;
        };
        std::vector<CAnalysisWord> kept;
        std::vector<char> done(n + theirs.size(), 0);
        for (size_t i = 0; i < n + theirs.size(); i++) {
            if (done[i])
                continue;
            std::vector<CAnalysisWord> a, b;
            for (size_t j = i; j < n + theirs.size(); j++)
                if (sets.Find(j) == sets.Find(i)) {
                    done[j] = 1;
                    (j < n ? a : b).push_back(j < n ? ours[j] : theirs[j - n]);
                }
            // The place as the trace holds it.
            auto traced = [&](TWeighed weighed, const char* test, bool theirsKept, int letterShapes = -1) {
                CFloorWeighing weighing{weighingWhole, band, {}, lineRead, a, b, weighed, test, letterShapes};
                weighing.TheirsKept = theirsKept;
                for (const std::vector<CAnalysisWord>* side : {&a, &b})
                    for (const CAnalysisWord& w : *side)
                        weighing.Box = weighing.Box.IsRectEmpty() ? w.Box : (weighing.Box | w.Box);
                trace->Weighings.push_back(std::move(weighing));
                return trace->Weighings.size() - 1;
            };
            if (a.empty()) {
                const size_t before = kept.size();
                std::copy_if(b.begin(), b.end(), std::back_inserter(kept), addable);
                if (trace != nullptr)
                    traced(TWeighed::Theirs, kept.size() > before ? "added" : "not added", kept.size() > before);
                continue;
            }
            const char* test = "";
            const CPlaceContext context = contextOf(a, b);
            TWeighed weighed = WeighReadings(a, b, vocabulary, context, &test);
            // Against the page's whole reading, the recogniser's own, a tie is the analysis'
            // coin flip against the recogniser's: the recogniser's reading stands unless a third
            // reading votes for ours, as the floor is there so that the analysis never reads a
            // place worse than the recogniser alone. Ours stands where the two part by more than
            // a coin flip (an amount's digits, unlike things), or where the page as given blurs a
            // digit of ours into the letter it looks like, or a letter into a sign: reading those
            // better is what the analysis' enlarged or grey reading is for. Where the tie-break
            // itself leaned to the recogniser's reading by being clearly surer, a third reading
            // for ours does not overturn it: the third is read near the analysis' size and shares
            // its coin flips as often as not. A count of letter shapes that the recogniser's
            // letters fit is no such lean: a figure or a mark beside the letters counts in it or
            // not as its ink is parted ("Lane" against Lane 4), and the third votes.
            bool voteMayKeepOurs = true;
            if (weighingWhole && weighed == TWeighed::TieTheirs && std::string_view(test) != "shapes")
                voteMayKeepOurs = false;
            else if (weighingWhole && weighed == TWeighed::TieOurs
                && ((!PartBeyondACoinFlip(a, b) && !BlurredReading(VotedForm(a), VotedForm(b))) || DayThatCannotBe(a, b))) {
                weighed = TWeighed::TieTheirs;
                test = "alone";
            }
            CTie tie{l, a, b, b, weighed == TWeighed::Theirs || weighed == TWeighed::TieTheirs};
            tie.VoteMayKeepOurs = voteMayKeepOurs;
            std::erase_if(tie.TheirsKept, [](const CAnalysisWord& w) { return ShapeOfToken(w.Text) == TTokenShape::Garbage && w.Confidence < 50; });
            if (trace != nullptr)
                tie.Traced = traced(weighed, test, tie.TheirsTaken, context.LetterShapes);
            const std::vector<CAnalysisWord>& taken = tie.TheirsTaken ? tie.TheirsKept : a;
            if (const std::optional<CAnalysisWord> date = DateReadLetterByLetter(taken, readingsOf[l])) {
                kept.push_back(*date);
                continue;
            }
            kept.insert(kept.end(), taken.begin(), taken.end());
            if (weighed == TWeighed::TieOurs || weighed == TWeighed::TieTheirs)
                ties.push_back(std::move(tie));
        }
        kept.insert(kept.end(), outside.begin(), outside.end());
        SortLeftToRight(kept);
        lineWords[l] = std::move(kept);
    };
    // The words of a third reading over a place from `left` to `right` of a line's `band`, in order.
    auto thirdOver = [&usable](const std::vector<CAnalysisWord>& third, const TObj::CRect& band, int left, int right) {
        std::vector<CAnalysisWord> there;
        for (const CAnalysisWord& w : third) {
            const int middle = (w.Box.top + w.Box.bottom) / 2;
            const int across = std::min(right, w.Box.right) - std::max(left, w.Box.left);
            if (middle >= band.top && middle < band.bottom && across * 2 > w.Box.Width() && usable(w) && !w.Text.Trimmed().IsEmpty())
                there.push_back(w);
        }
        SortLeftToRight(there);
        return there;
    };
    // Where the two readings of a place differ and only a tie-break told them apart, the count of
    // letter shapes and the confidence pick wrong about as often as right: each image has its own
    // coin flips ("unit" against Unit, "days," against days.). A third image, the page as
    // given read at another size than both readings, votes: the reading it agrees with, or comes
    // closer to, is kept. The places of a page are read in one call, a line once.
    // Only on pages read enlarged or in grey for small letters, whose reading already costs well
    // more than the recogniser's alone: on a page read at its own size the third call would cost
    // as much as the rest of the analysis beyond the recogniser.
    auto vote = [&]() {
        // A tie the recogniser's reading won by being clearly surer stands whatever the third
        // reads: its line is not read a third time for it.
        std::erase_if(ties, [](const CTie& tie) { return !tie.VoteMayKeepOurs; });
        if (ties.empty() || !readWhole)
            return;
        // From the left of either reading's first word to the right of its last, on each line.
        std::vector<std::pair<int, int>> spanOf;
        std::map<size_t, std::pair<int, int>> spans;
        for (const CTie& tie : ties) {
            std::pair<int, int> span(INT_MAX, INT_MIN);
            for (const std::vector<CAnalysisWord>* side : {&tie.Ours, &tie.Theirs})
                for (const CAnalysisWord& w : *side)
                    span = {std::min(span.first, w.Box.left), std::max(span.second, w.Box.right)};
            spanOf.push_back(span);
            auto [line, added] = spans.try_emplace(tie.Line, span);
            line->second = {std::min(line->second.first, span.first), std::max(line->second.second, span.second)};
        }
        std::vector<TObj::CRect> voteCrops;
        std::map<size_t, size_t> cropOfLine;
        for (const auto& [l, span] : spans) {
            const TObj::CRect crop = lineCrop(lines[l], span.first, span.second);
            if (crop.IsRectEmpty())
                continue;
            cropOfLine[l] = voteCrops.size();
            voteCrops.push_back(crop);
        }
        CheckAnalysisCancel();
        const std::vector<std::vector<CAnalysisWord>> third =
            ReadCrops(asGiven, voteCrops, resolution, languages, recognitionMode, progress, thirdScale);
        for (size_t t = 0; t < ties.size(); t++) {
            const CTie& tie = ties[t];
            const auto crop = cropOfLine.find(tie.Line);
            if (crop == cropOfLine.end())
                continue;
            const auto [left, right] = spanOf[t];
            const TObj::CRect& band = lines[tie.Line].Box;
            const std::vector<CAnalysisWord> there = thirdOver(third[crop->second], band, left, right);
            const TWeighed voted = ThirdReadingSides(tie.Ours, tie.Theirs, there);
            // Against the recogniser's own reading of as many letters, read one way where ours
            // and the third read them another ("of" against "pf", a receipt's "O" against "0"),
            // a third for ours counts with how sure it is: the third shares the analysis' coin
            // flips as often as not, and where the recogniser is clearly surer of its reading
            // than ours and the third are of theirs together, its reading stands. Where one
            // reading holds a letter the other drops ("C102113" against "102113"), no confidence
            // speaks for the dropped letter, and the vote counts.
            const bool outweighed = weighingWhole && tie.TheirsTaken && LettersRead(tie.Ours) == LettersRead(tie.Theirs)
                && 2 * MeanConfidence(tie.Theirs) >= MeanConfidence(tie.Ours) + MeanConfidence(there) + 2 * SurerBy;
            const TWeighed side = voted == TWeighed::Ours && (!tie.VoteMayKeepOurs || outweighed) ? TWeighed::TieOurs : voted;
            const bool theirs = side == TWeighed::Theirs;
            if (trace != nullptr && tie.Traced < trace->Weighings.size()) {
                CFloorWeighing& weighing = trace->Weighings[tie.Traced];
                weighing.Voted = true;
                weighing.Third = there;
                weighing.Side = voted;
                weighing.TheirsKept = side == TWeighed::TieOurs ? tie.TheirsTaken : theirs;
            }
            if (side == TWeighed::TieOurs || theirs == tie.TheirsTaken)
                continue;
            const std::vector<CAnalysisWord>& was = tie.TheirsTaken ? tie.TheirsKept : tie.Ours;
            const std::vector<CAnalysisWord>& now = theirs ? tie.TheirsKept : tie.Ours;
            std::vector<CAnalysisWord>& line = lineWords[tie.Line];
            std::erase_if(line, [&](const CAnalysisWord& w) {
                return std::any_of(was.begin(), was.end(), [&](const CAnalysisWord& o) { return o.Box == w.Box && o.Text == w.Text; });
            });
            line.insert(line.end(), now.begin(), now.end());
            SortLeftToRight(line);
        }
        ties.clear();
    };
    // Amounts the readings so far left in doubt: read with the other mark than the page's amounts
    // print ("77,88" among points), as digits alone in a column of amounts of two decimals ("215"
    // for 2.15), or on an item row whose sum fails ("20 2 43.00"). Read again off the same page, a
    // crop misreads such a place as the analysis did as often as not; the page as given read a
    // third time, at the third's size, reads the mark at times. Its reading of the place is taken
    // where it makes the row's sum hold, or where it reads the same digits as amounts in no such
    // doubt: a mark no reading read is never written. The places of a page are read in one call;
    // a page without them reads nothing more.
    auto voteOnAmounts = [&]() {
        std::vector<CAnalysisWord> now;
        for (const std::vector<CAnalysisWord>& line : lineWords)
            now.insert(now.end(), line.begin(), line.end());
        auto inDoubt = [&](const CAnalysisWord& w) { return vocabulary.OtherDecimalMark(w.Text) || DigitsAmongAmounts(w, now); };
        // Where the ink plainly shows the mark, it is written as shown: the readings so far read
        // the digits and lost only the mark between them. An amount then printing the page's mark
        // is in no doubt and asks no third reading.
        for (size_t l = 0; l < lineWords.size(); l++)
            for (CAnalysisWord& w : lineWords[l]) {
                const char16_t mark = inDoubt(w) ? DecimalMarkInk(w, components) : 0;
                if (mark == 0)
                    continue;
                const CAnalysisWord was = w;
                std::u16string text = w.Text.Str();
                const bool apart = std::all_of(text.begin(), text.end(), IsDigit);
                const size_t at = text.size() - (apart ? 2 : 3);
                if (apart)
                    text.insert(at, 1, mark);
                else
                    text[at] = mark;
                if (w.Letters.size() + apart == text.size()) {
                    CAnalysisLetter letter;
                    letter.Text = TObj::CUnicodeString(std::u16string(1, mark));
                    letter.Box = w.Letters[at].Box;
                    letter.Confidence = w.Letters[at].Confidence;
                    if (apart) {
                        letter.Box.left = w.Letters[at - 1].Box.right;
                        letter.Box.right = w.Letters[at].Box.left;
                        w.Letters.insert(w.Letters.begin() + static_cast<std::ptrdiff_t>(at), letter);
                    } else
                        w.Letters[at] = letter;
                } else
                    w.Letters.clear();
                w.Text = TObj::CUnicodeString(text);
                if (trace != nullptr) {
                    CFloorWeighing weighing{weighingWhole, lines[l].Box, w.Box, Joined(lineWords[l]), {was}, {w}, TWeighed::Theirs, "ink"};
                    weighing.TheirsKept = true;
                    trace->Weighings.push_back(std::move(weighing));
                }
            }
        const std::vector<std::vector<CSumMisfit>> misfits = AmountsBreakingASum(lineWords);
        struct CAmounts {
            size_t Line = 0;
            std::vector<size_t> Words;   // indexes into the line's words
            bool Row = false;            // an item row whose sum fails
            bool Summed = false;         // an amount whose one digit breaks a column's sum
            int Left = INT_MAX, Right = INT_MIN;
        };
        std::vector<CAmounts> places;
        std::vector<TObj::CRect> crops;
        for (size_t l = 0; l < lineWords.size(); l++) {
            const std::vector<CAnalysisWord>& line = lineWords[l];
            CAmounts place;
            place.Line = l;
            // A row whose amount is a whole number of its prices misread its quantity, not them.
            const CItemRow row = ItemRow(line);
            const long long price = row.Words.empty() ? -1 : CentsOf(line[row.Words[1]].Text),
                            amount = row.Words.empty() ? -1 : CentsOf(line[row.Words[2]].Text);
            if (row.Sum == TItemSum::Fails && !(price > 0 && amount % price == 0)) {
                place.Words = row.Words;
                place.Row = true;
            } else
                for (size_t i = 0; i < line.size(); i++)
                    if (inDoubt(line[i]))
                        place.Words.push_back(i);
            for (const std::vector<CSumMisfit>& group : misfits)
                for (const CSumMisfit& misfit : group)
                    if (misfit.Line == l && place.Words.empty()) {
                        place.Words.push_back(misfit.Word);
                        place.Summed = true;
                    }
            for (size_t i : place.Words) {
                place.Left = std::min(place.Left, line[i].Box.left);
                place.Right = std::max(place.Right, line[i].Box.right);
            }
            if (place.Words.empty())
                continue;
            const TObj::CRect crop = lineCrop(lines[l], place.Left, place.Right);
            if (crop.IsRectEmpty())
                continue;
            places.push_back(std::move(place));
            crops.push_back(crop);
        }
        if (crops.empty())
            return;
        CheckAnalysisCancel();
        const std::vector<std::vector<CAnalysisWord>> third =
            ReadCrops(asGiven, crops, resolution, languages, recognitionMode, progress, thirdScale);
        auto digits = [](const std::vector<CAnalysisWord>& words) {
            std::u16string all;
            for (const CAnalysisWord& w : words)
                std::copy_if(w.Text.Str().begin(), w.Text.Str().end(), std::back_inserter(all), IsDigit);
            return all;
        };
        // The third reading `there` of line `l`'s words `was` taken or not, `candidate` the line with it.
        auto decide = [&](size_t l, const std::vector<CAnalysisWord>& was, const std::vector<CAnalysisWord>& there,
                          std::vector<CAnalysisWord>& candidate, bool taken) {
            std::vector<CAnalysisWord>& line = lineWords[l];
            if (trace != nullptr) {
                CFloorWeighing weighing{weighingWhole, lines[l].Box, {}, Joined(line), was, there, TWeighed::Ours, "amounts"};
                weighing.Voted = true;
                weighing.Third = there;
                weighing.Side = taken ? TWeighed::Theirs : TWeighed::TieOurs;
                weighing.TheirsKept = taken;
                for (const std::vector<CAnalysisWord>* side : {&was, &there})
                    for (const CAnalysisWord& w : *side)
                        weighing.Box = weighing.Box.IsRectEmpty() ? w.Box : (weighing.Box | w.Box);
                trace->Weighings.push_back(std::move(weighing));
            }
            if (taken)
                line = std::move(candidate);
        };
        struct CSummed {
            size_t Place = 0;
            std::vector<CAnalysisWord> Was, There, Candidate;
        };
        std::vector<CSummed> summed;
        for (size_t p = 0; p < places.size(); p++) {
            const CAmounts& place = places[p];
            const std::vector<CAnalysisWord>& line = lineWords[place.Line];
            std::vector<CAnalysisWord> there = thirdOver(third[p], lines[place.Line].Box, place.Left, place.Right);
            std::vector<CAnalysisWord> was, candidate;
            for (size_t i = 0; i < line.size(); i++)
                (std::find(place.Words.begin(), place.Words.end(), i) != place.Words.end() ? was : candidate).push_back(line[i]);
            candidate.insert(candidate.end(), there.begin(), there.end());
            SortLeftToRight(candidate);
            TrimItemAmountMarks(candidate, there);
            if (place.Summed) {
                summed.push_back({p, std::move(was), std::move(there), std::move(candidate)});
                continue;
            }
            const bool taken = !there.empty()
                && (place.Row ? ItemSum(candidate) == TItemSum::Holds
                              : digits(there) == digits(was) && std::none_of(there.begin(), there.end(), [&](const CAnalysisWord& w) {
                                    return ShapeOfToken(w.Text) != TTokenShape::Structured || inDoubt(w);
                                }));
            decide(place.Line, was, there, candidate, taken);
        }
        // An amount breaking a sum takes the third reading only where it reads the one digit that
        // makes the sum hold, and no other amount of the sum does: a sum mended two ways is not
        // known to be mended.
        std::vector<char> mended(summed.size(), 0);
        for (const std::vector<CSumMisfit>& group : misfits) {
            size_t by = SIZE_MAX;
            int ways = 0;
            for (const CSumMisfit& misfit : group)
                for (size_t k = 0; k < summed.size(); k++) {
                    const CSummed& s = summed[k];
                    if (places[s.Place].Line == misfit.Line && s.Was.size() == 1 && s.There.size() == 1
                        && AmountValue(s.There[0].Text) == misfit.Wanted && DecimalMark(s.There[0].Text) == DecimalMark(s.Was[0].Text)) {
                        by = k;
                        ways++;
                    }
                }
            if (ways == 1)
                mended[by] = 1;
        }
        for (size_t k = 0; k < summed.size(); k++)
            decide(places[summed[k].Place].Line, summed[k].Was, summed[k].There, summed[k].Candidate, mended[k] != 0);
    };
    for (size_t k = 0; k < doubtful.size(); k++) {
        settle(doubtful[k], readOver(k, read[k]), stretches[k]);
    }
    vote();
    // A page read enlarged or in grey is read once more whole, as the recogniser alone reads it,
    // and every line weighed against that reading. The doubtful lines keep their crops as well:
    // read alone, out of the page's context, a receipt's column of amounts that the page's reading
    // reads apart from their wholes reads whole, and the whole reading reads it apart again.
    // Lines read in no doubt lose words to coin flips of the analysis too ("Gur" for Our, "milf"
    // for mill), and the whole reading in context mends what a crop misread ("101725" for C101725).
    if (readWhole) {
        // The page's words as they now read: the analysis' own reading of a place the crops read
        // otherwise ("Work" for Works) is no word the page reads elsewhere.
        std::vector<CAnalysisWord> now;
        for (const std::vector<CAnalysisWord>& line : lineWords)
            now.insert(now.end(), line.begin(), line.end());
        vocabulary = CPageVocabulary(now, &dictionary);
        weighingWhole = true;
        std::vector<TObj::CRect> lineCrops;
        for (const CAnalysisLine& line : lines)
            lineCrops.push_back(lineCrop(line, line.Box.left, line.Box.right));
        CheckAnalysisCancel();
        const std::vector<std::vector<CAnalysisWord>> over =
            WordsOverLines(readWhole(), lineCrops, lines, lineWords);
        for (size_t l = 0; l < lines.size(); l++) {
            std::vector<CAnalysisWord> theirs;
            std::copy_if(over[l].begin(), over[l].end(), std::back_inserter(theirs),
                [&](const CAnalysisWord& w) { return usable(w) && !w.Text.Trimmed().IsEmpty(); });
            settle(l, theirs, lineCrops[l]);
        }
        vote();
    }
    voteOnAmounts();
    // A word in doubt that every reading ran together where its ink shows a word space is parted
    // there; one every reading ended on a comma its ink shows as a speck under the line loses it.
    for (size_t k = 0; k < doubtful.size(); k++) {
        std::vector<CAnalysisWord> parted;
        for (const CAnalysisWord& w : lineWords[doubtful[k]]) {
            const int centre = (w.Box.left + w.Box.right) / 2;
            if (centre < stretches[k].left || centre >= stretches[k].right) {
                parted.push_back(w);
                continue;
            }
            if (CommaOffASpeck(w, components)) {
                parted.push_back(w);
                KeepLetters(parted.back(), 0, w.Text.Str().size() - 1);
                continue;
            }
            const std::vector<CAnalysisWord> parts = PartedAtInkSpace(w, components, vocabulary);
            parted.insert(parted.end(), parts.begin(), parts.end());
        }
        lineWords[doubtful[k]] = std::move(parted);
    }
    // Rows of letters no word reached make lines of their own.
    for (size_t k = 0; k < unread.size(); k++) {
        std::vector<CAnalysisWord> found;
        for (const CAnalysisWord& w : read[doubtful.size() + k]) {
            TObj::CRect overlap;
            const bool read = std::any_of(lineWords.begin(), lineWords.end(), [&](const std::vector<CAnalysisWord>& line) {
                return std::any_of(line.begin(), line.end(), [&](const CAnalysisWord& o) { return overlap.IntersectRect(o.Box, w.Box); });
            });
            if (!read && usable(w) && addable(w))
                found.push_back(w);
        }
        if (found.empty())
            continue;
        SortLeftToRight(found);
        lines.emplace_back();
        lineWords.push_back(std::move(found));
    }

    words.clear();
    for (size_t l = 0; l < lines.size(); l++) {
        CAnalysisLine& line = lines[l];
        line.FirstWord = static_cast<int>(words.size());
        line.WordCount = static_cast<int>(lineWords[l].size());
        line.Text = Joined(lineWords[l]);
        for (CAnalysisWord& w : lineWords[l]) {
            line.Box = line.Box.IsRectEmpty() ? w.Box : (line.Box | w.Box);
            w.Line = static_cast<int>(l);
            words.push_back(std::move(w));
        }
    }
    // Lines left without words go.
    std::vector<CAnalysisLine> keptLines;
    for (CAnalysisLine& line : lines)
        if (line.WordCount > 0) {
            for (int i = line.FirstWord; i < line.FirstWord + line.WordCount; i++)
                words[static_cast<size_t>(i)].Line = static_cast<int>(keptLines.size());
            keptLines.push_back(std::move(line));
        }
    lines = std::move(keptLines);
}

} // namespace FormLayout
