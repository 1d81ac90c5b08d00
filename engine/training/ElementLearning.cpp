/*
 * Turns examples of one layout element, marked as boxes on analysed pages, into the element's
 * search parameters. Observe measures a box on its page: the text lines, gaps, separator, barcode
 * and kinds of objects in it. LearnParameters takes the observations of one element, picks a
 * learner by element type, and the learner writes the ranges seen, widened by the flex value,
 * straight into the element. Several learners create a fresh element of the same type, so that
 * what they learn loosens its defaults rather than tightening them. Observations point to their
 * page, which must still exist while learning runs.
 */
#include "ElementLearning.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "AnalysisGeometry.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio::Training {

namespace {

constexpr int Unlimited = 2147483647;
constexpr double MaxStaticTextErrorPart = 0.5;
// What recognition errors add to the flex value where a text's length or letters are rated.
constexpr double RecognitionSlack = 0.5;

// A range seen [lo, hi] widened by the flex value: by flex times its span, at least flex times
// its own ends.
std::pair<double, double> widened(double lo, double hi, double flex)
{
    // The margin is the larger of the span and the end itself, so a single example, whose span is
    // 0, still gets room. With flex 0.25, a range of 8 to 12 becomes 6 to 15: 8 - 0.25 * 8 and 12
    // + 0.25 * 12. The lower end stops at 0.
    const double span = hi - lo;
    return {std::max(0.0, lo - flex * std::max(span, lo)), hi + flex * std::max(span, hi)};
}

// Used for lower limits, as roundUp is for upper ones, so that rounding never cuts into a widened
// range.
int roundDown(double x)
{
    return int(std::floor(x));
}

int roundUp(double x)
{
    // Converting a double beyond the range of int is undefined, so large values stop at the limit
    // first.
    return x >= Unlimited ? Unlimited : int(std::ceil(x));
}

template <class T, class F>
std::pair<T, T> rangeOf(const std::vector<CObservation>& seen, F value)
{
    // Needs at least one observation. LearnParameters returns early when there is none, and
    // learnSeparator checks its own filtered list.
    T lo = value(seen.front()), hi = lo;
    for (const CObservation& o : seen) {
        lo = std::min(lo, value(o));
        hi = std::max(hi, value(o));
    }
    return {lo, hi};
}

// Observations that hold something printed.
std::vector<CObservation> withContent(const std::vector<CObservation>& seen)
{
    std::vector<CObservation> kept;
    for (const CObservation& o : seen)
        if (!o.Content.IsRectEmpty())
            kept.push_back(o);
    return kept;
}

// A fresh element of the type, for its defaults.
struct CDefaults {
    // Keeps the template in which Element was created for as long as the defaults are read;
    // Element is a plain pointer and keeps nothing alive itself.
    TObj::CPtr<ITemplate> Layout;
    IElement* Element = nullptr;
    explicit CDefaults(int type)
    {
        Layout = TObj::CreateObject<ITemplate>(ON_Template);
        Element = dynamic_cast<ICompoundElement*>(Layout->GetAlternative(0))->CreateSubElement(type, false, u"Defaults", -1);
    }
};

int gapTolerance(const std::vector<CObservation>& seen, int defaultGap, double flex)
{
    int gap = 0;
    for (const CObservation& o : seen)
        gap = std::max(gap, o.MaxWordGap);
    // The widest gap seen can only raise the default. A gap of 40 with flex 0.25 gives 50, which
    // counts only when the default is smaller.
    return std::max(defaultGap, roundUp(gap * (1 + flex)));
}

void learnStaticText(IStaticTextElement* e, const std::vector<CObservation>& seen, double flex)
{
    CDefaults defaults(ET_StaticText);
    auto* d = dynamic_cast<IStaticTextElement*>(defaults.Element);
    std::vector<TObj::CUnicodeString> texts;
    for (const CObservation& o : seen)
        texts.push_back(o.Text());
    // The text searched for is one of those actually read, not a blend of them, so one misread
    // example does not spoil it.
    const TObj::CUnicodeString text = MedoidText(texts);
    e->SetSearchTextType(TST_Manual);
    e->SetText(text);
    double worst = 0;
    bool lines = false;
    for (const CObservation& o : seen) {
        // Errors per letter of the chosen text, from the example furthest from it; one wrong
        // letter in a text of 8 is 0.125. The divisor is at least 1 because the text may be empty,
        // as when the boxes hold only a picture.
        worst = std::max(worst, double(EditDistance(o.Text(), text)) / std::max(1, text.Length()));
        lines = lines || o.Lines.size() > 1;
    }
    // Texts that differ more than by recognition errors are no static text: the tolerance stays
    // within what still tells texts apart.
    e->SetMaxErrorPart(std::clamp(std::max(d->GetMaxErrorPart(), worst * (1 + flex) + flex * 0.1), 0.0, MaxStaticTextErrorPart));
    e->SetMultilineAllowed(lines || d->IsMultilineAllowed());
    e->SetMaxGapInLine(gapTolerance(seen, d->GetMaxGapInLine(), flex));
}

void learnLetterChain(ILetterChainElement* e, const std::vector<CObservation>& seen, double flex)
{
    CDefaults defaults(ET_LetterChain);
    auto* d = dynamic_cast<ILetterChainElement*>(defaults.Element);
    const auto [shortest, longest] = rangeOf<int>(seen, [](const CObservation& o) { return o.Length(); });
    const auto [fewest, most] = rangeOf<int>(seen, [](const CObservation& o) { return o.Words; });
    // The lengths seen are fully rated; recognition adds or drops marks (specks read as dashes),
    // so the rating falls off over more than the flex value alone.
    const auto length = widened(shortest, longest, flex + RecognitionSlack);
    // The two inner values are the lengths seen, the outer two where the rating ends. Lengths of 8
    // to 10 with flex 0.25 are widened by 0.75 to 2 and 17.5, which gives 2, 8, 10 and 20 after
    // rounding up and adding 2. The lower values never fall below 1.
    e->SetChainLength({double(std::max(1, roundDown(length.first))), double(std::max(1, shortest)), double(longest), double(roundUp(length.second) + 2)});
    const auto words = widened(fewest, most, flex);
    // The same shape without the recognition slack: 1 to 2 words with flex 0.25 give 1, 1, 2 and
    // 4.
    e->SetWordsCount({double(std::max(1, roundDown(words.first))), double(std::max(1, fewest)), double(most), double(roundUp(words.second) + 1)});
    // The share every text gives each class of letters it holds, lowered by the flex value.
    static const struct {
        const char16_t* Letters;
        bool (*Holds)(char16_t);
    } classes[] = {
        {u"0123456789", [](char16_t c) { return c >= u'0' && c <= u'9'; }},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", [](char16_t c) { return c >= u'A' && c <= u'Z'; }},
        {u"abcdefghijklmnopqrstuvwxyz", [](char16_t c) { return c >= u'a' && c <= u'z'; }},
    };
    TObj::CArray<CAlphabetPart> parts;
    double outside = 0;
    for (const auto& c : classes) {
        // The smallest share over the examples counts, so a class missing from a single text drops
        // out. For "A123" and "1234", capitals have least 0 and are left out, while digits have
        // least 0.75 and with flex 0.25 are asked for at 0.56.
        double least = 1;
        for (const CObservation& o : seen) {
            const TObj::CUnicodeString text = o.Text();
            int in = 0, all = 0;
            for (int i = 0; i < text.Length(); i++)
                if (text[i] != u' ') {
                    all++;
                    in += c.Holds(text[i]);
                }
            least = std::min(least, all > 0 ? double(in) / all : 0.0);
        }
        if (least > 0)
            parts.Add({c.Letters, std::floor(least * (1 - flex) * 100) / 100});
    }
    // Has to run after the classes are settled: letters of a class dropped above count as outside.
    // In "A123" the capital is then 1 letter of 4, so the share outside is 0.25.
    for (const CObservation& o : seen) {
        const TObj::CUnicodeString text = o.Text();
        int out = 0, all = 0;
        for (int i = 0; i < text.Length(); i++)
            if (text[i] != u' ') {
                all++;
                bool in = false;
                for (const CAlphabetPart& p : parts)
                    in = in || p.Letters.Str().find(text[i]) != std::u16string::npos;
                out += !in;
            }
        outside = std::max(outside, all > 0 ? double(out) / all : 0.0);
    }
    e->SetAlphabetParts(parts);
    // Continuing that example, 0.25 * 1.25 + 0.025 + 0.1 is 0.4375, rounded up to 0.44. Without
    // any class kept there is nothing to be outside of, and the default stands.
    e->SetNonAlphabetPart(parts.IsEmpty() ? d->GetNonAlphabetPart()
                                          : std::min(1.0, std::ceil((outside * (1 + flex) + flex * 0.1 + RecognitionSlack / 5) * 100) / 100));
    e->SetMaxGapInLine(gapTolerance(seen, d->GetMaxGapInLine(), flex));
}

void learnTextChain(ITextChainElement* e, const std::vector<CObservation>& seen, double flex)
{
    CDefaults defaults(ET_TextChain);
    auto* d = dynamic_cast<ITextChainElement*>(defaults.Element);
    const auto [fewest, most] = rangeOf<int>(seen, [](const CObservation& o) { return int(o.Lines.size()); });
    const auto lines = widened(fewest, most, flex);
    // For 2 to 3 lines and flex 0.25 the limits become 1 and 4. The minimum stays at 1 even when
    // the examples hold no text line at all.
    e->SetMinLineCount(std::max(1, roundDown(lines.first)));
    e->SetMaxLineCount(std::max(most, roundUp(lines.second)));
    // Line widths follow what is printed (names, streets): they are not learnt.
    int lowest = INT_MAX, highest = 0, space = 0;
    int spread[3] = {0, 0, 0};   // left, right, centre
    for (const CObservation& o : seen) {
        space = std::max(space, o.MaxLineSpace);
        for (const TObj::CRect& r : o.LineBoxes) {
            lowest = std::min(lowest, r.Height());
            highest = std::max(highest, r.Height());
        }
        // Lines are compared with the first line of their own text, so it does not matter where
        // each text stands on its page. Texts of one line add nothing to the spread.
        for (size_t k = 1; k < o.LineBoxes.size(); k++) {
            const TObj::CRect& a = o.LineBoxes[0];
            const TObj::CRect& b = o.LineBoxes[k];
            spread[0] = std::max(spread[0], std::abs(a.left - b.left));
            spread[1] = std::max(spread[1], std::abs(a.right - b.right));
            spread[2] = std::max(spread[2], std::abs(a.CenterPoint().x - b.CenterPoint().x));
        }
    }
    // Without any line, lowest is still INT_MAX and must not reach the limits.
    if (highest > 0) {
        const auto heights = widened(lowest, highest, flex);
        // Both height limits only move outwards from the defaults.
        e->SetMinLineHeight(std::min(d->GetMinLineHeight(), roundDown(heights.first)));
        e->SetMaxLineHeight(std::max(d->GetMaxLineHeight(), roundUp(heights.second)));
    }
    e->SetMaxInterlineSpace(std::max(d->GetMaxInterlineSpace(), roundUp(space * (1 + flex))));
    e->SetMaxGapInLine(gapTolerance(seen, d->GetMaxGapInLine(), flex));
    // Lines of several texts aligned within a letter's height: the edge they share.
    if (most > 1) {
        static const int alignments[] = {TA_Left, TA_Right, TA_Center};
        // The position in spread picks the entry of alignments, so both must keep the same order.
        // On a tie the first wins: lines of equal width set exactly below each other count as left
        // aligned.
        const int best = int(std::min_element(spread, spread + 3) - spread);
        const int tolerance = std::max(d->GetMaxAlignmentError(), roundUp(spread[best] * (1 + flex)));
        // The limit is the height of the lowest line seen, but at least 30 dots. Spreads of 3, 120
        // and 60 with a lowest line of 40 give left alignment; if even the best spread were 50, no
        // alignment would be set.
        if (spread[best] <= std::max(30, lowest)) {
            e->SetAlignment(alignments[best]);
            e->SetMaxAlignmentError(tolerance);
        } else {
            e->SetAlignment(TA_None);
        }
    }
}

void learnSeparator(ISeparatorElement* e, const std::vector<CObservation>& seen, double flex)
{
    std::vector<CObservation> found;
    for (const CObservation& o : seen)
        if (o.Separator >= 0)
            found.push_back(o);
    // Boxes with print but no separator teach nothing here, and without any separator the element
    // keeps its parameters.
    if (found.empty())
        return;
    // The index is valid only in the analysis of the observation's own page.
    auto separator = [](const CObservation& o) { return o.Page->Analysis().Separators[o.Separator]; };
    int vertical = 0;
    for (const CObservation& o : found)
        vertical += separator(o).Vertical;
    // Vertical needs a strict majority; a tie gives horizontal.
    e->SetDirection(2 * vertical > int(found.size()) ? D_Vertical : D_Horizontal);
    const auto [shortest, longest] = rangeOf<int>(found, [&](const CObservation& o) {
        // The lambda returns a copy, and binding a reference to its member keeps that copy alive
        // to the end of the block.
        const TObj::CRect& b = separator(o).Box;
        return std::max(b.Width(), b.Height());
    });
    const auto lengths = widened(shortest, longest, flex);
    e->SetMinLength(roundDown(lengths.first));
    e->SetMaxLength(roundUp(lengths.second));
}

void learnWhiteGap(IWhiteGapElement* e, const std::vector<CObservation>& seen, double flex)
{
    CDefaults defaults(ET_WhiteGap);
    auto* d = dynamic_cast<IWhiteGapElement*>(defaults.Element);
    // Each box votes by its longer side; square boxes and a tied vote count as horizontal.
    int across = 0;
    for (const CObservation& o : seen)
        across += o.Box.Width() >= o.Box.Height() ? 1 : -1;
    const bool horizontal = across >= 0;
    e->SetDirection(horizontal ? D_Horizontal : D_Vertical);
    const auto [thinnest, thickest] =
        rangeOf<int>(seen, [&](const CObservation& o) { return horizontal ? o.Box.Height() : o.Box.Width(); });
    (void)thickest;
    // Measured on the box as drawn, since a gap has no print to fit to. Only the minimum is
    // learnt, from the thinnest box: 40 with flex 0.25 gives 30, and a smaller default is kept.
    e->SetMinGapBreadth(std::min(d->GetMinGapBreadth(), std::max(1, roundDown(thinnest * (1 - flex)))));
}

void learnBarcode(IBarcodeElement* e, const std::vector<CObservation>& seen)
{
    // The bits of all examples are joined, so the element accepts each type and orientation
    // recognised in them. A result of 0 means nothing was recognised, and the setting is left
    // alone.
    unsigned types = 0;
    int orientations = 0;
    for (const CObservation& o : seen)
        if (o.Barcode >= 0) {
            const FormLayout::CAnalysisBarcode& b = o.Page->Analysis().Barcodes[o.Barcode];
            types |= BarcodeTypeBit(b.Type.Str());
            orientations |= BarcodeOrientationBit(b.Orientation);
        }
    if (types)
        e->SetBarcodeType(types);
    if (orientations)
        e->SetBarcodeOrientation(orientations);
}

void learnImageObject(IImageObjectElement* e, const std::vector<CObservation>& seen, double flex)
{
    int kinds = 0;
    for (const CObservation& o : seen)
        kinds |= o.ObjectKinds;
    if (kinds)
        e->SetImageObjectType(kinds);
    // Sizes come from the fitted content, not from the drawn box, so loose drawing does not
    // inflate them. They replace the element's limits without regard to the defaults.
    const auto [lowest, highest] = rangeOf<int>(seen, [](const CObservation& o) { return o.Content.Height(); });
    const auto [narrowest, widest] = rangeOf<int>(seen, [](const CObservation& o) { return o.Content.Width(); });
    const auto heights = widened(lowest, highest, flex);
    const auto widths = widened(narrowest, widest, flex);
    e->SetMinObjHeight(roundDown(heights.first));
    e->SetMaxObjHeight(roundUp(heights.second));
    e->SetMinObjWidth(roundDown(widths.first));
    e->SetMaxObjWidth(roundUp(widths.second));
}

} // namespace

