#include "WeighingReadings.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <optional>
#include <string_view>

#include "Amounts.h"
#include "CTextRecognizer.h"
#include "ReadingPairs.h"
#include "WordInk.h"

namespace FormLayout {

int MeanConfidence(const std::vector<CAnalysisWord>& words)
{
    if (words.empty())
        return 0;
    int sum = 0;
    for (const CAnalysisWord& w : words)
        sum += w.Confidence;
    return sum / static_cast<int>(words.size());
}

namespace {

// How many words of a reading lie within another of its words, at least half of their letters on
// that word's letters: the same ink read twice, once within a word and once as a word of its own.
// A crop's word reaching over the word beside the stretch it read leaves both ("adjustable adj"),
// and a stroke the analysis read as letters of their own lies in the word it crosses ("tt" in
// "meets"). A letter of a word reaching into the next one ("paper" read with a wide "r" beside
// "meets") lies in no other word.
long inkReadTwice(const std::vector<CAnalysisWord>& words)
{
    return std::count_if(words.begin(), words.end(), [&](const CAnalysisWord& w) {
        return std::any_of(words.begin(), words.end(), [&](const CAnalysisWord& o) {
            if (&o == &w || w.Letters.empty() || w.Box.left < o.Box.left || w.Box.right > o.Box.right)
                return false;
            const long on = std::count_if(w.Letters.begin(), w.Letters.end(), [&](const CAnalysisLetter& a) {
                return std::any_of(o.Letters.begin(), o.Letters.end(), [&](const CAnalysisLetter& b) { return OnEachOther(a.Box, b.Box); });
            });
            return on * 2 >= static_cast<long>(w.Letters.size());
        });
    });
}

// Of two readings that part only in a space between letters ("Sav ings" and Savings, "it is" and
// itis), the one the ink's gap there bears out. Where the ink of the run-together word parts at
// a gap far wider than any between its letters (`inkSpaced`), that gap is a space, however short
// the line, and so it is where the reading in more words reads a word more there. Otherwise a
// gap half as wide as the line's usual space between words or wider is a space, a narrower one
// the space between two letters of a word. Between two numbers the gap
// tells nothing (a 1 is boxed far narrower than it is set: "053201 3000"), nor on a line too
// short to have a usual space: TieOurs.
TWeighed spacedAsInked(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs, const std::vector<CAnalysisWord>& line,
    bool inkSpaced = false)
{
    const bool oursApart = ours.size() > theirs.size();
    auto byLeft = [](std::vector<CAnalysisWord> words) {
        SortLeftToRight(words);
        return words;
    };
    const std::vector<CAnalysisWord> apart = byLeft(oursApart ? ours : theirs);
    // A mail address holds no space: the blank beside its "@" is the sign's own, however wide
    // ("accounts@ example.org").
    if (PartOnlyInSpaces(ours, theirs))
        for (size_t i = 1; i < apart.size(); i++)
            if (apart[i - 1].Text.Str().ends_with(u'@') || apart[i].Text.Str().starts_with(u'@'))
                return oursApart ? TWeighed::Theirs : TWeighed::Ours;
    if (inkSpaced && (PartOnlyInSpaces(ours, theirs) || ReadsAWordMore(oursApart ? ours : theirs, oursApart ? theirs : ours)))
        return oursApart ? TWeighed::Ours : TWeighed::Theirs;
    if (!PartOnlyInSpaces(ours, theirs))
        return TWeighed::TieOurs;
    // Print sets a space after a comma or a semicolon that ends a word ("yellow, 12 pads"), while a
    // comma's narrow ink leaves the gap after it narrower than a word space.
    for (size_t i = 1; i < apart.size(); i++)
        if (const std::u16string_view s = apart[i - 1].Text.Str(); s.size() >= 2 && (s.back() == u',' || s.back() == u';') && IsLetter(s[s.size() - 2]))
            inkSpaced = true;
    if (inkSpaced)
        return oursApart ? TWeighed::Ours : TWeighed::Theirs;
    const int space = UsualSpace(line);
    if (space == 0)
        return TWeighed::TieOurs;
    int narrowest = INT_MAX;
    for (size_t i = 1; i < apart.size(); i++) {
        auto number = [](const CAnalysisWord& w) { return std::none_of(w.Text.Str().begin(), w.Text.Str().end(), IsLetter); };
        if (number(apart[i - 1]) && number(apart[i]))
            return TWeighed::TieOurs;
        narrowest = std::min(narrowest, apart[i].Box.left - apart[i - 1].Box.right);
    }
    return SpaceWide(narrowest, space) == oursApart ? TWeighed::Ours : TWeighed::Theirs;
}

// How far the marks after the words of `words` lie from what print holds, where two readings
// part only in which marks end a word, all of them points, commas or semicolons ("37-04-00,"
// against 37-04-00., "Madam;" against Madam,, "October,." against October,):
// a comma is a point with a tail, and a speck under a point or beside a word gives it one, while a
// printed comma seldom loses its tail whole; a semicolon is rarer in print than a comma; and no
// word ends in two such marks. -1 where the readings part otherwise.
int commaWeight(const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisWord>& other)
{
    if (words.size() != other.size())
        return -1;
    auto sentenceMark = [](char16_t c) { return c == u'.' || c == u',' || c == u';'; };
    auto bare = [&](std::u16string_view s) {
        while (!s.empty() && sentenceMark(s.back()))
            s.remove_suffix(1);
        return s;
    };
    int weight = 0;
    for (size_t i = 0; i < words.size(); i++) {
        const std::u16string_view s = words[i].Text.Str(), o = other[i].Text.Str();
        const std::u16string_view core = bare(s);
        // A mark one reading holds and the other not is as often printed as a speck: the third
        // reading votes on it.
        if (core != bare(o) || core.empty() || !(IsLetter(core.back()) || IsDigit(core.back()))
            || (s != o && (core.size() == s.size() || core.size() == o.size())))
            return -1;
        const std::u16string_view marks = s.substr(core.size());
        weight += static_cast<int>(std::count(marks.begin(), marks.end(), u',')) + 2 * static_cast<int>(std::count(marks.begin(), marks.end(), u';'))
            + (marks.size() > 1 ? static_cast<int>(marks.size()) - 1 : 0);
    }
    return weight;
}

// Of two readings that part only in a point after a word of small letters, where the other
// reads no mark there or a comma, the one the word after it on its line bears out: before a
// capital, on a sentence's line of some words, a sentence ends there ("with it. We have"), a
// point the page as given loses at any size as often as a speck beside a word reads as one (a
// label's word before its field's capital is no sentence's: "First name Chidi"); before a figure,
// after a word of five letters or more that the dictionary holds, it ends no abbreviation
// ("drawers. 1 219.00"), and is a speck, or a comma that lost its tail ("white. 500 sheets").
// Ours where the reading with the point is ours and it stands, or where it is theirs and it is a
// speck; TieOurs where the word after tells nothing.
TWeighed pointAsTheNextWordTells(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs,
    const std::vector<CAnalysisWord>& oursLine, const std::vector<CAnalysisWord>& theirsLine, const CPageVocabulary& page)
{
    if (ours.size() != theirs.size())
        return TWeighed::TieOurs;
    const CAnalysisWord* pointed = nullptr;
    bool oursPointed = false;
    for (size_t i = 0; i < ours.size(); i++) {
        const std::u16string_view o = ours[i].Text.Str(), t = theirs[i].Text.Str();
        if (o == t)
            continue;
        // The reading with the point, and the word it reads without a mark.
        const bool oursWithPoint = !o.empty() && o.back() == u'.';
        const std::u16string_view withPoint = oursWithPoint ? o : t, other = oursWithPoint ? t : o;
        const std::u16string_view word = withPoint.substr(0, withPoint.empty() ? 0 : withPoint.size() - 1);
        const bool otherComma = other.size() == withPoint.size() && other.back() == u',' && other.substr(0, word.size()) == word;
        if (pointed != nullptr || withPoint.empty() || withPoint.back() != u'.' || (other != word && !otherComma) || word.empty()
            || !std::all_of(word.begin(), word.end(), IsLower))
            return TWeighed::TieOurs;
        pointed = oursWithPoint ? &ours[i] : &theirs[i];
        oursPointed = oursWithPoint;
    }
    if (pointed == nullptr)
        return TWeighed::TieOurs;
    const std::vector<CAnalysisWord>& line = oursPointed ? oursLine : theirsLine;
    const CAnalysisWord* after = WordAfter(*pointed, line.empty() ? (oursPointed ? ours : theirs) : line);
    if (after == nullptr || after->Text.IsEmpty())
        return TWeighed::TieOurs;
    const char16_t first = after->Text.Str().front();
    const bool stands = IsUpper(first) && line.size() >= SentenceWords;
    const bool speck = IsDigit(first) && LetterCount(pointed->Text) >= 5 && page.InDictionary(pointed->Text) > 0;
    if (!stands && !speck)
        return TWeighed::TieOurs;
    return stands == oursPointed ? TWeighed::Ours : TWeighed::Theirs;
}

// Whether `capital`, one word beginning with a capital, reads inside a sentence (after a word of
// its line that ends in a small letter) where `small`, the other reading of the place, is a word
// in small letters that the dictionary holds and that parts from it only in its first letter, a
// different letter and not just its case ("a Jong and" against a long and): a small letter read as
// a capital it looks like, which a dictionary holding names takes for one.
bool capitalInsideASentence(const std::vector<CAnalysisWord>& capital, const std::vector<CAnalysisWord>& small,
    const std::vector<CAnalysisWord>& line, const CPageVocabulary& page)
{
    if (capital.size() != 1 || small.size() != 1)
        return false;
    const std::u16string_view c = capital.front().Text.Str(), s = small.front().Text.Str();
    if (c.size() != s.size() || c.size() < 2 || !IsUpper(c.front()) || !IsLower(s.front())
        || static_cast<char16_t>(c.front() - u'A' + u'a') == s.front() || c.substr(1) != s.substr(1)
        || !std::all_of(s.begin(), s.end(), [](char16_t x) { return IsLower(x) || !IsLetter(x); }) || page.InDictionary(small.front().Text) <= 0)
        return false;
    const CAnalysisWord* before = WordBefore(capital.front(), line);
    return before != nullptr && !before->Text.IsEmpty() && IsLower(before->Text.Str().back());
}

// Whether `capital` reads as `small`, the first word of a short line in small letters that is no
// sentence's (see above), but for a capital first letter: the label or name printed there.
bool capitalOpeningALabel(const std::vector<CAnalysisWord>& capital, const std::vector<CAnalysisWord>& small,
    const std::vector<CAnalysisWord>& smallLine)
{
    if (capital.size() != 1 || small.size() != 1)
        return false;
    const std::u16string_view c = capital.front().Text.Str(), s = small.front().Text.Str();
    const std::vector<const CAnalysisWord*> openers = SmallLettersOpeningLabels(smallLine);
    return std::any_of(openers.begin(), openers.end(), [&](const CAnalysisWord* first) { return SameWord(*first, small.front()); })
        && c.size() == s.size() && !c.empty() && IsUpper(c.front()) && static_cast<char16_t>(c.front() - u'A' + u'a') == s.front()
        && c.substr(1) == s.substr(1);
}

// Whether `digits` reads each word of `letters` alike but for letters read as the digits they
// look like, so that it reads a code mixing capitals and digits where `letters` reads letters
// only, beside another such code on its line: the halves of a code are printed alike ("BS1 4QA",
// "WC2B 6NH"), and a word of capitals there is its digit read as a letter ("BS1 AQA").
bool digitsOfACode(const std::vector<CAnalysisWord>& digits, const std::vector<CAnalysisWord>& letters, const std::vector<CAnalysisWord>& line)
{
    if (digits.size() != letters.size())
        return false;
    bool any = false;
    for (size_t i = 0; i < digits.size(); i++) {
        const std::u16string_view d = CoreOf(digits[i].Text), l = CoreOf(letters[i].Text);
        if (d == l)
            continue;
        if (d.empty() || d.size() != l.size() || d != CodeCore(digits[i].Text) || !MixedCode(digits[i].Text) || !CapitalsLikeACode(letters[i].Text)
            || !BesideACode(digits[i], line.empty() ? digits : line))
            return false;
        for (size_t c = 0; c < d.size(); c++)
            if (d[c] != l[c] && DigitLookingLike(l[c]) != d[c])
                return false;
        any = true;
    }
    return any;
}

// Whether `code` reads each word of `sign` alike but for a sign read where it reads a code's
// first capital, beside the other half of the code on its line ("S1" against "$1" beside "2GH").
bool letterOfACode(const std::vector<CAnalysisWord>& code, const std::vector<CAnalysisWord>& sign, const std::vector<CAnalysisWord>& line)
{
    if (code.size() != sign.size())
        return false;
    bool any = false;
    for (size_t i = 0; i < code.size(); i++) {
        const std::u16string_view c = code[i].Text.Str(), g = sign[i].Text.Str();
        if (c == g)
            continue;
        if (c.size() != g.size() || c.empty() || !IsUpper(c.front()) || !MixedCode(code[i].Text) || c.substr(1) != g.substr(1)
            || !SignForALetter(g, BesideACode(code[i], line.empty() ? code : line)))
            return false;
        any = true;
    }
    return any;
}

// Whether `theirs` reads as one word a telephone number's country code and the group after it
// that `ours` reads apart ("+44.76" or "+4476" against "+44 76"): a number opening with a plus
// is a telephone number, whose groups print apart, and a speck in the word space after its code
// reads as a point, or the narrow space as none. `line` is our line, where the group after our
// code may stand beyond the place.
bool countryCodeJoined(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs, const std::vector<CAnalysisWord>& line)
{
    if (theirs.size() != 1 || ours.empty() || ours.size() > 2)
        return false;
    const std::u16string& code = ours.front().Text.Str();
    if (code.size() < 2 || code.size() > 4 || code[0] != u'+' || !std::all_of(code.begin() + 1, code.end(), IsDigit))
        return false;
    const CAnalysisWord* group = ours.size() == 2 ? &ours[1] : nullptr;
    if (group == nullptr)
        for (const CAnalysisWord& w : line)
            if (w.Box.left >= ours.front().Box.right && (group == nullptr || w.Box.left < group->Box.left))
                group = &w;
    if (group == nullptr || group->Text.Str().empty() || !std::all_of(group->Text.Str().begin(), group->Text.Str().end(), IsDigit))
        return false;
    const std::u16string& read = theirs.front().Text.Str();
    for (const std::u16string& between : {std::u16string(), std::u16string(u"."), std::u16string(u",")})
        if (read == code + between + group->Text.Str())
            return true;
    return false;
}

// What the tests of a weighing look at: the two readings of a place (both lists of the words
// there, left to right), the page's vocabulary, and what is known of the place beyond its words.
struct CWeighing {
    const std::vector<CAnalysisWord>& Ours;
    const std::vector<CAnalysisWord>& Theirs;
    const CPageVocabulary& Page;
    const CPlaceContext& Place;
};

// A test's verdict: the reading it holds the more plausible, or none where it cannot tell them apart.
using TVerdict = std::optional<TWeighed>;

// The reading `ours` where the count of `ours` is the larger, the other where it is smaller.
template <typename TCount>
TVerdict fewerWins(TCount ours, TCount theirs)
{
    if (ours == theirs)
        return std::nullopt;
    return theirs < ours ? TWeighed::Theirs : TWeighed::Ours;
}

template <typename TCount>
TVerdict moreWins(TCount ours, TCount theirs)
{
    if (ours == theirs)
        return std::nullopt;
    return theirs > ours ? TWeighed::Theirs : TWeighed::Ours;
}

// Readings alike, or none the second time, leave nothing to weigh. First, as the rest would only
// find them equal.
TVerdict alike(const CWeighing& w)
{
    return w.Theirs.empty() || Joined(w.Ours) == Joined(w.Theirs) ? TVerdict(TWeighed::Ours) : std::nullopt;
}

// A telephone number's country code read apart from its first group is as printed, and the other
// reading joins them into one figure ("+44 20" against "+4420"). Before the item sums, as that
// figure may end an item row's columns.
TVerdict phone(const CWeighing& w)
{
    return countryCodeJoined(w.Ours, w.Theirs, w.Place.OursLine) ? TVerdict(TWeighed::Ours) : std::nullopt;
}

// An item row's sum over `line` joined to the other columns of its row (see CPlaceContext::Row).
TItemSum sumOver(const CWeighing& w, const std::vector<CAnalysisWord>& line)
{
    if (w.Place.Row.empty())
        return ItemSum(line);
    std::vector<CAnalysisWord> row = line;
    row.insert(row.end(), w.Place.Row.begin(), w.Place.Row.end());
    SortLeftToRight(row);
    return ItemSum(row);
}

// An item line's amount is its quantity times its price: a reading that makes the sum hold
// read its digits as printed, and one that breaks a sum that held misread them. First among the
// tests of shape: a sum is arithmetic, and outweighs any judgement of how a word looks.
TVerdict itemSum(const CWeighing& w)
{
    const TItemSum ours = sumOver(w, w.Place.OursLine.empty() ? w.Ours : w.Place.OursLine),
                   theirs = sumOver(w, w.Place.TheirsLine.empty() ? w.Theirs : w.Place.TheirsLine);
    if ((ours == TItemSum::Holds) == (theirs == TItemSum::Holds))
        return std::nullopt;
    return theirs == TItemSum::Holds ? TWeighed::Theirs : TWeighed::Ours;
}

// Where we misread another of the row's three too (its price), the second reading's row, with
// the place read either way, tells the same. Right after the sum over the lines, which it stands
// in for where our line's sum fails either way.
TVerdict itemSumOverTheSecondLine(const CWeighing& w)
{
    const std::vector<CAnalysisWord>& second = w.Place.SecondLine;
    if (sumOver(w, w.Place.OursLine.empty() ? w.Ours : w.Place.OursLine) == TItemSum::Holds || second.empty())
        return std::nullopt;
    std::vector<CAnalysisWord> withOurs = w.Ours;
    std::copy_if(second.begin(), second.end(), std::back_inserter(withOurs), [&](const CAnalysisWord& s) {
        return std::none_of(w.Theirs.begin(), w.Theirs.end(), [&](const CAnalysisWord& o) { return o.Box == s.Box && o.Text == s.Text; });
    });
    SortLeftToRight(withOurs);
    const bool holdsTheirs = ItemSum(second) == TItemSum::Holds;
    if (holdsTheirs == (ItemSum(withOurs) == TItemSum::Holds))
        return std::nullopt;
    return holdsTheirs ? TWeighed::Theirs : TWeighed::Ours;
}

// An amount with the other mark than the page's amounts print is as doubtful as a jumble, and
// so is a reference whose letter was read as a sign ("€101732" against C101732). Before the
// marks: a jumble of letters and digits is a misreading whatever its marks.
TVerdict doubtful(const CWeighing& w)
{
    auto count = [&w](const std::vector<CAnalysisWord>& words) {
        return std::count_if(words.begin(), words.end(), [&w](const CAnalysisWord& x) {
            return ShapeOfToken(x.Text) == TTokenShape::Doubtful || w.Page.OtherDecimalMark(x.Text) || SignForALetter(x.Text.Str());
        });
    };
    return fewerWins(count(w.Ours), count(w.Theirs));
}

// Fewer marks where print holds none (see MarksOutOfPlace). Before the count of whole numbers,
// as a speck read as a mark inside a figure breaks its shape too.
TVerdict marks(const CWeighing& w)
{
    return fewerWins(MarksOutOfPlace(w.Ours, w.Place.OursLine), MarksOutOfPlace(w.Theirs, w.Place.TheirsLine));
}

// More numbers, dates and amounts read whole. After the doubtful words and the marks, which tell
// a broken figure from a whole one more surely.
TVerdict whole(const CWeighing& w)
{
    auto count = [](const std::vector<CAnalysisWord>& words) {
        return std::count_if(words.begin(), words.end(), [](const CAnalysisWord& x) { return ShapeOfToken(x.Text) == TTokenShape::Structured; });
    };
    return moreWins(count(w.Ours), count(w.Theirs));
}

// An amount cut short reads one decimal where amounts print two ("RM33.7" for RM33.72). After
// the count of whole ones, among which a cut amount counts too.
TVerdict cut(const CWeighing& w)
{
    auto count = [](const std::vector<CAnalysisWord>& words) {
        return std::count_if(words.begin(), words.end(), [](const CAnalysisWord& x) { return OneDecimal(x.Text); });
    };
    return fewerWins(count(w.Ours), count(w.Theirs));
}

// A word the page reads elsewhere too is no misreading: a name or a term repeats. The page's
// reading holds our words here: elsewhere is beyond them. A look-alike of a dictionary word
// read so twice is the same misreading twice ("kecp").
bool readElsewhere(const CWeighing& w, const CAnalysisWord& x)
{
    const int here = static_cast<int>(
        std::count_if(w.Ours.begin(), w.Ours.end(), [&](const CAnalysisWord& o) { return VocabularyForm(o.Text) == VocabularyForm(x.Text); }));
    return w.Page.Count(x.Text) > here && !(w.Page.InDictionary(x.Text) < 0 && LookAlikeOfAWord(x.Text, w.Page));
}

// Less the count of the words of `words` the dictionary does not hold and the page reads nowhere
// else.
long unknownWords(const CWeighing& w, const std::vector<CAnalysisWord>& words)
{
    return -std::count_if(words.begin(), words.end(), [&](const CAnalysisWord& x) { return w.Page.InDictionary(x.Text) < 0 && !readElsewhere(w, x); });
}

// Fewer words the dictionary does not hold ("Bristot" or "Jarger" against Bristol or larger);
// a name it does not hold either is printed where the page reads it elsewhere too. After the
// tests of figures, which the dictionary knows nothing of.
TVerdict dictionary(const CWeighing& w)
{
    return moreWins(unknownWords(w, w.Ours), unknownWords(w, w.Theirs));
}

// A capital inside a sentence where the other reads the small letter it looks like ("a Jong
// and"). After the dictionary, which holds both and leaves the case to this.
TVerdict capital(const CWeighing& w)
{
    const bool oursCapital = capitalInsideASentence(w.Ours, w.Theirs, w.Place.OursLine, w.Page);
    if (!oursCapital && !capitalInsideASentence(w.Theirs, w.Ours, w.Place.TheirsLine, w.Page))
        return std::nullopt;
    return oursCapital ? TWeighed::Theirs : TWeighed::Ours;
}

// A capital opening a short line of a label or an address where the other reads the small letter
// it looks like ("city Sheffield"). Beside the capital inside a sentence: the same letters,
// weighed by where they stand.
TVerdict label(const CWeighing& w)
{
    const bool theirsLabel = capitalOpeningALabel(w.Theirs, w.Ours, w.Place.OursLine);
    if (!theirsLabel && !capitalOpeningALabel(w.Ours, w.Theirs, w.Place.TheirsLine))
        return std::nullopt;
    return theirsLabel ? TWeighed::Theirs : TWeighed::Ours;
}

// A letter the reading left out ("Work" for Works) or read twice ("490A" for 4QA) leaves its
// count of letters apart from the letter shapes the ink holds there. Letters touching or
// broken make that count unsure: it takes the recogniser's reading, and never holds ours
// against the tests below. A count that neither reading's letters make counts no letters
// (a bold heading's letters run together: one shape under "INVOICE" read "INVOIC" or
// "NIV,e) (4"), and nearer to a reading by it is no nearer to the print.
bool shapesTheirs(const CWeighing& w)
{
    if (w.Place.LetterShapes < 0)
        return false;
    auto fits = [&w](const std::vector<CAnalysisWord>& words) { return LettersRead(words) == w.Place.LetterShapes; };
    return fits(w.Theirs) && !fits(w.Ours);
}

// More words that the page reads elsewhere too. After the dictionary and the case of letters,
// as a misreading repeats where the same letters are misread alike; never where the letter
// shapes side with the recogniser's reading, which their tie-break takes.
TVerdict known(const CWeighing& w)
{
    if (shapesTheirs(w))
        return std::nullopt;
    auto count = [&w](const std::vector<CAnalysisWord>& words) {
        return std::count_if(words.begin(), words.end(), [&w](const CAnalysisWord& x) { return readElsewhere(w, x); });
    };
    return moreWins(count(w.Ours), count(w.Theirs));
}

// Where the letters tell nothing, a quotation mark its line pairs with nothing is a speck
// beside the word; the third reading would read the speck alike and has no vote on it. So after
// every test of letters, and before the tie-breaks.
TVerdict quotes(const CWeighing& w)
{
    return fewerWins(UnpairedQuotes(w.Place.OursLine.empty() ? w.Ours : w.Place.OursLine),
        UnpairedQuotes(w.Place.TheirsLine.empty() ? w.Theirs : w.Place.TheirsLine));
}

// Marks standing alone are specks read as marks. They weigh less than the words beside them:
// a speck says nothing of how its neighbour was read ("the paper :" against "the reer", where
// the page reads "paper" elsewhere). So the reading with fewer specks is kept only where the
// other reads no word it does not read too, specks being all that one has more of: beside
// words of its own a speck is no mark against them ("Mill Lane 4 ° Leeds" against "ee",
// "231.31 °" against "231-315:"), and the tie-breaks below weigh the words. Two readings that
// part only in spaces hold the same marks, one reading a mark against its word and the other
// apart ("TOTAL." and "TOTAL ."): no speck is more in either, and the spaces are weighed below.
TVerdict specks(const CWeighing& w)
{
    auto count = [](const std::vector<CAnalysisWord>& words) {
        return std::count_if(words.begin(), words.end(), [](const CAnalysisWord& x) { return ShapeOfToken(x.Text) == TTokenShape::Garbage; });
    };
    const auto o = count(w.Ours), t = count(w.Theirs);
    if (o == t || !WordsReadBy(o > t ? w.Ours : w.Theirs, o > t ? w.Theirs : w.Ours) || PartOnlyInSpaces(w.Ours, w.Theirs))
        return std::nullopt;
    return fewerWins(o, t);
}

// A comma the ink holds after our word, which no word of ours reaches, is the print's; a
// point after ours that the ink holds no point for is not. Once the words agree: the ink tells
// of the marks after them alone.
TVerdict inkOfMarks(const CWeighing& w)
{
    return (w.Place.CommaLeftOut && MarkAfterWordRead(w.Theirs, w.Ours)) || (w.Place.PointWithoutInk && MarkAfterWordRead(w.Ours, w.Theirs, u'.'))
        ? TVerdict(TWeighed::Theirs)
        : std::nullopt;
}

// A point after a word of small letters, as the word after it bears it out (see
// pointAsTheNextWordTells). After the ink, which sees a point's shape where it can.
TVerdict point(const CWeighing& w)
{
    const TWeighed pointed = pointAsTheNextWordTells(w.Ours, w.Theirs, w.Place.OursLine, w.Place.TheirsLine, w.Page);
    return pointed != TWeighed::TieOurs ? TVerdict(pointed) : std::nullopt;
}

// Where both end a word in marks but different ones, a point over a comma over a semicolon, and
// one mark over two (see commaWeight). After the point that the next word tells of.
TVerdict commas(const CWeighing& w)
{
    const int o = commaWeight(w.Ours, w.Theirs), t = commaWeight(w.Theirs, w.Ours);
    if (o < 0)
        return std::nullopt;
    return fewerWins(o, t);
}

// Marks after a word standing on no ink of ours were read off the blank after it, or off a
// frame's edge our page lost ("City’", "20]", "MEMBERSHIP:"). A point is weighed by the word
// after it first: a small one may be lost to our page's black and white.
TVerdict marksWithoutInk(const CWeighing& w)
{
    if (!w.Place.MarksWithoutInk)
        return std::nullopt;
    return MarkedWord(w.Ours, w.Theirs) >= 0 ? TWeighed::Theirs : TWeighed::Ours;
}

// A word space after a comma, or that the gap in the ink bears out (see spacedAsInked). Last of
// the tests of marks and spaces: readings that part only so read the same letters.
TVerdict spaces(const CWeighing& w)
{
    const TWeighed spaced = spacedAsInked(w.Ours, w.Theirs, w.Place.OursLine, w.Place.WordSpaceInside);
    return spaced != TWeighed::TieOurs ? TVerdict(spaced) : std::nullopt;
}

// Where both readings misread a word of the place, as many words the dictionary does not hold,
// the one that read more words it holds ("Account umper" against Accountnumbr): a word read
// whole against none. Where neither misread one, a short word the dictionary holds is as
// often a jumble's letters ("dak" against "i x"). After the marks: it weighs words both got wrong.
TVerdict held(const CWeighing& w)
{
    auto count = [&w](const std::vector<CAnalysisWord>& words) {
        return std::count_if(words.begin(), words.end(), [&w](const CAnalysisWord& x) { return w.Page.InDictionary(x.Text) > 0; });
    };
    if (unknownWords(w, w.Ours) >= 0)
        return std::nullopt;
    return moreWins(count(w.Ours), count(w.Theirs));
}

// The digits or the letter of a code that the other reads as look-alike letters or a sign (see
// digitsOfACode, letterOfACode): a lean only, as a third reading of the place tells better.
TVerdict code(const CWeighing& w)
{
    const bool theirsCode = digitsOfACode(w.Theirs, w.Ours, w.Place.TheirsLine) || letterOfACode(w.Theirs, w.Ours, w.Place.TheirsLine);
    if (!theirsCode && !digitsOfACode(w.Ours, w.Theirs, w.Place.OursLine) && !letterOfACode(w.Ours, w.Theirs, w.Place.OursLine))
        return std::nullopt;
    return theirsCode ? TWeighed::TieTheirs : TWeighed::TieOurs;
}

// No word lying on the letters of another word of its reading: the same ink read twice. Last of
// the tests: it tells only where the words themselves are weighed alike.
TVerdict twice(const CWeighing& w)
{
    return fewerWins(inkReadTwice(w.Ours), inkReadTwice(w.Theirs));
}

// Neither reading is more plausible: only the count of letter shapes or the confidence tells them
// apart, and both are coin flips of the two images as often as not, so they only lean.
TVerdict shapes(const CWeighing& w)
{
    return shapesTheirs(w) ? TVerdict(TWeighed::TieTheirs) : std::nullopt;
}

TVerdict surer(const CWeighing& w)
{
    return MeanConfidence(w.Theirs) >= MeanConfidence(w.Ours) + SurerBy ? TVerdict(TWeighed::TieTheirs) : std::nullopt;
}

TVerdict tie(const CWeighing&)
{
    return TWeighed::TieOurs;
}

struct CTest {
    const char* Name;
    TVerdict (*Decides)(const CWeighing&);
};

// The tests in the order they decide: the first with a verdict decides, and the last always has one.
constexpr CTest Tests[] = {
    {"alike", alike},
    {"phone", phone},
    {"ItemSum", itemSum},
    {"ItemSum", itemSumOverTheSecondLine},
    {"doubtful", doubtful},
    {"marks", marks},
    {"whole", whole},
    {"cut", cut},
    {"dictionary", dictionary},
    {"capital", capital},
    {"label", label},
    {"known", known},
    {"quotes", quotes},
    {"specks", specks},
    {"ink", inkOfMarks},
    {"point", point},
    {"commas", commas},
    {"ink", marksWithoutInk},
    {"spaces", spaces},
    {"held", held},
    {"code", code},
    {"twice", twice},
    {"shapes", shapes},
    {"surer", surer},
    {"tie", tie},
};

} // namespace

TWeighed WeighReadings(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs, const CPageVocabulary& page,
    const CPlaceContext& place, const char** test)
{
    const CWeighing weighing{ours, theirs, page, place};
    for (const CTest& t : Tests)
        if (const TVerdict verdict = t.Decides(weighing)) {
            if (test != nullptr)
                *test = t.Name;
            return *verdict;
        }
    return TWeighed::TieOurs; // never reached: the last test always decides
}

bool BlurredReading(std::u16string_view sharp, std::u16string_view blurred)
{
    static const std::u16string_view lookAlike[10] = {u"OoDQ", u"Il|i]L", u"Zz", u"", u"A", u"Ss", u"GbS", u"", u"B", u"gq"};
    if (sharp.size() != blurred.size() || sharp == blurred)
        return false;
    auto besideDigits = [&sharp](size_t i) {
        const bool digitBefore = i > 0 && IsDigit(sharp[i - 1]), digitAfter = i + 1 < sharp.size() && IsDigit(sharp[i + 1]);
        const bool letterBefore = i > 0 && IsLetter(sharp[i - 1]), letterAfter = i + 1 < sharp.size() && IsLetter(sharp[i + 1]);
        return (digitBefore || digitAfter) && !letterBefore && !letterAfter;
    };
    for (size_t i = 0; i < sharp.size(); i++) {
        const char16_t a = sharp[i], b = blurred[i];
        if (a != b && !(IsDigit(a) && lookAlike[a - u'0'].find(b) != std::u16string_view::npos && (a != u'0' || besideDigits(i)))
            && !((IsLetter(a) || IsDigit(a)) && LetterSizedSign(b)))
            return false;
    }
    return true;
}

std::u16string VotedForm(const std::vector<CAnalysisWord>& words)
{
    std::u16string text;
    for (const CAnalysisWord& w : words) {
        std::u16string_view s = w.Text.Str();
        auto mark = [](char16_t c) { return !IsLetter(c) && !IsDigit(c); };
        while (!s.empty() && mark(s.front()) && !(s.size() > 1 && LetterSizedSign(s.front()) && IsDigit(s[1])))
            s.remove_prefix(1);
        while (!s.empty() && mark(s.back()) && s.back() != u'.' && s.back() != u',')
            s.remove_suffix(1);
        text += s;
    }
    return text;
}

namespace {

// How many letters, marks and spaces one text has to change to read the other.
size_t lettersApart(const std::u16string& a, const std::u16string& b)
{
    return static_cast<size_t>(TObj::EditDistance(a, b));
}

} // namespace

bool PartBeyondACoinFlip(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs)
{
    // Readings that part only in a space read the same digits: the space is a coin flip of the
    // images, not a digit the page misreads alike ("71 1,976.16" against 711,976.16).
    if (PartOnlyInSpaces(ours, theirs))
        return false;
    const std::u16string formOurs = VotedForm(ours), formTheirs = VotedForm(theirs);
    if (BlurredReading(formOurs, formTheirs) || BlurredReading(formTheirs, formOurs))
        return false;
    return ((AnyStructured(ours) || AnyStructured(theirs)) && CoresOf(ours) != CoresOf(theirs)) || lettersApart(formOurs, formTheirs) > 2;
}

bool DayThatCannotBe(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs)
{
    if (ours.size() != 1 || theirs.size() != 1)
        return false;
    const std::u16string_view o = CoreOf(ours[0].Text), t = CoreOf(theirs[0].Text);
    if (o.size() != t.size() || o == t)
        return false;
    for (size_t i = 0; i < o.size(); i++)
        if (IsDigit(o[i]) != IsDigit(t[i]) || (!IsDigit(o[i]) && o[i] != t[i]))
            return false;
    // Day, month and year, one or two digits each.
    const std::vector<int> oursDate = DateParts(o, 2), theirsDate = DateParts(t, 2);
    auto aDate = [](const std::vector<int>& parts) { return DayAndMonth(parts[0], parts[1]) || DayAndMonth(parts[1], parts[0]); };
    return oursDate.size() == 3 && theirsDate.size() == 3 && !aDate(oursDate) && aDate(theirsDate);
}

bool TheirsReadsBetter(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs, const CPageVocabulary& page,
    const CPlaceContext& place)
{
    const TWeighed weighed = WeighReadings(ours, theirs, page, place);
    return weighed == TWeighed::Theirs || weighed == TWeighed::TieTheirs;
}

TWeighed ThirdReadingSides(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs,
    const std::vector<CAnalysisWord>& third)
{
    // Readings that part by more than a coin flip have no vote between them. Where the two part
    // only in a mark before or after (a speck after an amount read as a point, "8.40." for 8.40),
    // a third that reads the same digits and marks between them votes as on words; one that reads
    // them otherwise ("32.300." for 52.35) misread the place and has no vote.
    if (third.empty() || PartBeyondACoinFlip(ours, theirs)
        || ((AnyStructured(ours) || AnyStructured(theirs)) && CoresOf(third) != CoresOf(ours)))
        return TWeighed::TieOurs;
    const std::u16string formOurs = VotedForm(ours), formTheirs = VotedForm(theirs);
    const std::u16string vote = VotedForm(third);
    const size_t toOurs = lettersApart(vote, formOurs), toTheirs = lettersApart(vote, formTheirs);
    if (toOurs == toTheirs)
        return TWeighed::TieOurs;
    // Read smaller than the analysis read it, a digit blurs into the letter it looks like ("2S"
    // for 25, "GHA" for 6HA) and a letter into a sign ("€100911"), at the second reading's size
    // and the third's alike: a third that reads such a blur where the other reading reads the
    // digit or letter is no vote. The other way, sharp where the other is blurred, it votes.
    const bool ourSide = toOurs < toTheirs;
    if (BlurredReading(ourSide ? formTheirs : formOurs, ourSide ? formOurs : formTheirs))
        return TWeighed::TieOurs;
    return ourSide ? TWeighed::Ours : TWeighed::Theirs;
}

} // namespace FormLayout
