#include "DoubtfulPlaces.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "Amounts.h"
#include "CTextRecognizer.h"
#include "ReadingPairs.h"
#include "WordInk.h"

namespace FormLayout {

namespace {

// A word the dictionary does not hold that the recogniser read with this confidence or more is
// mostly a name ("Oduya"): reading its line again costs a second reading and mends nothing. Names
// are printed with a capital: one in small letters is a misreading however sure ("sart" for sort).
constexpr int NameConfidence = 92;

} // namespace

std::vector<CDoubtfulPlace> DoubtfulPlaces(const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisLine>& lines,
    const std::vector<CAnalysisComponent>& components, const CPageVocabulary& page)
{
    // Letter shapes no word reaches.
    std::vector<TObj::CRect> unreached;
    for (const CAnalysisComponent& c : components) {
        if (c.Class != IOC_Text)
            continue;
        TObj::CRect overlap;
        if (std::none_of(words.begin(), words.end(), [&](const CAnalysisWord& w) { return overlap.IntersectRect(w.Box, c.Box); }))
            unreached.push_back(c.Box);
    }
    std::vector<CDoubtfulPlace> places;
    for (size_t l = 0; l < lines.size(); l++) {
        const CAnalysisLine& line = lines[l];
        CDoubtfulPlace place{l, INT_MAX, INT_MIN};
        auto take = [&place](const TObj::CRect& box) {
            place.Left = std::min(place.Left, box.left);
            place.Right = std::max(place.Right, box.right);
        };
        std::vector<CAnalysisWord> lineWords;
        for (int i = line.FirstWord; i < line.FirstWord + line.WordCount && i < static_cast<int>(words.size()); i++)
            lineWords.push_back(words[static_cast<size_t>(i)]);
        // The shapes about the line's words, which the tests of its words' ink look at: the page's
        // shapes are gone through once a line, not once a word.
        TObj::CRect about;
        for (const CAnalysisWord& w : lineWords)
            about = about.IsRectEmpty() ? w.Box : (about | w.Box);
        std::vector<CAnalysisComponent> ink;
        for (const CAnalysisComponent& c : components)
            if (c.Box.top < about.bottom && c.Box.bottom > about.top && c.Box.right > about.left - about.Height()
                && c.Box.left < about.right + about.Height())
                ink.push_back(c);
        const CAnalysisWord* amount = nullptr;
        const int space = UsualSpace(lineWords);
        const bool unpaired = UnpairedBrackets(lineWords) > 0;
        for (const CAnalysisWord* first : SmallLettersOpeningLabels(lineWords))
            take(first->Box);
        for (int i = line.FirstWord; i < line.FirstWord + line.WordCount && i < static_cast<int>(words.size()); i++) {
            const CAnalysisWord& w = words[static_cast<size_t>(i)];
            const TTokenShape shape = ShapeOfToken(w.Text);
            // Marks alone and single letters (a tick box read "V") are left to the rules above: a
            // line is read again for words.
            const bool doubt = shape == TTokenShape::Doubtful || (w.Confidence < DoubtfulConfidence && LetterCount(w.Text) >= 2)
                // An amount cut short: one decimal where amounts print two.
                || (shape == TTokenShape::Structured && OneDecimal(w.Text)) || page.OtherDecimalMark(w.Text)
                || (page.InDictionary(w.Text) < 0
                    && ((page.Count(w.Text) <= 1
                            && (w.Confidence < NameConfidence || IsLower(LettersOf(w.Text).front()) || CapitalAmidSmallLetters(w, lineWords)))
                        || LookAlikeOfAWord(w.Text, page)))
                || MarkInsideWord(w.Text) || MarkAfterMark(w.Text) || MarkAgainstNextWord(w, lineWords) || WordSpaceInside(w, ink)
                || CommaLeftOut(w, lineWords, ink)
                // A semicolon among an item's words, where print parts them by commas.
                || (w.Text.Str().size() >= 2 && w.Text.Str().back() == u';' && IsLetter(w.Text.Str()[w.Text.Str().size() - 2]) && AnyStructured(lineWords))
                // Capitals beside a half of a code: a digit read as the capital it looks like.
                || (CapitalsLikeACode(w.Text) && BesideACode(w, lineWords)) || SignForALetter(w.Text.Str(), BesideACode(w, lineWords))
                || (w.Text.Str().back() == u'.' && MixedCode(w.Text) && CodeCore(w.Text).size() <= 4 && BesideACode(w, lineWords))
                // A letter read as a bracket leaves it without its pair on the line ("(hem." for them.).
                || (unpaired && std::count_if(w.Text.Str().begin(), w.Text.Str().end(), IsLetter) >= 2
                    && w.Text.Str().find_first_of(u"()[]{}") != std::u16string::npos);
            if (doubt)
                take(w.Box);
            // A word and the next that, joined by a hyphen between a letter or digit either side,
            // read as a reference the page reads elsewhere lost that hyphen here ("INV 3634605"
            // under a barcode, "INV-3634605" above), or read it as a word of its own between
            // word spaces ("INV - 3634605").
            const int end = std::min(line.FirstWord + line.WordCount, static_cast<int>(words.size()));
            if (int next = i + 1; next < end) {
                const bool hyphenApart = words[static_cast<size_t>(next)].Text.Str() == u"-" && next + 1 < end;
                next += hyphenApart;
                const CAnalysisWord& after = words[static_cast<size_t>(next)];
                if (!w.Text.IsEmpty() && !after.Text.IsEmpty() && IsLetterOrDigit(w.Text.Str().back())
                    && IsLetterOrDigit(after.Text.Str().front()) && page.Count(w.Text + u'-' + after.Text) > 0) {
                    take(w.Box);
                    take(after.Box);
                }
            }
            // A word of letters and the next, a gap narrower than the line's usual space apart, that
            // joined make a word the dictionary holds: one word read in two ("Break fast").
            if (const int next = i + 1; space > 0 && next < end) {
                const CAnalysisWord& after = words[static_cast<size_t>(next)];
                auto letters = [](const CAnalysisWord& x) {
                    return !x.Text.IsEmpty() && std::all_of(x.Text.Str().begin(), x.Text.Str().end(), IsLetter);
                };
                if (letters(w) && letters(after) && !SpaceWide(after.Box.left - w.Box.right, space)
                    && page.InDictionary(w.Text + after.Text) > 0) {
                    take(w.Box);
                    take(after.Box);
                }
            }
            // A number of digits right of an amount may have lost its decimal point ("12.37 3711").
            const std::u16string text = w.Text.Str();
            if (amount != nullptr && text.size() >= 3 && std::all_of(text.begin(), text.end(), IsDigit)) {
                take(amount->Box);
                take(w.Box);
            }
            if (amount == nullptr && shape == TTokenShape::Structured)
                amount = &w;
            if (DigitsAmongAmounts(w, words) || LetterAmongCounts(w, words))
                take(w.Box);
        }
        // An item line whose amount is not its quantity times its price misread one of the three.
        // Where the quantity read as letters, or not at all, the row is read again whole: a lone
        // figure read in a short stretch of its row, beside a word of small letters, reads as the
        // letter its shape is like ("a" for 4) again, and among all its row's words as a figure.
        if (const CItemRow row = ItemRow(lineWords); row.CountUnread)
            for (const CAnalysisWord& w : lineWords)
                take(w.Box);
        else if (row.Sum == TItemSum::Fails)
            for (size_t i : row.Words)
                take(lineWords[i].Box);
        // An amount of an item row or of a line of figures with a mark beside it where print puts
        // none ("219.00."): read again, the line's amounts lose such marks.
        std::vector<CAnalysisWord> trimmed = lineWords, none;
        TrimItemAmountMarks(trimmed, none, &words);
        for (size_t i = 0; i < lineWords.size(); i++)
            if (trimmed[i].Text != lineWords[i].Text)
                take(lineWords[i].Box);
        if (const CAnalysisWord* comma = SentenceEndingOnComma(lineWords); comma != nullptr && LastOfBlock(lines, l))
            take(comma->Box);
        if (const CAnalysisWord* point = HeadingEndingOnPoint(lineWords))
            take(point->Box);
        const int height = line.Box.Height();
        for (const TObj::CRect& c : unreached) {
            const int middle = (c.top + c.bottom) / 2;
            if (middle >= line.Box.top && middle < line.Box.bottom && c.Height() * 5 >= height * 2 && c.right > line.Box.left - 3 * height
                && c.left < line.Box.right + 3 * height)
                take(c);
        }
        if (place.Left <= place.Right)
            places.push_back(place);
    }
    return places;
}

} // namespace FormLayout