TObj::CUnicodeString CObservation::Text() const
{
    TObj::CUnicodeString text;
    for (const TObj::CUnicodeString& line : Lines)
        text += (text.IsEmpty() ? TObj::CUnicodeString() : TObj::CUnicodeString(u" ")) + line;
    return text;
}

// Blanks are not counted, so the length stays the same when the recogniser splits a word
// differently.
int CObservation::Length() const
{
    const TObj::CUnicodeString text = Text();
    int n = 0;
    for (int i = 0; i < text.Length(); i++)
        n += text[i] != u' ';
    return n;
}

CObservation Observe(const CTrainingPage& page, const TObj::CRect& box)
{
    CObservation o;
    // Only the address is kept: the page must outlive the observation, whose separator and barcode
    // indices are looked up in it later.
    o.Page = &page;
    o.Box = box;
    o.Content = page.Fit(box);
    o.Separator = page.SeparatorAt(box);
    o.Barcode = page.BarcodeAt(box);
    TObj::CRect previous;
    for (const std::vector<int>& line : page.LinesIn(box)) {
        TObj::CUnicodeString text;
        TObj::CRect lineBox;
        for (size_t k = 0; k < line.size(); k++) {
            const CPageWord& w = page.Words()[line[k]];
            if (k > 0) {
                text += u' ';
                // LinesIn sorts each line from left to right, so the previous index is the
                // neighbour on the left. Overlapping words give a negative gap, which cannot raise
                // the maximum.
                o.MaxWordGap = std::max(o.MaxWordGap, w.Box.left - page.Words()[line[k - 1]].Box.right);
            }
            text += w.Text;
            lineBox |= w.Box;
            o.Words++;
        }
        if (!previous.IsRectEmpty())
            o.MaxLineSpace = std::max(o.MaxLineSpace, lineBox.top - previous.bottom);
        previous = lineBox;
        // Text and box are added together, so Lines and LineBoxes share their indices.
        o.Lines.push_back(text);
        o.LineBoxes.push_back(lineBox);
    }
    // Indexed by the component's class, so the order must follow the values of that enumeration;
    // classes outside 0 to 4 are skipped below.
    static const int kinds[] = {IOT_Text, IOT_PunctuationMark, IOT_Picture, IOT_Inverted, IOT_Checkmark};
    for (const FormLayout::CAnalysisComponent& c : page.Analysis().Components)
        if (c.Class >= 0 && c.Class < 5 && IsHalfInside(c.Box, box))
            o.ObjectKinds |= kinds[c.Class];
    return o;
}

void LearnParameters(IElement* element, const std::vector<CObservation>& all, double flex)
{
    // Above 1, the factor 1 - flex used by some learners would turn negative.
    flex = std::clamp(flex, 0.0, 1.0);
    const int type = element->GetElementType();
    // An example of a white gap is normally one without content, so filtering would throw away the
    // very cases to learn from.
    const std::vector<CObservation> seen = type == ET_WhiteGap ? all : withContent(all);
    if (seen.empty())
        return;
    switch (type) {
    case ET_StaticText: learnStaticText(dynamic_cast<IStaticTextElement*>(element), seen, flex); break;
    case ET_LetterChain: learnLetterChain(dynamic_cast<ILetterChainElement*>(element), seen, flex); break;
    case ET_TextChain: learnTextChain(dynamic_cast<ITextChainElement*>(element), seen, flex); break;
    case ET_Separator: learnSeparator(dynamic_cast<ISeparatorElement*>(element), seen, flex); break;
    case ET_WhiteGap: learnWhiteGap(dynamic_cast<IWhiteGapElement*>(element), seen, flex); break;
    case ET_Barcode: learnBarcode(dynamic_cast<IBarcodeElement*>(element), seen); break;
    case ET_ImageObject: learnImageObject(dynamic_cast<IImageObjectElement*>(element), seen, flex); break;
    // Other element types keep their parameters as they are.
    default: break;
    }
}

int EditDistance(const TObj::CUnicodeString& a, const TObj::CUnicodeString& b)
{
    return TObj::EditDistance(a.Str(), b.Str());
}

TObj::CUnicodeString MedoidText(const std::vector<TObj::CUnicodeString>& texts)
{
    // Picks the text with the smallest sum of edit distances to all the others. For "Total",
    // "Total" and "Tota1" the sums are 1, 1 and 2, so "Total" wins. The first of equals is kept,
    // and an empty list gives an empty text. Each pair is compared twice, so the cost grows with
    // the square of the number of texts.
    TObj::CUnicodeString best;
    long bestSum = -1;
    for (const TObj::CUnicodeString& t : texts) {
        long sum = 0;
        for (const TObj::CUnicodeString& u : texts)
            sum += EditDistance(t, u);
        if (bestSum < 0 || sum < bestSum) {
            best = t;
            bestSum = sum;
        }
    }
    return best;
}

} // namespace MorvathStudio::Training
