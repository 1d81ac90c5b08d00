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
#include "WordsReadAgain.h"

namespace FormLayout {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool isLower(char16_t c) { return c >= u'a' && c <= u'z'; }
// Letters beyond ASCII (accented Latin, Greek, Cyrillic) count as letters of no known case.
bool isOtherLetter(char16_t c) { return c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7; }
bool isLetter(char16_t c) { return isUpper(c) || isLower(c) || isOtherLetter(c); }
// The typewriter's apostrophe and the printer's: "don't", "don’t".
bool isApostrophe(char16_t c) { return c == u'\'' || c == u'\u2019'; }
bool isSeparator(char16_t c) { return c == u'.' || c == u',' || c == u':' || c == u'/' || c == u'-'; }

// Words of a line in reading order, left to right.
bool leftOf(const CAnalysisWord& x, const CAnalysisWord& y) { return x.Box.left < y.Box.left; }
void sortLeftToRight(std::vector<CAnalysisWord>& words) { std::sort(words.begin(), words.end(), leftOf); }

// What a part between separators holds.
enum class TPart { Letters, Digits, DigitsThenLetters, Code, Jumble };

TPart partOf(std::u16string_view part)
{
    bool letters = false, digits = false, lower = false, other = false;
    for (char16_t c : part) {
        letters = letters || isLetter(c);
        lower = lower || isLower(c);
        digits = digits || isDigit(c);
        other = other || !(isLetter(c) || isDigit(c) || isApostrophe(c));
    }
    if (other)
        return TPart::Jumble;
    if (!digits) {
        // As printed: "TOTAL", "total", "Total"; "souP" or "tOTAL" is a misreading.
        bool rest = false, restUpper = false;
        for (size_t i = 1; i < part.size(); i++)
            if (isUpper(part[i]))
                restUpper = true;
            else if (isLower(part[i]))
                rest = true;
        return rest && restUpper ? TPart::Jumble : (isLower(part.front()) && restUpper ? TPart::Jumble : TPart::Letters);
    }
    if (!letters)
        return TPart::Digits;
    // "12kg", "2x", "5L", "30MM": a number and its unit.
    size_t i = 0;
    while (i < part.size() && isDigit(part[i]))
        i++;
    if (i > 0 && part.size() - i <= 3 && std::all_of(part.begin() + static_cast<std::ptrdiff_t>(i), part.end(), isLetter))
        return TPart::DigitsThenLetters;
    // "CS945000", "B5", "4X30MM", "YO24": codes are printed in capitals.
    return lower ? TPart::Jumble : TPart::Code;
}

int mean(const std::vector<CAnalysisWord>& words)
{
    if (words.empty())
        return 0;
    int sum = 0;
    for (const CAnalysisWord& w : words)
        sum += w.Confidence;
    return sum / static_cast<int>(words.size());
}

// The letters and digits of `words`, marks aside.
int lettersRead(const std::vector<CAnalysisWord>& words)
{
    int letters = 0;
    for (const CAnalysisWord& w : words)
        letters += LetterCount(w.Text);
    return letters;
}

TObj::CUnicodeString joined(const std::vector<CAnalysisWord>& words)
{
    TObj::CUnicodeString text;
    for (const CAnalysisWord& w : words)
        text = text.IsEmpty() ? w.Text : text + u" " + w.Text;
    return text;
}

// Whether `text` ends in an amount of one decimal ("33.7").
bool oneDecimal(const TObj::CUnicodeString& text)
{
    const std::u16string& s = text.Str();
    return s.size() >= 3 && isDigit(s.back()) && (s[s.size() - 2] == u'.' || s[s.size() - 2] == u',') && isDigit(s[s.size() - 3]);
}

// A word as the page's vocabulary holds it: lower case, marks around it aside; empty for words of
// fewer than three letters, which repeat by chance.
std::u16string vocabularyForm(const TObj::CUnicodeString& text)
{
    std::u16string s;
    for (char16_t c : text.Str())
        if (isLetter(c) || isDigit(c) || !s.empty())
            s += isUpper(c) ? static_cast<char16_t>(c - u'A' + u'a') : c;
    while (!s.empty() && !(isLetter(s.back()) || isDigit(s.back())))
        s.pop_back();
    return std::count_if(s.begin(), s.end(), isLetter) >= 3 ? s : std::u16string();
}

// The letters of a word of letters, marks around it aside ("Bristo]" holds "Bristo"); empty where
// a digit or another mark lies among them, for fewer than three letters (short words and
// abbreviations are as often right as not), and for words in capitals: headings, names, codes and
// abbreviations ("JLN", "KANDAR") more often than words a dictionary holds.
std::u16string lettersOf(const TObj::CUnicodeString& text)
{
    std::u16string_view s = text.Str();
    auto mark = [](char16_t c) { return !isLetter(c) && !isDigit(c); };
    while (!s.empty() && mark(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && mark(s.back()))
        s.remove_suffix(1);
    if (std::any_of(s.begin(), s.end(), [](char16_t c) { return !isLetter(c) && c != u'\'' && c != u'-'; })
        || std::count_if(s.begin(), s.end(), isLetter) < 3 || std::none_of(s.begin(), s.end(), isLower))
        return {};
    return std::u16string(s);
}

// The mark between an amount's whole and its two decimals ("219,00", "RM8.40", "1,234.56"); 0 for
// anything else. The whole's groups of thousands are parted by the other mark: "12.03.20" is a date.
char16_t decimalMark(const TObj::CUnicodeString& text)
{
    std::u16string_view s = text.Str();
    while (!s.empty() && !isDigit(s.back()) && !isLetter(s.back()))
        s.remove_suffix(1);
    const size_t n = s.size();
    if (n < 4 || !isDigit(s[n - 1]) || !isDigit(s[n - 2]) || !(s[n - 3] == u'.' || s[n - 3] == u',') || !isDigit(s[n - 4]))
        return 0;
    const char16_t mark = s[n - 3], group = mark == u'.' ? u',' : u'.';
    size_t first = n - 3, digits = 0;
    while (first > 0 && (isDigit(s[first - 1]) || s[first - 1] == group)) {
        if (s[first - 1] == group && digits != 3)
            return 0;
        digits = s[first - 1] == group ? 0 : digits + 1;
        first--;
    }
    // Before the whole, a currency or a sign, not the digits of a date or a time.
    const std::u16string_view before = s.substr(0, first);
    if (s[first] == group || std::any_of(before.begin(), before.end(), isDigit) || (!before.empty() && isSeparator(before.back())))
        return 0;
    return mark;
}

// Words read with less confidence than this are doubtful: the recogniser gives most words it
// reads as printed far more.
constexpr int DoubtfulConfidence = 70;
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
// A word the dictionary does not hold that the recogniser read with this confidence or more is
// mostly a name ("Oduya"): reading its line again costs a second reading and mends nothing. Names
// are printed with a capital: one in small letters is a misreading however sure ("sart" for sort).
constexpr int NameConfidence = 92;
// The narrowest gap in a word's ink, in pixels, that may be a word's space.
constexpr int MinWordSpace = 4;
// Where both readings look alike, the recogniser's is taken only when it is this much surer.
constexpr int SurerBy = 10;
// Scanned coarser, a colon's or a point's few pixels are lost to our page's black and white as
// often as not: where the ink holds no mark after a word there, it tells nothing.
constexpr int MarkInkResolution = 150;
// A page's amounts print a decimal mark of their own where at least so many print it, and so many
// times as many as print the other.
constexpr int MarkedAmounts = 3;
constexpr int MarkMajority = 3;
// A line of so many words or more is a sentence's; fewer are a label's, a greeting's or a close's.
constexpr size_t SentenceWords = 5;
// Words parted by a blank this many times as wide as they are high stand in columns apart.
constexpr int ColumnGapInHeights = 6;

// Disjoint sets over indexes, for grouping the words of the two readings that overlap.
struct CSets {
    std::vector<size_t> Parent;
    explicit CSets(size_t n) : Parent(n) { std::iota(Parent.begin(), Parent.end(), size_t(0)); }
    size_t Find(size_t i) { return Parent[i] == i ? i : Parent[i] = Find(Parent[i]); }
    void Join(size_t a, size_t b) { Parent[Find(a)] = Find(b); }
};

// Whether two boxes lie on each other: across more than a third of the narrower one's width.
bool onEachOther(const TObj::CRect& a, const TObj::CRect& b)
{
    const int across = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return down > 0 && across > 0 && across * 3 > std::min(a.Width(), b.Width());
}

bool sameWord(const CAnalysisWord& a, const CAnalysisWord& b)
{
    return onEachOther(a.Box, b.Box);
}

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
                return std::any_of(o.Letters.begin(), o.Letters.end(), [&](const CAnalysisLetter& b) { return onEachOther(a.Box, b.Box); });
            });
            return on * 2 >= static_cast<long>(w.Letters.size());
        });
    });
}

// A price or amount of two decimals in cents ("37.13", "RM8.40", "22,95"); -1 for anything else.
long long cents(const TObj::CUnicodeString& text)
{
    std::u16string_view s = text.Str();
    if (s.size() > 2 && s.substr(0, 2) == u"RM")
        s.remove_prefix(2);
    // A speck after the amount reads as a mark: "8.40.", "8.40\"".
    while (!s.empty() && !isDigit(s.back()) && !isLetter(s.back()))
        s.remove_suffix(1);
    if (s.size() < 4 || !(s[s.size() - 3] == u'.' || s[s.size() - 3] == u','))
        return -1;
    long long value = 0;
    for (size_t i = 0; i < s.size(); i++) {
        if (i == s.size() - 3)
            continue;
        if (!isDigit(s[i]) || value > 100000000)
            return -1;
        value = value * 10 + (s[i] - u'0');
    }
    return value;
}

// A quantity before the times sign: "2", or "2x" where the space went.
int quantity(const TObj::CUnicodeString& text, bool& timesRead)
{
    std::u16string_view s = text.Str();
    timesRead = !s.empty() && (s.back() == u'x' || s.back() == u'X');
    if (timesRead)
        s.remove_suffix(1);
    if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), isDigit))
        return -1;
    int n = 0;
    for (char16_t c : s)
        n = n * 10 + (c - u'0');
    return n;
}

// A word ending in a comma, colon or semicolon and another such mark or a point after it ("to:.",
// "October,."): print ends a word in one such mark, and a speck beside it read as the other. A
// point then a mark ends an abbreviation ("etc.,", "No.:").
bool markAfterMark(const TObj::CUnicodeString& text)
{
    const std::u16string_view s = text.Str();
    auto mark = [](char16_t c) { return c == u'.' || c == u',' || c == u':' || c == u';'; };
    return s.size() >= 3 && mark(s.back()) && mark(s[s.size() - 2]) && s[s.size() - 2] != u'.';
}

// A point, comma, colon or apostrophe between letters inside a word: a speck in a word space or
// on a letter read as a mark ("price.per", "for'your"). An apostrophe before the ending of a
// contraction or a possessive ("they're", "Finch's") or after a lone letter ("O'Brien"), and a
// point beside a lone letter ("e.g", "Ph.D", "J.Smith"), are printed. A point or comma between a
// word of capitals and a figure is a speck in the space between a currency's or a tax's name and
// its figure too ("VAT.20%", "USD.2,965.00"): an abbreviation before a figure is written in small
// letters ("No.5", "Rs.500"), and short: after a word of four letters or more, a point is a speck
// in the space before the figure ("Road.17"). A comma there is printed at times, the space after
// it left out (a receipt's address, "Tampoi,81200").
bool markInsideWord(const TObj::CUnicodeString& text)
{
    static const std::u16string_view endings[] = {u"s", u"t", u"d", u"m", u"re", u"ve", u"ll"};
    const std::u16string_view s = text.Str();
    for (size_t i = 2; i + 1 < s.size(); i++) {
        if ((s[i] == u'.' || s[i] == u',') && isDigit(s[i + 1]) && isUpper(s[i - 1]) && isUpper(s[i - 2])
            && std::all_of(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(i), [](char16_t c) { return isUpper(c) || !isLetter(c); }))
            return true;
        if (s[i] == u'.' && isDigit(s[i + 1]) && i >= 4 && std::all_of(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(i), isLetter))
            return true;
    }
    for (size_t i = 1; i + 1 < s.size(); i++) {
        const char16_t c = s[i];
        if (!(c == u'.' || c == u',' || c == u':' || isApostrophe(c)) || !isLetter(s[i - 1]) || !isLetter(s[i + 1]))
            continue;
        size_t before = i, after = i + 1;
        while (before > 0 && isLetter(s[before - 1]))
            before--;
        while (after < s.size() && isLetter(s[after]))
            after++;
        const std::u16string_view ending = s.substr(i + 1, after - i - 1);
        if (isApostrophe(c) && (i - before < 2 || std::find(std::begin(endings), std::end(endings), ending) != std::end(endings)))
            continue;
        // After a lone capital, a point before small letters joins no abbreviation: an initial
        // stands before a capital, an abbreviation's parts are short ("T.eeds" is a speck on "L").
        if (c == u'.' && (ending.size() < 2 || (i - before < 2 && !(isUpper(s[i - 1]) && std::all_of(ending.begin(), ending.end(), isLower)))))
            continue;
        return true;
    }
    return false;
}

// The brackets beside letters of a line left without their pair: a closing one no opening one
// comes before, an opening one no closing one follows. A letter read as a bracket ("genera)")
// leaves one so. Brackets beside no word of letters (a tick box read "(1", a number) are left to
// the rules of forms and numbers.
int unpairedBrackets(const std::vector<CAnalysisWord>& line)
{
    int unpaired = 0;
    std::vector<std::pair<char16_t, bool>> open;
    for (const CAnalysisWord& w : line) {
        const std::u16string_view s = w.Text.Str();
        const bool letters = std::count_if(s.begin(), s.end(), isLetter) >= 2;
        for (char16_t c : s) {
            if (c == u'(' || c == u'[' || c == u'{')
                open.emplace_back(c, letters);
            else if (c == u')' || c == u']' || c == u'}') {
                const char16_t pair = c == u')' ? u'(' : c == u']' ? u'[' : u'{';
                if (!open.empty() && open.back().first == pair)
                    open.pop_back();
                else
                    unpaired += letters;
            }
        }
    }
    return unpaired + static_cast<int>(std::count_if(open.begin(), open.end(), [](const auto& o) { return o.second; }));
}

// The quotation marks opening a word of a line that no closing one after them pairs, and the
// double ones closing a word that no opening one before pairs: a speck before or after a word
// reads as one ("‘from", "duty”"). A single closing one is an apostrophe as often ("suppliers’").
int unpairedQuotes(const std::vector<CAnalysisWord>& line)
{
    auto opening = [](char16_t c) { return c == u'\u2018' || c == u'\u201C' || c == u'\u00AB' || c == u'\u201E' || c == u'\'' || c == u'"'; };
    auto closing = [](char16_t c) { return c == u'\u2019' || c == u'\u201D' || c == u'\u00BB' || c == u'\'' || c == u'"'; };
    int open = 0, unpaired = 0;
    for (const CAnalysisWord& w : line) {
        // Within brackets and before a sentence's marks: "(“see”)", "“so”,".
        std::u16string_view s = w.Text.Str();
        while (!s.empty() && (s.front() == u'(' || s.front() == u'['))
            s.remove_prefix(1);
        while (!s.empty() && std::u16string_view(u".,;:!?)]").find(s.back()) != std::u16string_view::npos)
            s.remove_suffix(1);
        if (s.size() < 2 || !HasLetterOrDigit(w.Text))
            continue;
        open += opening(s.front());
        if (closing(s.back())) {
            if (open > 0)
                open--;
            else
                unpaired += s.back() != u'\u2019' && s.back() != u'\'';
        }
    }
    return unpaired + open;
}

// Whether the mark `w` ends with is at odds with the word after it on `line`: a point before a
// word in small letters (after a number, within its line), a comma or a semicolon before one in capitals ("stationery, A delivery",
// "No; INV-3621211"), a semicolon before a number, a colon after a number before another (a
// speck beside an item's quantity read as one: "2: 89.50 179.00"). A capital opening a word with
// digits opens no clause but a size or a code, or a figure read with a letter ("A4", "S00" for
// 500): a comma stands before it. A colon after a word is a
// label's and stands before anything. A comma after a word in capitals (a receipt's "THANK YOU,
// PLEASE COME AGAIN") tells nothing by the case of the word after it; a semicolon there is as rare
// in print as anywhere. A comma after a figure stands before no figure, nor at the line's end
// where `line` is the whole line.
bool markAgainstNextWord(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line, bool wholeLine = true)
{
    const std::u16string_view s = w.Text.Str();
    if (s.size() < 2)
        return false;
    const char16_t mark = s.back(), before = s[s.size() - 2];
    const bool afterLetter = isLetter(before), afterNumber = isDigit(before) && std::all_of(s.begin(), s.end() - 1, isDigit);
    // A figure of three digits or more, or one with separators ("2.15", "37-04-00"), is no
    // count in a list ("1, 2 and 3") nor a day before its year ("March 12, 2026").
    const bool afterFigure = isDigit(before) && std::none_of(s.begin(), s.end(), isLetter)
        && (std::count_if(s.begin(), s.end(), isDigit) >= 3 || std::any_of(s.begin(), s.end() - 1, isSeparator));
    const CAnalysisWord* next = nullptr;
    for (const CAnalysisWord& o : line)
        if (o.Box.left > w.Box.left && (next == nullptr || o.Box.left < next->Box.left))
            next = &o;
    // A comma after a figure closes no clause a figure or a line's end follows: a speck beside the
    // figure read as one ("2.15, 43.00" in an item row, "1355," ending a telephone number). Nor
    // does a colon, which opens what follows it: ending the line after a figure it is a point or
    // a speck ("37-04-00:" ending a sentence).
    if (afterFigure && mark == u',')
        return next == nullptr || next->Text.IsEmpty() ? wholeLine : isDigit(next->Text.Str().front());
    if (afterFigure && mark == u':' && (next == nullptr || next->Text.IsEmpty()))
        return wholeLine;
    // A point after a number within its line ends no sentence that a word in small letters goes
    // on with: a speck beside an item's count ("12. pads"). A number opening its line numbers a
    // list's item ("1. apples").
    const bool pointAfterCount = afterNumber && mark == u'.'
        && std::any_of(line.begin(), line.end(), [&](const CAnalysisWord& o) { return o.Box.left < w.Box.left; });
    // Nor does a point after a figure or a reference end a sentence that a figure opens: a speck
    // between two fields of a form's line ("ORD-1316262. 4,571,108.44").
    if (mark == u'.' && isDigit(before) && std::count_if(s.begin(), s.end(), isDigit) >= 3)
        return next != nullptr && !next->Text.IsEmpty()
            && (isDigit(next->Text.Str().front()) || (pointAfterCount && isLower(next->Text.Str().front())));
    if (!(afterLetter && (mark == u'.' || mark == u',' || mark == u';')) && !(afterNumber && mark == u':') && !pointAfterCount)
        return false;
    if (next == nullptr || next->Text.IsEmpty())
        return false;
    const char16_t first = next->Text.Str().front();
    switch (mark) {
    case u'.':
        return isLower(first);
    case u',':
        return isUpper(first) && std::none_of(next->Text.Str().begin(), next->Text.Str().end(), isDigit)
            && !(std::any_of(s.begin(), s.end(), isUpper) && std::none_of(s.begin(), s.end(), isLower));
    case u';':
        return isUpper(first) || isDigit(first);
    default:
        return isDigit(first);
    }
}

// Whether `lines[l]` is the last line of its block of text: no line below it, across it, within
// a line's height.
bool lastOfBlock(const std::vector<CAnalysisLine>& lines, size_t l)
{
    const TObj::CRect& box = lines[l].Box;
    return std::none_of(lines.begin(), lines.end(), [&](const CAnalysisLine& o) {
        return &o != &lines[l] && o.Box.top >= (box.top + box.bottom) / 2 && o.Box.top < box.bottom + box.Height()
            && o.Box.left < box.right && o.Box.right > box.left;
    });
}

// The last word of `line` where it ends on a comma after a letter and the line is a sentence's
// (five words or more). Print almost never ends a paragraph on a comma: there it is a sentence's
// point read as one, sure enough that no other doubt falls on it ("boxes," for boxes.). A line of
// a few words ending on a comma before a blank is a letter's greeting or its close ("Yours
// sincerely,"), and keeps it.
const CAnalysisWord* sentenceEndingOnComma(const std::vector<CAnalysisWord>& line)
{
    if (line.size() < SentenceWords)
        return nullptr;
    const CAnalysisWord* last = &line.front();
    for (const CAnalysisWord& w : line)
        if (w.Box.left > last->Box.left)
            last = &w;
    const std::u16string_view s = last->Text.Str();
    return s.size() >= 2 && s.back() == u',' && isLetter(s[s.size() - 2]) ? last : nullptr;
}

// The last word of `line` where it ends on a point and the line is a heading: two words or more,
// all in capitals. A heading ends on no mark; a speck after it reads as a point.
const CAnalysisWord* headingEndingOnPoint(const std::vector<CAnalysisWord>& line)
{
    if (line.size() < 2)
        return nullptr;
    const CAnalysisWord* last = &line.front();
    for (const CAnalysisWord& w : line) {
        const std::u16string_view s = w.Text.Str();
        if (std::count_if(s.begin(), s.end(), isUpper) < 2 || std::any_of(s.begin(), s.end(), [](char16_t c) { return isLower(c) || isDigit(c); }))
            return nullptr;
        if (w.Box.left > last->Box.left)
            last = &w;
    }
    const std::u16string_view s = last->Text.Str();
    return s.size() >= 2 && s.back() == u'.' && isUpper(s[s.size() - 2]) ? last : nullptr;
}

// How many words of `words` end in a mark at odds with the word after them on `line`.
int marksAgainstNextWord(const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisWord>& line, bool wholeLine)
{
    return static_cast<int>(
        std::count_if(words.begin(), words.end(), [&](const CAnalysisWord& w) { return markAgainstNextWord(w, line, wholeLine); }));
}

// How many marks of `words` stand where print holds none, `line` being the line they are read in
// (the words alone where not known: their end is then no line's end).
int marksOutOfPlace(const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisWord>& line)
{
    const std::vector<CAnalysisWord>& within = line.empty() ? words : line;
    const CAnalysisWord* heading = line.empty() ? nullptr : headingEndingOnPoint(line);
    const bool headingPoint
        = heading != nullptr && std::any_of(words.begin(), words.end(), [&](const CAnalysisWord& w) { return w.Box == heading->Box && w.Text == heading->Text; });
    return unpairedBrackets(within) + marksAgainstNextWord(words, within, !line.empty()) + headingPoint
        + static_cast<int>(std::count_if(
            words.begin(), words.end(), [](const CAnalysisWord& w) { return markInsideWord(w.Text) || markAfterMark(w.Text); }));
}

// Where `joining` reads words joined by a hyphen ("busiest-months") that `parting` reads apart
// with word spaces, and the ink between those words holds no hyphen (a speck in the word space,
// no wider than tall, read as one), the joined word is parted at its hyphens, each part over the
// other reading's word, so that the two readings are weighed word by word ("months" against
// "munths") and not as a whole against a whole. A compound the page reads elsewhere, or that the
// dictionary holds, keeps its hyphen.
void partAtSpeckHyphens(std::vector<CAnalysisWord>& joining, const std::vector<CAnalysisWord>& parting,
    const std::vector<CAnalysisComponent>& components, const CPageVocabulary& page)
{
    std::vector<CAnalysisWord> parted;
    for (CAnalysisWord& w : joining) {
        const std::u16string_view s = w.Text.Str();
        std::vector<std::u16string_view> parts;
        for (size_t from = 0;;) {
            const size_t hyphen = s.find(u'-', from);
            parts.push_back(s.substr(from, hyphen == std::u16string_view::npos ? std::u16string_view::npos : hyphen - from));
            if (hyphen == std::u16string_view::npos)
                break;
            from = hyphen + 1;
        }
        std::vector<const CAnalysisWord*> over;
        for (const CAnalysisWord& o : parting)
            if (sameWord(w, o))
                over.push_back(&o);
        std::sort(over.begin(), over.end(), [](const CAnalysisWord* a, const CAnalysisWord* b) { return a->Box.left < b->Box.left; });
        // Letters either side of each hyphen.
        const bool joinsWords = parts.size() > 1 && std::all_of(parts.begin(), parts.end(), [](std::u16string_view part) {
            return !part.empty() && std::any_of(part.begin(), part.end(), isLetter);
        }) && std::all_of(parts.begin(), parts.end() - 1, [](std::u16string_view part) { return isLetter(part.back()); })
            && std::all_of(parts.begin() + 1, parts.end(), [](std::u16string_view part) { return isLetter(part.front()); });
        bool speck = joinsWords && over.size() == parts.size() && page.Count(w.Text) <= 1 && page.InDictionary(w.Text) <= 0
            && std::none_of(over.begin(), over.end(), [](const CAnalysisWord* o) { return o->Text.Str().find(u'-') != std::u16string::npos; });
        for (size_t j = 0; speck && j + 1 < over.size(); j++)
            speck = std::none_of(components.begin(), components.end(), [&](const CAnalysisComponent& c) {
                const TObj::CPoint centre = c.Box.CenterPoint();
                return centre.x >= over[j]->Box.right && centre.x < over[j + 1]->Box.left && centre.y >= w.Box.top
                    && centre.y < w.Box.bottom && c.Box.Width() > c.Box.Height();
            });
        if (!speck) {
            parted.push_back(std::move(w));
            continue;
        }
        for (size_t j = 0; j < parts.size(); j++) {
            CAnalysisWord part = w;
            part.Text = TObj::CUnicodeString(std::u16string(parts[j]));
            part.Box.left = j == 0 ? w.Box.left : over[j]->Box.left;
            part.Box.right = j + 1 == parts.size() ? w.Box.right : over[j]->Box.right;
            std::erase_if(part.Letters, [&](const CAnalysisLetter& l) {
                const int centre = (l.Box.left + l.Box.right) / 2;
                return l.Text == TObj::CUnicodeString(u"-") || centre < part.Box.left || centre >= part.Box.right;
            });
            parted.push_back(std::move(part));
        }
    }
    joining = std::move(parted);
}

// The words of a whole reading of the page that lie over each line: over the line's words, or
// else, over none, within its crop (`crops`, one a line) and with their middle in its band, over
// the nearest such line. A word over the words of two lines is neither's. A word that reaches
// into another line's words by less than a quarter of their height lies over none of them: on a
// page of lines set close, the recogniser's box of a word with ascenders grazes the descenders
// of the line above ("tell" under "February").
std::vector<std::vector<CAnalysisWord>> wordsOverLines(const std::vector<CAnalysisWord>& read, const std::vector<TObj::CRect>& crops,
    const std::vector<CAnalysisLine>& lines, const std::vector<std::vector<CAnalysisWord>>& lineWords)
{
    std::vector<std::vector<CAnalysisWord>> over(lines.size());
    for (const CAnalysisWord& w : read) {
        const TObj::CPoint centre = w.Box.CenterPoint();
        const int middle = (w.Box.top + w.Box.bottom) / 2;
        std::vector<size_t> under;
        TObj::CRect overlap;
        auto lies = [&](const CAnalysisWord& o) { return overlap.IntersectRect(o.Box, w.Box) && overlap.Height() * 4 >= o.Box.Height(); };
        for (size_t l = 0; l < lineWords.size(); l++)
            if (std::any_of(lineWords[l].begin(), lineWords[l].end(), lies))
                under.push_back(l);
        size_t best = lines.size();
        int distance = INT_MAX;
        for (size_t l = 0; l < lines.size() && under.size() < 2; l++) {
            const TObj::CRect& band = lines[l].Box;
            if ((under.size() == 1 && under.front() != l) || !crops[l].PtInRect(centre) || middle < band.top || middle >= band.bottom)
                continue;
            if (const int d = std::abs((band.top + band.bottom) / 2 - middle); d < distance) {
                best = l;
                distance = d;
            }
        }
        if (best < lines.size())
            over[best].push_back(w);
    }
    return over;
}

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

// An item line's words that tell its sum (indexes into the line), and whether the sum holds;
// where it fails for a quantity read as no number, or not read, its amount being a whole number
// of prices, the quantity is known though unread (`CountUnread`).
struct CItemRow {
    TItemSum Sum = TItemSum::NoItem;
    std::vector<size_t> Words;
    bool CountUnread = false;
};

CItemRow itemRow(const std::vector<CAnalysisWord>& line)
{
    // Marks alone between the words are specks the line took in.
    std::vector<size_t> words;
    for (size_t i = 0; i < line.size(); i++)
        if (HasLetterOrDigit(line[i].Text))
            words.push_back(i);
    auto text = [&](size_t i) -> const TObj::CUnicodeString& { return line[words[i]].Text; };
    for (size_t i = 0; i < words.size(); i++) {
        bool timesRead = false;
        const int count = quantity(text(i), timesRead);
        size_t next = i + 1;
        if (count < 0)
            continue;
        if (!timesRead && next < words.size() && (text(next) == TObj::CUnicodeString(u"x") || text(next) == TObj::CUnicodeString(u"X")))
            timesRead = true, next++;
        if (!timesRead || next + 1 >= words.size())
            continue;
        const long long price = cents(text(next)), amount = cents(text(next + 1));
        if (price < 0 || amount < 0)
            return {};
        return {price * count == amount ? TItemSum::Holds : TItemSum::Fails, {words[i], words[next], words[next + 1]}};
    }
    // An invoice's item row ends in its columns of quantity, price and amount ("12 6.49 77.88"),
    // with no times sign between them.
    if (words.size() < 3)
        return {};
    const size_t n = words.size();
    const CItemRow row{TItemSum::Fails, {words[n - 3], words[n - 2], words[n - 1]}};
    const long long amount = cents(text(n - 1)), price = cents(text(n - 2));
    if (amount <= 0)
        return {};
    // A quantity column's lone figure takes in specks beside it ("8]", "“6").
    std::u16string_view q = text(n - 3).Str();
    while (!q.empty() && !isLetter(q.front()) && !isDigit(q.front()))
        q.remove_prefix(1);
    while (!q.empty() && !isLetter(q.back()) && !isDigit(q.back()))
        q.remove_suffix(1);
    bool timesRead = false;
    const int count = quantity(TObj::CUnicodeString(std::u16string(q)), timesRead);
    if (count >= 0 && !timesRead) {
        // A price read with its point lost or misread ("215", "2:15" for 2.15) breaks the sum, and
        // so does one whose digits read as the letters they look like where the amount is a whole
        // number of cents the quantity times ("8 7AS 59.60").
        const std::u16string_view p = text(n - 2).Str();
        const auto digits = std::count_if(p.begin(), p.end(), isDigit), letters = std::count_if(p.begin(), p.end(), isLetter);
        if (price >= 0)
            return price * count == amount ? CItemRow{TItemSum::Holds, row.Words} : row;
        return digits > letters || (digits > 0 && count > 0 && amount % count == 0) ? row : CItemRow{};
    }
    // A quantity misread as letters, or lost, where the amount is a whole number of prices; or
    // read right before a speck read as a letter ("20 R 2.15 43.00").
    if (price > 0 && amount % price == 0 && amount / price < 1000)
        return {TItemSum::Fails, row.Words, n < 4 || quantity(text(n - 4), timesRead) != amount / price};
    return {};
}

// The nearest figures above and below `w` within a few of its heights and across it; null where
// there is none.
std::pair<const CAnalysisWord*, const CAnalysisWord*> figuresAboveAndBelow(const CAnalysisWord& w, const std::vector<CAnalysisWord>& words)
{
    const int reach = 4 * w.Box.Height();
    const CAnalysisWord *above = nullptr, *below = nullptr;
    for (const CAnalysisWord& o : words) {
        const std::u16string_view t = o.Text.Str();
        if (o.Box.right <= w.Box.left || o.Box.left >= w.Box.right || std::none_of(t.begin(), t.end(), isDigit))
            continue;
        if (o.Box.bottom <= w.Box.top && w.Box.top - o.Box.bottom <= reach && (above == nullptr || o.Box.bottom > above->Box.bottom))
            above = &o;
        if (o.Box.top >= w.Box.bottom && o.Box.top - w.Box.bottom <= reach && (below == nullptr || o.Box.top < below->Box.top))
            below = &o;
    }
    return {above, below};
}

// Whether `w`, an amount of two decimals with marks after it ("11,423.81."), stands in a column of
// amounts that end in their digits: the nearest figure above it and the nearest below are such
// amounts where there is one, and one at least is. A column's amounts are set alike: a speck
// beside one reads as a point, sure and plain.
bool amountInAPlainColumn(const CAnalysisWord& w, const std::vector<CAnalysisWord>& words)
{
    const auto [above, below] = figuresAboveAndBelow(w, words);
    auto plain = [](const CAnalysisWord* o) { return o == nullptr || (decimalMark(o->Text) != 0 && isDigit(o->Text.Str().back())); };
    return (above != nullptr || below != nullptr) && plain(above) && plain(below);
}

// Keeps of `w` its letters from `first` up to `last`, its box about them where its letters are known.
void keepLetters(CAnalysisWord& w, size_t first, size_t last)
{
    const std::u16string& text = w.Text.Str();
    if (w.Letters.size() == text.size()) {
        w.Letters.erase(w.Letters.begin() + static_cast<std::ptrdiff_t>(last), w.Letters.end());
        w.Letters.erase(w.Letters.begin(), w.Letters.begin() + static_cast<std::ptrdiff_t>(first));
        w.Box.left = std::max(w.Box.left, w.Letters.front().Box.left);
        w.Box.right = std::min(w.Box.right, w.Letters.back().Box.right);
    }
    w.Text = TObj::CUnicodeString(text.substr(first, last - first));
}

// The amounts of an item row, or of a line of figures alone (a column of amounts read apart from
// its row), print no mark after them, nor a quote before them: a speck or the cell's rule beside
// one reads as a point, a bracket or a quote ("67.20.", "5.30]", "‘7.45"), in a crop of the
// row more often than on the page, where the recogniser's own layout pass drops specks and rules.
// So does the row's quantity, a lone figure ("“2" for 2). Of `line`, the row as the analysis
// read it, and of `other`, a second reading of some of its words, the quantity and amounts from
// the row's quantity on lose such marks, and the letters read for them.
// A trailing minus is a sign and stays; on other lines a point after an amount may end a
// sentence, but for an amount set in a column of amounts that print none, the `page`'s words
// above and below it where given.
void trimItemAmountMarks(std::vector<CAnalysisWord>& line, std::vector<CAnalysisWord>& other, const std::vector<CAnalysisWord>* page = nullptr)
{
    std::vector<CAnalysisWord> sorted = line;
    sortLeftToRight(sorted);
    const CItemRow row = itemRow(sorted);
    const bool figures = std::all_of(sorted.begin(), sorted.end(), [](const CAnalysisWord& w) {
        return !HasLetterOrDigit(w.Text) || cents(w.Text) >= 0 || std::none_of(w.Text.Str().begin(), w.Text.Str().end(), isLetter);
    });
    const bool rowOrFigures = !sorted.empty() && (row.Sum != TItemSum::NoItem || figures);
    if (!rowOrFigures && page == nullptr)
        return;
    const int from = !rowOrFigures ? INT_MAX : row.Sum == TItemSum::NoItem ? INT_MIN : sorted[row.Words.front()].Box.left;
    constexpr std::u16string_view before = u"'`\"\u2018\u2019\u201C\u201D\u201E", after = u".,:;'`\"|)]}\u2019\u201D";
    for (std::vector<CAnalysisWord>* words : {&line, &other})
        for (CAnalysisWord& w : *words) {
            const std::u16string& text = w.Text.Str();
            size_t first = 0, last = text.size();
            while (first < last && before.find(text[first]) != std::u16string_view::npos)
                first++;
            while (last > first && after.find(text[last - 1]) != std::u16string_view::npos)
                last--;
            const TObj::CUnicodeString core(text.substr(first, last - first));
            bool timesRead = false;
            const bool figure = cents(core) >= 0 || (row.Sum != TItemSum::NoItem && quantity(core, timesRead) >= 0 && !timesRead);
            const bool inColumn = page != nullptr && first == 0 && decimalMark(core) != 0 && amountInAPlainColumn(w, *page);
            if ((first == 0 && last == text.size()) || !((figure && (w.Box.left + w.Box.right) / 2 >= from) || inColumn))
                continue;
            keepLetters(w, first, last);
        }
}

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
        if (text.size() >= 2 && text[0] == u'.' && (isLetter(text[1]) || isDigit(text[1]))
            && !std::all_of(text.begin() + 1, text.end(), isDigit))
            keepLetters(w, 1, text.size());
        else if (const size_t rule = text.find_first_not_of(u'_'); rule > 0 && rule != std::u16string::npos && !isDigit(text[rule])
                 && std::any_of(text.begin() + rule, text.end(), [](char16_t c) { return isLetter(c) || isDigit(c); }))
            keepLetters(w, rule, text.size());
    }
}

// An amount of two decimals with its groups of thousands ("2,624,405.47", "$127,200.58") in its
// last digit's units; -1 for anything else.
long long amountValue(const TObj::CUnicodeString& text)
{
    if (decimalMark(text) == 0)
        return -1;
    long long value = 0;
    int digits = 0;
    for (char16_t c : text.Str())
        if (isDigit(c)) {
            if (++digits > 15)
                return -1;
            value = value * 10 + (c - u'0');
        }
    return value;
}

// Whether `a` and `b` read the same count of digits and part in one of them.
bool oneDigitApart(long long a, long long b)
{
    if (a < 0 || b < 0)
        return false;
    const std::string x = std::to_string(a), y = std::to_string(b);
    if (x.size() != y.size())
        return false;
    return std::inner_product(x.begin(), x.end(), y.begin(), 0, std::plus<>(), std::not_equal_to<>()) == 1;
}

} // namespace

std::vector<std::vector<CSumMisfit>> AmountsBreakingASum(const std::vector<std::vector<CAnalysisWord>>& lines)
{
    struct CAmount {
        CSumMisfit Place;
        long long Value = 0;
        int Top = 0;
    };
    std::vector<CAmount> column;
    for (size_t l = 0; l < lines.size(); l++) {
        size_t last = SIZE_MAX;
        for (size_t i = 0; i < lines[l].size(); i++)
            if (amountValue(lines[l][i].Text) >= 0 && (last == SIZE_MAX || lines[l][i].Box.left > lines[l][last].Box.left))
                last = i;
        if (last != SIZE_MAX)
            column.push_back({{l, last, 0}, amountValue(lines[l][last].Text), lines[l][last].Box.top});
    }
    std::stable_sort(column.begin(), column.end(), [](const CAmount& a, const CAmount& b) { return a.Top < b.Top; });
    const size_t n = column.size();
    // The sums from `i` to the amount right above `j`, and whether they hold.
    std::vector<char> summed(n, 0);
    std::vector<std::pair<size_t, size_t>> holding, failing;
    for (size_t j = 2; j < n; j++) {
        long long sum = column[j - 1].Value;
        for (size_t i = j - 1; i-- > 0;) {
            sum += column[i].Value;
            if (sum == column[j].Value) {
                holding.emplace_back(i, j);
                std::fill(summed.begin() + static_cast<std::ptrdiff_t>(i), summed.begin() + static_cast<std::ptrdiff_t>(j) + 1, 1);
            } else
                failing.emplace_back(i, j);
        }
    }
    std::vector<std::vector<CSumMisfit>> groups;
    if (holding.empty())
        return groups;
    for (const auto& [i, j] : failing) {
        const bool shares = std::any_of(holding.begin(), holding.end(), [&](const std::pair<size_t, size_t>& h) { return h.first <= j && i <= h.second; });
        if (!shares)
            continue;
        long long sum = 0;
        for (size_t k = i; k < j; k++)
            sum += column[k].Value;
        const long long off = column[j].Value - sum;
        std::vector<CSumMisfit> group;
        for (size_t k = i; k <= j; k++) {
            const long long wanted = k == j ? sum : column[k].Value + off;
            if (!summed[k] && oneDigitApart(column[k].Value, wanted))
                group.push_back({column[k].Place.Line, column[k].Place.Word, wanted});
        }
        if (!group.empty())
            groups.push_back(std::move(group));
    }
    return groups;
}

TItemSum ItemSum(const std::vector<CAnalysisWord>& line)
{
    return itemRow(line).Sum;
}

// Whether `core` reads as an amount with groups of thousands of which one is parted by its
// decimal mark ("17,123,42", "4.574.23", "4,007.470,41"): an amount with a thousands mark prints
// it between all its groups and the other mark before its decimals, so one of the marks was
// misread. A date parts groups of one or two digits ("12.03.26") and stays whole.
bool thousandsMarkAsDecimalMark(std::u16string_view core)
{
    const size_t last = core.find_last_of(u".,");
    if (last == std::u16string_view::npos || core.size() - last != 3)
        return false;
    const char16_t mark = core[last];
    size_t end = last;
    bool decimalMarkBetween = false;
    for (;;) {
        const size_t start = end == 0 ? std::u16string_view::npos : core.find_last_of(u".,", end - 1);
        const size_t from = start == std::u16string_view::npos ? 0 : start + 1;
        const size_t digits = end - from;
        if (start == std::u16string_view::npos)
            return decimalMarkBetween && digits >= 1 && digits <= 3;
        if (digits != 3)
            return false;
        decimalMarkBetween = decimalMarkBetween || core[start] == mark;
        end = start;
    }
}

// Whether `core`, digits parted by separators, parts two digits of sixty or more by a colon: a
// colon between digits parts a time's hours, minutes and seconds, and no time reads "12:90" (an
// amount whose point was read as a colon).
bool pastTheHour(std::u16string_view core)
{
    for (size_t colon = core.find(u':'); colon != std::u16string_view::npos; colon = core.find(u':', colon + 1)) {
        const std::u16string_view after = core.substr(colon + 1, core.find_first_of(u".,:/-", colon + 1) - colon - 1);
        if (after.size() == 2 && after >= u"60")
            return true;
    }
    return false;
}

// The numbers of `core` parted by one date mark ('/', '-' or '.') throughout, each of one to
// `longest` digits; none where it reads otherwise.
std::vector<int> dateParts(std::u16string_view core, size_t longest)
{
    std::vector<int> parts;
    char16_t mark = 0;
    size_t from = 0;
    for (size_t i = 0; i <= core.size(); i++) {
        if (i < core.size() && isDigit(core[i]))
            continue;
        if (i < core.size()) {
            if ((core[i] != u'/' && core[i] != u'-' && core[i] != u'.') || (mark != 0 && core[i] != mark))
                return {};
            mark = core[i];
        }
        if (i == from || i - from > longest)
            return {};
        int number = 0;
        for (size_t d = from; d < i; d++)
            number = number * 10 + (core[d] - u'0');
        parts.push_back(number);
        from = i + 1;
    }
    return parts;
}

bool dayAndMonth(int day, int month)
{
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

// Whether `core` reads as a date with a year of four digits (at its end, or at its start as
// year, month, day) whose other two parts make no day and month in either order ("46/11/2024"):
// a digit of a printed date was misread.
bool noSuchDate(std::u16string_view core)
{
    const std::vector<int> parts = dateParts(core, 4);
    if (parts.size() != 3)
        return false;
    auto year = [](int y) { return y >= 1900 && y < 2100; };
    const size_t firstLength = core.find_first_of(u"/-."), lastLength = core.size() - core.find_last_of(u"/-.") - 1;
    if (lastLength == 4 && year(parts[2]) && firstLength <= 2)
        return !dayAndMonth(parts[0], parts[1]) && !dayAndMonth(parts[1], parts[0]);
    if (firstLength == 4 && year(parts[0]) && lastLength <= 2)
        return !dayAndMonth(parts[2], parts[1]);
    return false;
}

TTokenShape ShapeOfToken(const TObj::CUnicodeString& text)
{
    std::u16string s = text.Str();
    // A lone "&" or "%" is printed as such; other lone marks are what specks read as.
    if (s == u"&" || s == u"%" || s == u"@")
        return TTokenShape::Plain;
    static const std::u16string before = u"\"'([{#*\u201C\u2018\u00AB$\u20AC\u00A3\u00A5+", after = u"\"')]}:;,.!?*%\u201D\u2019\u00BB";
    size_t first = 0, last = s.size();
    while (first < last && before.find(s[first]) != std::u16string::npos)
        first++;
    while (last > first && after.find(s[last - 1]) != std::u16string::npos)
        last--;
    std::u16string_view core(s.data() + first, last - first);
    // A currency and a sign before an amount: "RM-0.02", "-12.30".
    if (core.size() > 2 && core.substr(0, 2) == u"RM" && (isDigit(core[2]) || core[2] == u'-'))
        core.remove_prefix(2);
    if (core.size() > 1 && core.front() == u'-' && isDigit(core[1]))
        core.remove_prefix(1);
    if (std::none_of(core.begin(), core.end(), [](char16_t c) { return isLetter(c) || isDigit(c); }))
        return TTokenShape::Garbage;
    std::vector<TPart> parts;
    size_t from = 0;
    for (size_t i = 0; i <= core.size(); i++)
        if (i == core.size() || isSeparator(core[i])) {
            // Two separators in a row, or one at either end, break a number's shape.
            if (i == from)
                return TTokenShape::Doubtful;
            parts.push_back(partOf(core.substr(from, i - from)));
            from = i + 1;
        }
    const auto count = [&parts](TPart kind) { return std::count(parts.begin(), parts.end(), kind); };
    if (count(TPart::Jumble) > 0)
        return TTokenShape::Doubtful;
    if (count(TPart::Digits) == static_cast<std::ptrdiff_t>(parts.size()))
        return parts.size() > 1 ? (thousandsMarkAsDecimalMark(core) || pastTheHour(core) || noSuchDate(core) ? TTokenShape::Doubtful : TTokenShape::Structured)
                                : TTokenShape::Plain;
    // Among the digits of a number, a code with a letter is a digit misread ("Q2.12.2023"); a
    // unit ends the number ("1.5L").
    if (count(TPart::Digits) > 0 && parts.size() > 1) {
        for (size_t i = 0; i < parts.size(); i++)
            if (parts[i] == TPart::Code || (parts[i] == TPart::DigitsThenLetters && i + 1 < parts.size()))
                return TTokenShape::Doubtful;
    }
    return TTokenShape::Plain;
}

CPageVocabulary::CPageVocabulary(const std::vector<CAnalysisWord>& words, const CRecognizerDictionary* dictionary)
    : m_dictionary(dictionary)
{
    int points = 0, commas = 0;
    for (const CAnalysisWord& w : words) {
        if (const std::u16string form = vocabularyForm(w.Text); !form.empty())
            m_count[form]++;
        const char16_t mark = decimalMark(w.Text);
        points += mark == u'.';
        commas += mark == u',';
    }
    // A few amounts may be misread with the other mark; a page printing both alike has no mark of its own.
    if (points >= MarkedAmounts && points >= MarkMajority * commas)
        m_mark = u'.';
    else if (commas >= MarkedAmounts && commas >= MarkMajority * points)
        m_mark = u',';
}

int CPageVocabulary::InDictionary(const TObj::CUnicodeString& text) const
{
    const std::u16string letters = lettersOf(text);
    if (m_dictionary == nullptr || letters.empty())
        return 0;
    return m_dictionary->Holds(TObj::CUnicodeString(letters)) ? 1 : -1;
}

bool CPageVocabulary::OtherDecimalMark(const TObj::CUnicodeString& text) const
{
    const char16_t mark = decimalMark(text);
    return m_mark != 0 && mark != 0 && mark != m_mark;
}

int CPageVocabulary::Count(const TObj::CUnicodeString& text) const
{
    const auto found = m_count.find(vocabularyForm(text));
    return found == m_count.end() || found->first.empty() ? 0 : found->second;
}

namespace {

// Signs as wide and tall as a letter, which a letter's ink reads as: a currency's, the copyright's.
bool letterSizedSign(char16_t c)
{
    return c == u'\u20AC' || c == u'\u00A3' || c == u'$' || c == u'\u00A5' || c == u'\u00A9' || c == u'\u00AE' || c == u'\u00A2';
}

// A sign as wide and tall as a letter before a long figure with no decimals: the letter of a
// reference read as the sign ("€102577" for C102577). An amount after a currency's sign prints
// its decimals, or is short; beside the other half of a code in two, a sign before a figure of
// one to three digits is that half's capital ("$1 2GH" for S1 2GH).
bool signForALetter(std::u16string_view text, bool besideCode = false)
{
    return (text.size() > 5 || (besideCode && text.size() >= 2 && text.size() <= 4)) && letterSizedSign(text.front())
        && std::all_of(text.begin() + 1, text.end(), isDigit);
}

// Whether a word the dictionary does not hold is one letter read as its look-alike away from a
// word it holds ("kecp", "Piease"; a t that lost its bar, "Sireet"; an o read open, "Manday"): a
// misreading, however sure, and though the page reads it so elsewhere, as the same letters are
// misread alike wherever the word repeats.
bool lookAlikeOfAWord(const TObj::CUnicodeString& text, const CPageVocabulary& page)
{
    static const std::pair<std::u16string_view, std::u16string_view> alike[] = {
        {u"c", u"e"}, {u"e", u"c"}, {u"i", u"l"}, {u"l", u"i"}, {u"I", u"l"}, {u"rn", u"m"}, {u"cl", u"d"}, {u"i", u"t"},
        {u"a", u"o"}, {u"o", u"a"}};
    const std::u16string s = text.Str();
    for (const auto& [read, printed] : alike)
        for (size_t at = s.find(read); at != std::u16string::npos; at = s.find(read, at + 1)) {
            std::u16string other = s;
            other.replace(at, read.size(), printed);
            if (page.InDictionary(TObj::CUnicodeString(other)) > 0)
                return true;
        }
    return false;
}

// The usual space between the words of `line`: the median of the gaps between them; 0 on a line
// too short to have one.
int usualSpace(std::vector<CAnalysisWord> line)
{
    sortLeftToRight(line);
    std::vector<int> gaps;
    for (size_t i = 1; i < line.size(); i++)
        if (const int gap = line[i].Box.left - line[i - 1].Box.right; gap > 0)
            gaps.push_back(gap);
    return line.size() < 3 || gaps.empty() ? 0 : MedianOf(std::move(gaps));
}

// A gap half as wide as a line's usual space between words or wider is a space; a narrower one
// lies between two letters of a word.
bool spaceWide(int gap, int usual) { return gap * 2 >= usual; }

// The text of `words` without the spaces between them.
std::u16string unspaced(const std::vector<CAnalysisWord>& words)
{
    std::u16string text;
    for (const CAnalysisWord& w : words)
        text += w.Text.Str();
    return text;
}

// Whether two readings of a place part only in the spaces between their words ("TOTAL." and
// "TOTAL .", "€ 57.444,40" and "€57.444,40").
bool partOnlyInSpaces(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs)
{
    return ours.size() != theirs.size() && unspaced(ours) == unspaced(theirs);
}

// Whether `apart` reads in more words all the letters `together` reads, in their order, and
// more: a word the other's box took in without a letter read for it ("Paid" over the ink of
// "Paid by").
bool readsAWordMore(const std::vector<CAnalysisWord>& apart, const std::vector<CAnalysisWord>& together)
{
    const std::u16string a = unspaced(apart), t = unspaced(together);
    return apart.size() > together.size() && a.size() > t.size() && a.find(t) != std::u16string::npos;
}

// Whether `marked` reads each word of `bare` alike but for the mark `mark` after some of them
// ("paper," for paper), and at least one such.
bool markAfterWordRead(const std::vector<CAnalysisWord>& marked, const std::vector<CAnalysisWord>& bare, char16_t mark = u',')
{
    if (marked.size() != bare.size())
        return false;
    bool any = false;
    for (size_t i = 0; i < marked.size(); i++) {
        const std::u16string_view m = marked[i].Text.Str(), b = bare[i].Text.Str();
        const bool more = m.size() == b.size() + 1 && m.back() == mark && m.substr(0, b.size()) == b;
        if (m != b && !more)
            return false;
        any = any || more;
    }
    return any;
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
        sortLeftToRight(words);
        return words;
    };
    const std::vector<CAnalysisWord> apart = byLeft(oursApart ? ours : theirs);
    // A mail address holds no space: the blank beside its "@" is the sign's own, however wide
    // ("accounts@ example.org").
    if (partOnlyInSpaces(ours, theirs))
        for (size_t i = 1; i < apart.size(); i++)
            if (apart[i - 1].Text.Str().ends_with(u'@') || apart[i].Text.Str().starts_with(u'@'))
                return oursApart ? TWeighed::Theirs : TWeighed::Ours;
    if (inkSpaced && (partOnlyInSpaces(ours, theirs) || readsAWordMore(oursApart ? ours : theirs, oursApart ? theirs : ours)))
        return oursApart ? TWeighed::Ours : TWeighed::Theirs;
    if (!partOnlyInSpaces(ours, theirs))
        return TWeighed::TieOurs;
    // Print sets a space after a comma or a semicolon that ends a word ("yellow, 12 pads"), while a
    // comma's narrow ink leaves the gap after it narrower than a word space.
    for (size_t i = 1; i < apart.size(); i++)
        if (const std::u16string_view s = apart[i - 1].Text.Str(); s.size() >= 2 && (s.back() == u',' || s.back() == u';') && isLetter(s[s.size() - 2]))
            inkSpaced = true;
    if (inkSpaced)
        return oursApart ? TWeighed::Ours : TWeighed::Theirs;
    const int space = usualSpace(line);
    if (space == 0)
        return TWeighed::TieOurs;
    int narrowest = INT_MAX;
    for (size_t i = 1; i < apart.size(); i++) {
        auto number = [](const CAnalysisWord& w) { return std::none_of(w.Text.Str().begin(), w.Text.Str().end(), isLetter); };
        if (number(apart[i - 1]) && number(apart[i]))
            return TWeighed::TieOurs;
        narrowest = std::min(narrowest, apart[i].Box.left - apart[i - 1].Box.right);
    }
    return spaceWide(narrowest, space) == oursApart ? TWeighed::Ours : TWeighed::Theirs;
}

// The word of `marked` that reads as the word of `bare` at the same place but for marks after
// its last letter or digit ("City’" for City, "20]" for 20), the rest of the two reading alike;
// -1 where they part otherwise.
int markedWord(const std::vector<CAnalysisWord>& marked, const std::vector<CAnalysisWord>& bare)
{
    if (marked.size() != bare.size())
        return -1;
    int found = -1;
    for (size_t i = 0; i < marked.size(); i++) {
        const std::u16string_view m = marked[i].Text.Str(), b = bare[i].Text.Str();
        if (m == b)
            continue;
        if (found >= 0 || b.empty() || !(isLetter(b.back()) || isDigit(b.back())) || m.size() <= b.size() || m.substr(0, b.size()) != b
            || std::any_of(m.begin() + static_cast<std::ptrdiff_t>(b.size()), m.end(), [](char16_t c) { return isLetter(c) || isDigit(c); }))
            return -1;
        found = static_cast<int>(i);
    }
    return found;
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
        if (core != bare(o) || core.empty() || !(isLetter(core.back()) || isDigit(core.back()))
            || (s != o && (core.size() == s.size() || core.size() == o.size())))
            return -1;
        const std::u16string_view marks = s.substr(core.size());
        weight += static_cast<int>(std::count(marks.begin(), marks.end(), u',')) + 2 * static_cast<int>(std::count(marks.begin(), marks.end(), u';'))
            + (marks.size() > 1 ? static_cast<int>(marks.size()) - 1 : 0);
    }
    return weight;
}

// The nearest word of `line` wholly left of `w`, and the nearest wholly right of it (a pixel of
// overlap aside); null where there is none.
const CAnalysisWord* wordBefore(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line)
{
    const CAnalysisWord* before = nullptr;
    for (const CAnalysisWord& o : line)
        if (o.Box.right <= w.Box.left + 1 && (before == nullptr || o.Box.left > before->Box.left))
            before = &o;
    return before;
}

const CAnalysisWord* wordAfter(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line)
{
    const CAnalysisWord* after = nullptr;
    for (const CAnalysisWord& o : line)
        if (o.Box.left >= w.Box.right - 1 && (after == nullptr || o.Box.left < after->Box.left))
            after = &o;
    return after;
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
            || !std::all_of(word.begin(), word.end(), isLower))
            return TWeighed::TieOurs;
        pointed = oursWithPoint ? &ours[i] : &theirs[i];
        oursPointed = oursWithPoint;
    }
    if (pointed == nullptr)
        return TWeighed::TieOurs;
    const std::vector<CAnalysisWord>& line = oursPointed ? oursLine : theirsLine;
    const CAnalysisWord* after = wordAfter(*pointed, line.empty() ? (oursPointed ? ours : theirs) : line);
    if (after == nullptr || after->Text.IsEmpty())
        return TWeighed::TieOurs;
    const char16_t first = after->Text.Str().front();
    const bool stands = isUpper(first) && line.size() >= SentenceWords;
    const bool speck = isDigit(first) && LetterCount(pointed->Text) >= 5 && page.InDictionary(pointed->Text) > 0;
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
    if (c.size() != s.size() || c.size() < 2 || !isUpper(c.front()) || !isLower(s.front())
        || static_cast<char16_t>(c.front() - u'A' + u'a') == s.front() || c.substr(1) != s.substr(1)
        || !std::all_of(s.begin(), s.end(), [](char16_t x) { return isLower(x) || !isLetter(x); }) || page.InDictionary(small.front().Text) <= 0)
        return false;
    const CAnalysisWord* before = wordBefore(capital.front(), line);
    return before != nullptr && !before->Text.IsEmpty() && isLower(before->Text.Str().back());
}

// Whether `w`, a word of a capital and small letters, stands between words of small letters on
// its line ("Desk Jamp with"): inside a sentence, a word the dictionary does not hold that opens
// with a capital is as often a small letter read as the capital it looks like as a name.
bool capitalAmidSmallLetters(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line)
{
    const std::u16string letters = lettersOf(w.Text);
    if (letters.empty() || !isUpper(letters.front()) || w.Text.Str().front() != letters.front())
        return false;
    const CAnalysisWord *before = wordBefore(w, line), *after = wordAfter(w, line);
    return before != nullptr && after != nullptr && !before->Text.IsEmpty() && !after->Text.IsEmpty() && isLower(before->Text.Str().back())
        && isLower(after->Text.Str().front());
}

// The first word of a short line when it is a word of small letters and the line no sentence's
// end: a label or a name of an address opens with a capital ("city Sheffield", "leeds LS2 7EW"
// for City and Leeds), a capital read as the small letter it looks like. A line going on with a
// sentence that began above is long or ends on the sentence's mark. Words parted by a blank of
// several of their heights stand in columns of their own, each part a line of its own: the
// analysis reads a row of two columns as one line ("Bill to: invoice No: INV-3642782").
std::vector<const CAnalysisWord*> smallLettersOpeningLabels(const std::vector<CAnalysisWord>& line)
{
    std::vector<const CAnalysisWord*> inOrder, openers;
    for (const CAnalysisWord& w : line)
        inOrder.push_back(&w);
    std::sort(inOrder.begin(), inOrder.end(), [](const CAnalysisWord* x, const CAnalysisWord* y) { return leftOf(*x, *y); });
    for (size_t from = 0, to = 0; from < inOrder.size(); from = to) {
        for (to = from + 1; to < inOrder.size(); to++) {
            const TObj::CRect &before = inOrder[to - 1]->Box, &word = inOrder[to]->Box;
            if (word.left - before.right > ColumnGapInHeights * std::max(before.Height(), word.Height()))
                break;
        }
        if (to - from > 3)
            continue;
        const CAnalysisWord& first = *inOrder[from];
        const std::u16string_view last = inOrder[to - 1]->Text.Str();
        const std::u16string letters = lettersOf(first.Text);
        if (letters.empty() || !std::all_of(letters.begin(), letters.end(), isLower) || first.Text.Str().front() != letters.front()
            || (!last.empty() && std::u16string_view(u".!?,;").find(last.back()) != std::u16string_view::npos))
            continue;
        openers.push_back(&first);
    }
    return openers;
}

// Whether `capital` reads as `small`, the first word of a short line in small letters that is no
// sentence's (see above), but for a capital first letter: the label or name printed there.
bool capitalOpeningALabel(const std::vector<CAnalysisWord>& capital, const std::vector<CAnalysisWord>& small,
    const std::vector<CAnalysisWord>& smallLine)
{
    if (capital.size() != 1 || small.size() != 1)
        return false;
    const std::u16string_view c = capital.front().Text.Str(), s = small.front().Text.Str();
    const std::vector<const CAnalysisWord*> openers = smallLettersOpeningLabels(smallLine);
    return std::any_of(openers.begin(), openers.end(), [&](const CAnalysisWord* first) { return sameWord(*first, small.front()); })
        && c.size() == s.size() && !c.empty() && isUpper(c.front()) && static_cast<char16_t>(c.front() - u'A' + u'a') == s.front()
        && c.substr(1) == s.substr(1);
}

bool capitalOrDigit(char16_t c) { return isUpper(c) || isDigit(c); }
bool letterOrDigit(char16_t c) { return isLetter(c) || isDigit(c); }

// `text` without the characters before and after it that `kept` does not hold.
std::u16string_view trimmedTo(const TObj::CUnicodeString& text, bool (*kept)(char16_t))
{
    std::u16string_view s = text.Str();
    while (!s.empty() && !kept(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && !kept(s.back()))
        s.remove_suffix(1);
    return s;
}

// A code's letters and digits, marks around it aside: "BS1" of "BS1,".
std::u16string_view codeCore(const TObj::CUnicodeString& text)
{
    const std::u16string_view s = trimmedTo(text, capitalOrDigit);
    return std::all_of(s.begin(), s.end(), capitalOrDigit) ? s : std::u16string_view();
}

// A word's letters and digits, without the marks before and after.
std::u16string_view core(const TObj::CUnicodeString& text) { return trimmedTo(text, letterOrDigit); }

// The letters and digits of each word, without the marks before and after.
std::vector<std::u16string_view> cores(const std::vector<CAnalysisWord>& words)
{
    std::vector<std::u16string_view> all;
    for (const CAnalysisWord& w : words)
        if (const std::u16string_view s = core(w.Text); !s.empty())
            all.push_back(s);
    return all;
}

// Whether `other` reads each word of `words` too, the marks around them and specks aside.
bool wordsReadBy(const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisWord>& other)
{
    std::vector<std::u16string_view> left = cores(other);
    for (const std::u16string_view w : cores(words)) {
        const auto at = std::find(left.begin(), left.end(), w);
        if (at == left.end())
            return false;
        left.erase(at);
    }
    return true;
}

// A code that mixes capitals and digits ("BS1", "WC2B", "4QA").
bool mixedCode(const TObj::CUnicodeString& text)
{
    const std::u16string_view s = codeCore(text);
    return std::any_of(s.begin(), s.end(), isUpper) && std::any_of(s.begin(), s.end(), isDigit);
}

// The digit whose shape a letter shares: the recogniser reads one for the other. A small i or l
// is a 1 whose flag and foot it took for a dot and a serif.
char16_t digitLookingLike(char16_t c)
{
    static constexpr std::u16string_view letters = u"AGOSBIil", digits = u"46058111";
    const size_t at = letters.find(c);
    return at == std::u16string_view::npos ? 0 : digits[at];
}

// A word of three or four capitals of which a letter could be a digit read as its look-alike
// ("AQA"): as short as a half of a code, and no word a dictionary weighs, as a word of capitals
// is none, while the recogniser is as sure of it misread. Two capitals are mostly a word or a
// label printed so ("ID", "NO"); but a capital with a small i or l after it among a code's
// capitals and digits ("Mi" for M1) is no word or label: a code holds no small letters.
bool capitalsLikeACode(const TObj::CUnicodeString& text)
{
    const std::u16string_view s = core(text);
    auto lookAlike = [](char16_t c) { return digitLookingLike(c) != 0; };
    if (s.size() < 2 || s.size() > 4 || !isUpper(s.front()))
        return false;
    if (std::all_of(s.begin(), s.end(), isUpper))
        return s.size() >= 3 && std::any_of(s.begin(), s.end(), lookAlike);
    return std::any_of(s.begin(), s.end(), isLower)
        && std::all_of(s.begin(), s.end(), [&](char16_t c) { return capitalOrDigit(c) || (isLower(c) && lookAlike(c)); });
}

// Whether the word beside `w` on its line, either side, is a short code mixing capitals and
// digits: the other half of a code in two ("BS1", "WC2B"), not a reference ("C101433").
bool besideACode(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line)
{
    auto half = [](const CAnalysisWord* o) { return o != nullptr && mixedCode(o->Text) && codeCore(o->Text).size() <= 4; };
    return half(wordBefore(w, line)) || half(wordAfter(w, line));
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
        const std::u16string_view d = core(digits[i].Text), l = core(letters[i].Text);
        if (d == l)
            continue;
        if (d.empty() || d.size() != l.size() || d != codeCore(digits[i].Text) || !mixedCode(digits[i].Text) || !capitalsLikeACode(letters[i].Text)
            || !besideACode(digits[i], line.empty() ? digits : line))
            return false;
        for (size_t c = 0; c < d.size(); c++)
            if (d[c] != l[c] && digitLookingLike(l[c]) != d[c])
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
        if (c.size() != g.size() || c.empty() || !isUpper(c.front()) || !mixedCode(code[i].Text) || c.substr(1) != g.substr(1)
            || !signForALetter(g, besideACode(code[i], line.empty() ? code : line)))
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
    if (code.size() < 2 || code.size() > 4 || code[0] != u'+' || !std::all_of(code.begin() + 1, code.end(), isDigit))
        return false;
    const CAnalysisWord* group = ours.size() == 2 ? &ours[1] : nullptr;
    if (group == nullptr)
        for (const CAnalysisWord& w : line)
            if (w.Box.left >= ours.front().Box.right && (group == nullptr || w.Box.left < group->Box.left))
                group = &w;
    if (group == nullptr || group->Text.Str().empty() || !std::all_of(group->Text.Str().begin(), group->Text.Str().end(), isDigit))
        return false;
    const std::u16string& read = theirs.front().Text.Str();
    for (const std::u16string& between : {std::u16string(), std::u16string(u"."), std::u16string(u",")})
        if (read == code + between + group->Text.Str())
            return true;
    return false;
}

} // namespace

TWeighed WeighReadings(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs, const CPageVocabulary& page,
    const CPlaceContext& place, const char** test)
{
    auto decided = [test](const char* name, TWeighed weighed) {
        if (test != nullptr)
            *test = name;
        return weighed;
    };
    if (theirs.empty() || joined(ours) == joined(theirs))
        return decided("alike", TWeighed::Ours);
    if (countryCodeJoined(ours, theirs, place.OursLine))
        return decided("phone", TWeighed::Ours);
    // An item line's amount is its quantity times its price: a reading that makes the sum hold
    // read its digits as printed, and one that breaks a sum that held misread them.
    auto sumOver = [&place](const std::vector<CAnalysisWord>& line) {
        if (place.Row.empty())
            return ItemSum(line);
        std::vector<CAnalysisWord> row = line;
        row.insert(row.end(), place.Row.begin(), place.Row.end());
        sortLeftToRight(row);
        return ItemSum(row);
    };
    const TItemSum sumOurs = sumOver(place.OursLine.empty() ? ours : place.OursLine),
                  sumTheirs = sumOver(place.TheirsLine.empty() ? theirs : place.TheirsLine);
    if ((sumOurs == TItemSum::Holds) != (sumTheirs == TItemSum::Holds))
        return decided("ItemSum", sumTheirs == TItemSum::Holds ? TWeighed::Theirs : TWeighed::Ours);
    // Where we misread another of the row's three too (its price), the second reading's row, with
    // the place read either way, tells the same.
    if (sumOurs != TItemSum::Holds && !place.SecondLine.empty()) {
        std::vector<CAnalysisWord> withOurs = ours;
        std::copy_if(place.SecondLine.begin(), place.SecondLine.end(), std::back_inserter(withOurs), [&](const CAnalysisWord& w) {
            return std::none_of(theirs.begin(), theirs.end(), [&](const CAnalysisWord& o) { return o.Box == w.Box && o.Text == w.Text; });
        });
        sortLeftToRight(withOurs);
        if (const bool holdsTheirs = ItemSum(place.SecondLine) == TItemSum::Holds; holdsTheirs != (ItemSum(withOurs) == TItemSum::Holds))
            return decided("ItemSum", holdsTheirs ? TWeighed::Theirs : TWeighed::Ours);
    }
    // A word the page reads elsewhere too is no misreading: a name or a term repeats. The page's
    // reading holds our words here: elsewhere is beyond them. A look-alike of a dictionary word
    // read so twice is the same misreading twice ("kecp").
    auto readElsewhere = [&](const CAnalysisWord& w) {
        const int here = static_cast<int>(
            std::count_if(ours.begin(), ours.end(), [&](const CAnalysisWord& o) { return vocabularyForm(o.Text) == vocabularyForm(w.Text); }));
        return page.Count(w.Text) > here && !(page.InDictionary(w.Text) < 0 && lookAlikeOfAWord(w.Text, page));
    };
    // An amount with the other mark than the page's amounts print is as doubtful as a jumble, and
    // so is a reference whose letter was read as a sign ("€101732" against C101732).
    auto doubtful = [&page](const std::vector<CAnalysisWord>& words) {
        return std::count_if(words.begin(), words.end(), [&page](const CAnalysisWord& w) {
            return ShapeOfToken(w.Text) == TTokenShape::Doubtful || page.OtherDecimalMark(w.Text) || signForALetter(w.Text.Str());
        });
    };
    // Marks standing alone are specks read as marks. They weigh less than the words beside them:
    // a speck says nothing of how its neighbour was read ("the paper :" against "the reer", where
    // the page reads "paper" elsewhere). So the reading with fewer specks is kept only where the
    // other reads no word it does not read too, specks being all that one has more of: beside
    // words of its own a speck is no mark against them ("Mill Lane 4 ° Leeds" against "ee",
    // "231.31 °" against "231-315:"), and the tie-breaks below weigh the words. Two readings that
    // part only in spaces hold the same marks, one reading a mark against its word and the other
    // apart ("TOTAL." and "TOTAL ."): no speck is more in either, and the spaces are weighed below.
    auto specks = [](const std::vector<CAnalysisWord>& words) {
        return std::count_if(words.begin(), words.end(), [](const CAnalysisWord& w) { return ShapeOfToken(w.Text) == TTokenShape::Garbage; });
    };
    // Fewer words the dictionary does not hold ("Bristot" or "Jarger" against Bristol or larger);
    // a name it does not hold either is printed where the page reads it elsewhere too.
    auto dictionary = [&](const std::vector<CAnalysisWord>& words) {
        return -std::count_if(words.begin(), words.end(), [&](const CAnalysisWord& w) { return page.InDictionary(w.Text) < 0 && !readElsewhere(w); });
    };
    auto whole = [](const std::vector<CAnalysisWord>& words) {
        return std::count_if(words.begin(), words.end(), [](const CAnalysisWord& w) { return ShapeOfToken(w.Text) == TTokenShape::Structured; });
    };
    if (doubtful(theirs) != doubtful(ours))
        return decided("doubtful", doubtful(theirs) < doubtful(ours) ? TWeighed::Theirs : TWeighed::Ours);
    if (const int o = marksOutOfPlace(ours, place.OursLine), t = marksOutOfPlace(theirs, place.TheirsLine); o != t)
        return decided("marks", t < o ? TWeighed::Theirs : TWeighed::Ours);
    if (whole(theirs) != whole(ours))
        return decided("whole", whole(theirs) > whole(ours) ? TWeighed::Theirs : TWeighed::Ours);
    // An amount cut short reads one decimal where amounts print two ("RM33.7" for RM33.72).
    auto cut = [](const std::vector<CAnalysisWord>& words) {
        return std::count_if(words.begin(), words.end(), [](const CAnalysisWord& w) { return oneDecimal(w.Text); });
    };
    if (cut(theirs) != cut(ours))
        return decided("cut", cut(theirs) < cut(ours) ? TWeighed::Theirs : TWeighed::Ours);
    if (dictionary(theirs) != dictionary(ours))
        return decided("dictionary", dictionary(theirs) > dictionary(ours) ? TWeighed::Theirs : TWeighed::Ours);
    if (const bool oursCapital = capitalInsideASentence(ours, theirs, place.OursLine, page);
        oursCapital || capitalInsideASentence(theirs, ours, place.TheirsLine, page))
        return decided("capital", oursCapital ? TWeighed::Theirs : TWeighed::Ours);
    if (const bool theirsLabel = capitalOpeningALabel(theirs, ours, place.OursLine); theirsLabel || capitalOpeningALabel(ours, theirs, place.TheirsLine))
        return decided("label", theirsLabel ? TWeighed::Theirs : TWeighed::Ours);
    // A letter the reading left out ("Work" for Works) or read twice ("490A" for 4QA) leaves its
    // count of letters apart from the letter shapes the ink holds there. Letters touching or
    // broken make that count unsure: it takes the recogniser's reading, and never holds ours
    // against the tests below. A count that neither reading's letters make counts no letters
    // (a bold heading's letters run together: one shape under "INVOICE" read "INVOIC" or
    // "NIV,e) (4"), and nearer to a reading by it is no nearer to the print.
    bool shapesTheirs = false;
    if (place.LetterShapes >= 0) {
        auto fits = [&](const std::vector<CAnalysisWord>& words) { return lettersRead(words) == place.LetterShapes; };
        shapesTheirs = fits(theirs) && !fits(ours);
    }
    auto known = [&](const std::vector<CAnalysisWord>& words) { return std::count_if(words.begin(), words.end(), readElsewhere); };
    if (!shapesTheirs && known(theirs) != known(ours))
        return decided("known", known(theirs) > known(ours) ? TWeighed::Theirs : TWeighed::Ours);
    // Where the letters tell nothing, a quotation mark its line pairs with nothing is a speck
    // beside the word; the third reading would read the speck alike and has no vote on it.
    if (const int o = unpairedQuotes(place.OursLine.empty() ? ours : place.OursLine),
        t = unpairedQuotes(place.TheirsLine.empty() ? theirs : place.TheirsLine);
        o != t)
        return decided("quotes", t < o ? TWeighed::Theirs : TWeighed::Ours);
    if (const auto o = specks(ours), t = specks(theirs);
        o != t && wordsReadBy(o > t ? ours : theirs, o > t ? theirs : ours) && !partOnlyInSpaces(ours, theirs))
        return decided("specks", t < o ? TWeighed::Theirs : TWeighed::Ours);
    // A comma the ink holds after our word, which no word of ours reaches, is the print's; a
    // point after ours that the ink holds no point for is not.
    if ((place.CommaLeftOut && markAfterWordRead(theirs, ours)) || (place.PointWithoutInk && markAfterWordRead(ours, theirs, u'.')))
        return decided("ink", TWeighed::Theirs);
    if (const TWeighed pointed = pointAsTheNextWordTells(ours, theirs, place.OursLine, place.TheirsLine, page); pointed != TWeighed::TieOurs)
        return decided("point", pointed);
    if (const int o = commaWeight(ours, theirs), t = commaWeight(theirs, ours); o >= 0 && o != t)
        return decided("commas", t < o ? TWeighed::Theirs : TWeighed::Ours);
    // Marks after a word standing on no ink of ours were read off the blank after it, or off a
    // frame's edge our page lost ("City’", "20]", "MEMBERSHIP:"). A point is weighed by the word
    // after it first: a small one may be lost to our page's black and white.
    if (place.MarksWithoutInk)
        return decided("ink", markedWord(ours, theirs) >= 0 ? TWeighed::Theirs : TWeighed::Ours);
    if (const TWeighed spaced = spacedAsInked(ours, theirs, place.OursLine, place.WordSpaceInside); spaced != TWeighed::TieOurs)
        return decided("spaces", spaced);
    // Where both readings misread a word of the place, as many words the dictionary does not hold,
    // the one that read more words it holds ("Account umper" against Accountnumbr): a word read
    // whole against none. Where neither misread one, a short word the dictionary holds is as
    // often a jumble's letters ("dak" against "i x").
    auto held = [&](const std::vector<CAnalysisWord>& words) {
        return std::count_if(words.begin(), words.end(), [&](const CAnalysisWord& w) { return page.InDictionary(w.Text) > 0; });
    };
    if (dictionary(ours) < 0 && held(theirs) != held(ours))
        return decided("held", held(theirs) > held(ours) ? TWeighed::Theirs : TWeighed::Ours);
    if (const bool theirsCode = digitsOfACode(theirs, ours, place.TheirsLine) || letterOfACode(theirs, ours, place.TheirsLine);
        theirsCode || digitsOfACode(ours, theirs, place.OursLine) || letterOfACode(ours, theirs, place.OursLine))
        return decided("code", theirsCode ? TWeighed::TieTheirs : TWeighed::TieOurs);
    if (const long o = inkReadTwice(ours), t = inkReadTwice(theirs); o != t)
        return decided("twice", t < o ? TWeighed::Theirs : TWeighed::Ours);
    // Neither reading is more plausible: only the count of letter shapes or the confidence
    // tells them apart, and both are coin flips of the two images as often as not.
    return shapesTheirs ? decided("shapes", TWeighed::TieTheirs)
        : mean(theirs) >= mean(ours) + SurerBy ? decided("surer", TWeighed::TieTheirs)
                                               : decided("tie", TWeighed::TieOurs);
}

namespace {

// Whether `blurred` reads as `sharp` does but for some of its digits read as the letters they
// look like ("2S" for 25, "GHA" for 6HA, "YOI" for YO1), or its letters and digits read as signs
// ("€100911" for C100911), and at least one such. A zero and a capital O are one shape in most
// type: a 0 read as O is a blur only among digits, with a digit and no letter beside it; beside a
// letter or standing alone it is as often the letter ("Y024" for YO24, a receipt's "COFFEE O").
bool blurredReading(std::u16string_view sharp, std::u16string_view blurred)
{
    static const std::u16string_view lookAlike[10] = {u"OoDQ", u"Il|i]L", u"Zz", u"", u"A", u"Ss", u"GbS", u"", u"B", u"gq"};
    if (sharp.size() != blurred.size() || sharp == blurred)
        return false;
    auto besideDigits = [&sharp](size_t i) {
        const bool digitBefore = i > 0 && isDigit(sharp[i - 1]), digitAfter = i + 1 < sharp.size() && isDigit(sharp[i + 1]);
        const bool letterBefore = i > 0 && isLetter(sharp[i - 1]), letterAfter = i + 1 < sharp.size() && isLetter(sharp[i + 1]);
        return (digitBefore || digitAfter) && !letterBefore && !letterAfter;
    };
    for (size_t i = 0; i < sharp.size(); i++) {
        const char16_t a = sharp[i], b = blurred[i];
        if (a != b && !(isDigit(a) && lookAlike[a - u'0'].find(b) != std::u16string_view::npos && (a != u'0' || besideDigits(i)))
            && !((isLetter(a) || isDigit(a)) && letterSizedSign(b)))
            return false;
    }
    return true;
}

bool anyStructured(const std::vector<CAnalysisWord>& words)
{
    return std::any_of(words.begin(), words.end(), [](const CAnalysisWord& w) { return ShapeOfToken(w.Text) == TTokenShape::Structured; });
}

// What the page as given reads alike at any size is no vote: the marks around words but a
// point or a comma after them (specks beside a word read as quotes, colons or brackets:
// "“INV-3627797", "8,664.14:"; a sentence's point or comma is printed: "it." for it), and the
// spaces between words (a receipt's narrow one in "2 x" read "2x").
// A sign as wide and tall as a letter before a figure ("€100911", "©100945") is no speck but
// a letter's ink: it stays, and a third that reads one there sides with neither a reading
// without the letter nor one with it.
std::u16string votedForm(const std::vector<CAnalysisWord>& words)
{
    std::u16string text;
    for (const CAnalysisWord& w : words) {
        std::u16string_view s = w.Text.Str();
        auto mark = [](char16_t c) { return !isLetter(c) && !isDigit(c); };
        while (!s.empty() && mark(s.front()) && !(s.size() > 1 && letterSizedSign(s.front()) && isDigit(s[1])))
            s.remove_prefix(1);
        while (!s.empty() && mark(s.back()) && s.back() != u'.' && s.back() != u',')
            s.remove_suffix(1);
        text += s;
    }
    return text;
}

// How many letters, marks and spaces one text has to change to read the other.
size_t lettersApart(const std::u16string& a, const std::u16string& b)
{
    return static_cast<size_t>(TObj::EditDistance(a, b));
}

// Whether two readings of a place part by more than a coin flip of their images: in the digits
// of an amount, a date or a time, which the page as given misreads alike at every size ("16.99"
// for 18.99 read so twice), or by more than two letters, where they read unlike things (two lines
// the analysis read as one, against a crop's jumble of them). Digits the one reads as the letters
// they look like ("SOO" for 500) are one shape read two ways however many they are: a coin flip.
bool partBeyondACoinFlip(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs)
{
    // Readings that part only in a space read the same digits: the space is a coin flip of the
    // images, not a digit the page misreads alike ("71 1,976.16" against 711,976.16).
    if (partOnlyInSpaces(ours, theirs))
        return false;
    const std::u16string formOurs = votedForm(ours), formTheirs = votedForm(theirs);
    if (blurredReading(formOurs, formTheirs) || blurredReading(formTheirs, formOurs))
        return false;
    return ((anyStructured(ours) || anyStructured(theirs)) && cores(ours) != cores(theirs)) || lettersApart(formOurs, formTheirs) > 2;
}

// Whether `ours` reads a date of day, month and year in two digits each whose first two parts
// make no day and month in either order ("45-11-21"), where `theirs` reads the same but for its
// digits, and a day and a month there ("15-11-21"): a digit of ours was misread. Such digits
// of a date are no coin flip that the analysis' sharper reading is to win.
bool dayThatCannotBe(const std::vector<CAnalysisWord>& ours, const std::vector<CAnalysisWord>& theirs)
{
    if (ours.size() != 1 || theirs.size() != 1)
        return false;
    const std::u16string_view o = core(ours[0].Text), t = core(theirs[0].Text);
    if (o.size() != t.size() || o == t)
        return false;
    for (size_t i = 0; i < o.size(); i++)
        if (isDigit(o[i]) != isDigit(t[i]) || (!isDigit(o[i]) && o[i] != t[i]))
            return false;
    // Day, month and year, one or two digits each.
    const std::vector<int> oursDate = dateParts(o, 2), theirsDate = dateParts(t, 2);
    auto aDate = [](const std::vector<int>& parts) { return dayAndMonth(parts[0], parts[1]) || dayAndMonth(parts[1], parts[0]); };
    return oursDate.size() == 3 && theirsDate.size() == 3 && !aDate(oursDate) && aDate(theirsDate);
}

} // namespace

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
    if (third.empty() || partBeyondACoinFlip(ours, theirs)
        || ((anyStructured(ours) || anyStructured(theirs)) && cores(third) != cores(ours)))
        return TWeighed::TieOurs;
    const std::u16string formOurs = votedForm(ours), formTheirs = votedForm(theirs);
    const std::u16string vote = votedForm(third);
    const size_t toOurs = lettersApart(vote, formOurs), toTheirs = lettersApart(vote, formTheirs);
    if (toOurs == toTheirs)
        return TWeighed::TieOurs;
    // Read smaller than the analysis read it, a digit blurs into the letter it looks like ("2S"
    // for 25, "GHA" for 6HA) and a letter into a sign ("€100911"), at the second reading's size
    // and the third's alike: a third that reads such a blur where the other reading reads the
    // digit or letter is no vote. The other way, sharp where the other is blurred, it votes.
    const bool ourSide = toOurs < toTheirs;
    if (blurredReading(ourSide ? formTheirs : formOurs, ourSide ? formOurs : formTheirs))
        return TWeighed::TieOurs;
    return ourSide ? TWeighed::Ours : TWeighed::Theirs;
}

namespace {

// The shapes of `components` whose middle lies within the word `w`.
std::vector<const CAnalysisComponent*> inkOf(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components)
{
    std::vector<const CAnalysisComponent*> within;
    for (const CAnalysisComponent& c : components) {
        const int x = (c.Box.left + c.Box.right) / 2, y = (c.Box.top + c.Box.bottom) / 2;
        if (x >= w.Box.left && x < w.Box.right && y >= w.Box.top && y < w.Box.bottom)
            within.push_back(&c);
    }
    return within;
}

// The baseline of a word's letters, `ink` its shapes: the middle bottom of its letter shapes, a
// descender's aside; INT_MAX where it has none.
int baselineOf(const std::vector<const CAnalysisComponent*>& ink)
{
    std::vector<int> bottoms;
    for (const CAnalysisComponent* c : ink)
        if (c->Class == IOC_Text)
            bottoms.push_back(c->Box.bottom);
    return MedianOf(std::move(bottoms), INT_MAX);
}

// Where the ink of the word `w` of letters parts somewhere inside it at a gap far wider than any
// other between its letters, the middle of that gap: a word's space, two words read run together
// ("Billto:"), or a short word's box taking in a word the recogniser read no letters for ("Paid"
// over the ink of "Paid by"). A word with figures is weighed alike: a telephone number's groups,
// or a currency's sign and its amount, read as one ("+4459", "$127,200.58"), where print sets a
// figure's digits evenly apart. Words of capitals alone are left alone: a receipt's type sets them as far
// apart as words, a heading's widely spaced, and a code's or an abbreviation's letters have no
// word in them. The ink is the shapes of `components` whose middle lies within the word, a dot
// over its letter and all; a letter broken in two parts at a gap no wider than those between
// letters. A word of fewer than five letters is weighed only where its ink holds five runs or
// more: among few gaps, one is far wider than the others by chance. Far wider is two and a half
// times as wide as the next widest gap, and some pixels: beside touching letters, a pixel is far
// wider than none. Where two readings of the word already part only in that space, twice as wide
// is enough to tell which of them the ink bears out (`halves` the width in halves of the next
// widest gap).
std::optional<int> inkSpaceInside(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components, int halves = 5)
{
    const std::u16string_view s = w.Text.Str();
    if (std::none_of(s.begin(), s.end(), isDigit) && std::none_of(s.begin(), s.end(), isLower))
        return std::nullopt;
    // A speck wholly under the letters' baseline is no mark print sets (a comma or a point
    // starts above it): it would part a word's space in two.
    const std::vector<const CAnalysisComponent*> within = inkOf(w, components);
    const int baseline = baselineOf(within);
    std::vector<std::pair<int, int>> ink;
    for (const CAnalysisComponent* c : within)
        if (c->Class == IOC_Text || c->Box.top < baseline)
            ink.emplace_back(c->Box.left, c->Box.right);
    // The ink's runs from left to right, shapes one over another (a colon's points) as one.
    std::sort(ink.begin(), ink.end());
    std::vector<std::pair<int, int>> runs;
    for (const auto& [left, right] : ink)
        if (runs.empty() || left > runs.back().second)
            runs.emplace_back(left, right);
        else
            runs.back().second = std::max(runs.back().second, right);
    // The marks after the word stand apart from its letters as they are set.
    for (size_t m = s.size(); m > 0 && !isLetter(s[m - 1]) && !isDigit(s[m - 1]) && !runs.empty(); m--)
        runs.pop_back();
    if (std::max(LetterCount(w.Text), static_cast<int>(runs.size())) < 5)
        return std::nullopt;
    std::vector<int> gaps;
    size_t widest = 0;
    for (size_t i = 1; i < runs.size(); i++) {
        gaps.push_back(runs[i].first - runs[i - 1].second);
        if (gaps.back() > gaps[widest])
            widest = gaps.size() - 1;
    }
    if (gaps.size() < 2)
        return std::nullopt;
    const int middle = (runs[widest].second + runs[widest + 1].first) / 2;
    std::sort(gaps.begin(), gaps.end(), std::greater<>());
    if (gaps[0] < MinWordSpace || 2 * gaps[0] < halves * gaps[1])
        return std::nullopt;
    return middle;
}

bool wordSpaceInside(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components, int halves = 5)
{
    return inkSpaceInside(w, components, halves).has_value();
}

// `w` parted at the word space its ink shows inside it (see inkSpaceInside), where the dictionary
// holds no such word run together but holds one of the two parted ("Membercode"), or where a
// capital follows a small letter there ("CustomerID:", which the dictionary takes for a word):
// read out of their page's context, a field's label beside its frame and a bold label's narrow
// word space read run together in the crop as in our reading, where the recogniser alone reads the
// page's spacing. Else, or where its letters are not known, `w` alone. Where the dictionary bears
// the parting out, a gap twice as wide as the next is enough ("Totaldue:", its bold letters' gaps
// uneven); a capital after a small letter alone tells less (a name: "McKenzie").
std::vector<CAnalysisWord> partedAtInkSpace(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components, const CPageVocabulary& page)
{
    const std::optional<int> space = inkSpaceInside(w, components, 4);
    if (!space)
        return {w};
    size_t at = 0;
    while (at < w.Letters.size() && (w.Letters[at].Box.left + w.Letters[at].Box.right) / 2 < *space)
        at++;
    if (at == 0 || at == w.Letters.size())
        return {w};
    const CAnalysisWord before = WordOfLetters(w, 0, at), after = WordOfLetters(w, at, w.Letters.size());
    const std::u16string_view a = before.Text.Str(), b = after.Text.Str();
    if (before.Text + after.Text != w.Text || a.empty() || b.empty() || !isLetter(a.back()) || !isLetter(b.front()))
        return {w};
    const bool capitalAfterSmall = isLower(a.back()) && isUpper(b.front()) && wordSpaceInside(w, components);
    const bool wordsApart = page.InDictionary(w.Text) < 0 && (page.InDictionary(before.Text) > 0 || page.InDictionary(after.Text) > 0);
    return capitalAfterSmall || wordsApart ? std::vector<CAnalysisWord>{before, after} : std::vector<CAnalysisWord>{w};
}

// Whether `w`, a number of three digits or more without a mark, or with a colon before its last
// two digits, stands in a column of amounts of two decimals: the nearest figure above it and the
// nearest below, within a few of its heights and across it, are such amounts where there is one,
// and one at least is. A price or an amount whose point was lost ("215" for 2.15 among 89.50 and
// 34.75), or read as a colon beside a speck ("2:15", a time to the eye of any test of its own),
// reads so, sure and plain; a quantity or a reference stands in no such column. The column's
// heading is no figure.
bool digitsAmongAmounts(const CAnalysisWord& w, const std::vector<CAnalysisWord>& words)
{
    std::u16string s = w.Text.Str();
    if (const size_t colon = s.find(u':'); colon != std::u16string::npos && colon > 0 && colon + 3 == s.size())
        s.erase(colon, 1);
    if (s.size() < 3 || !std::all_of(s.begin(), s.end(), isDigit))
        return false;
    const auto [above, below] = figuresAboveAndBelow(w, words);
    auto amount = [](const CAnalysisWord* o) { return o == nullptr || decimalMark(o->Text) != 0; };
    if ((above == nullptr && below == nullptr) || !amount(above) || !amount(below))
        return false;
    // An amount whose point was lost holds about as many digits as the column's others; a code
    // of many digits beside a receipt's column of prices ("100100000008") is no amount.
    size_t most = 0;
    for (const CAnalysisWord* o : {above, below})
        if (o != nullptr)
            most = std::max(most, static_cast<size_t>(std::count_if(o->Text.Str().begin(), o->Text.Str().end(), isDigit)));
    return s.size() <= most + 1;
}

// The mark the ink of `w`, an amount read with a mark between its whole and its two decimals or
// as digits alone ("215", "11,20"), prints before its last two digits: a point, a small shape
// sitting on the digits' baseline (within an eighth of their height), or a comma, taller than
// wide and reaching below it by more; 0 where the ink holds no such shape there alone, or its
// digits are not one shape each. A crop of the row drops a point between digits, or reads it as a
// comma, as often as the analysis did, though its shape on the page is plain.
char16_t decimalMarkInk(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components)
{
    const std::u16string_view s = w.Text.Str();
    const size_t digits = static_cast<size_t>(std::count_if(s.begin(), s.end(), isDigit));
    if (digits < 3 || (digits != s.size() && (digits + 1 != s.size() || decimalMark(w.Text) == 0)))
        return 0;
    std::vector<const CAnalysisComponent*> shapes, marks;
    for (const CAnalysisComponent* c : inkOf(w, components))
        (c->Class == IOC_Text ? shapes : marks).push_back(c);
    if (shapes.size() != digits)
        return 0;
    std::sort(shapes.begin(), shapes.end(), [](const CAnalysisComponent* a, const CAnalysisComponent* b) { return a->Box.left < b->Box.left; });
    std::vector<int> heights;
    for (const CAnalysisComponent* c : shapes)
        heights.push_back(c->Box.Height());
    const int height = MedianOf(std::move(heights), 0), baseline = baselineOf(shapes);
    const int from = shapes[digits - 3]->Box.right, to = shapes[digits - 2]->Box.left;
    // Shapes of the word between any other two digits are specks a mark reads off as well.
    const auto between = [&](const CAnalysisComponent* c) { return c->Box.left >= from && c->Box.right <= to; };
    if (height <= 0 || from >= to || marks.size() != 1 || !between(marks.front()))
        return 0;
    const TObj::CRect& m = marks.front()->Box;
    if (3 * m.Height() > height || 3 * m.Width() > height)
        return 0;
    const int below = m.bottom - baseline;
    if (2 * m.Height() <= 3 * m.Width() && 8 * std::abs(below) <= height)
        return u'.';
    if (m.Height() > m.Width() && m.top < baseline && 8 * below > height)
        return u',';
    return 0;
}

// Whether the comma ending the word `w` of letters was read off a speck: the one small shape
// after its letters lies wholly under their baseline, apart from it, where print's comma starts
// above it. A shape that starts right at the baseline is a comma's tail whose head a coarse scan
// lost into the line ("Envelopes,").
bool commaOffASpeck(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components)
{
    const std::u16string_view s = w.Text.Str();
    if (s.size() < 3 || s.back() != u',' || !isLetter(s[s.size() - 2]))
        return false;
    const std::vector<const CAnalysisComponent*> ink = inkOf(w, components);
    int lettersEnd = INT_MIN;
    for (const CAnalysisComponent* c : ink)
        if (c->Class == IOC_Text)
            lettersEnd = std::max(lettersEnd, c->Box.right);
    std::vector<const CAnalysisComponent*> after;
    std::copy_if(ink.begin(), ink.end(), std::back_inserter(after), [&](const CAnalysisComponent* c) { return c->Box.left >= lettersEnd; });
    return lettersEnd != INT_MIN && after.size() == 1 && after.front()->Class != IOC_Text && after.front()->Box.top > baselineOf(ink);
}

// Whether a comma's shape stands right after the word `w` of letters, in the blank before the
// word after it, and no word of `line` reaches it: the word's comma, left out of its reading
// ("paper" where the ink holds "paper,"). A comma is taller than wide and reaches from above its
// letters' baseline to below it; a point or a speck sits on it or lies wholly above or below it,
// and is as often a speck the page took in.
bool commaLeftOut(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line, const std::vector<CAnalysisComponent>& components)
{
    const std::u16string_view s = w.Text.Str();
    if (s.size() < 2 || !isLetter(s.back()))
        return false;
    const CAnalysisWord* next = wordAfter(w, line);
    const int reach = w.Box.Height() / 3;
    int baseline = INT_MIN;
    TObj::CRect overlap;
    return std::any_of(components.begin(), components.end(), [&](const CAnalysisComponent& c) {
        if (c.Class != IOC_Punctuation || c.Box.left < w.Box.right || c.Box.left - w.Box.right > reach || c.Box.Height() <= c.Box.Width()
            || (next != nullptr && c.Box.right > next->Box.left)
            || std::any_of(line.begin(), line.end(), [&](const CAnalysisWord& o) { return overlap.IntersectRect(o.Box, c.Box); }))
            return false;
        if (baseline == INT_MIN)
            baseline = baselineOf(inkOf(w, components));
        return c.Box.top < baseline && c.Box.bottom - 1 > baseline;
    });
}

// Whether the point the word `w` ends with, after a letter or a digit, stands where the ink holds
// no point: past the middle of its last letter shape the ink holds only specks clear of its
// letters' baseline, where a printed point sits ("CS484237." over a speck beside the 7's stem), or
// nothing where the word's box reaches a mark's width beyond that shape ("MEMBERSHIP." over the
// blank after a heading). A point touching the letter before it is one shape with the letter, and
// tells nothing.
bool pointWithoutInk(const CAnalysisWord& w, const std::vector<CAnalysisComponent>& components)
{
    const std::u16string_view s = w.Text.Str();
    if (s.size() < 2 || s.back() != u'.' || !(isLetter(s[s.size() - 2]) || isDigit(s[s.size() - 2])))
        return false;
    const std::vector<const CAnalysisComponent*> ink = inkOf(w, components);
    int tallest = 0;
    for (const CAnalysisComponent* c : ink)
        tallest = std::max(tallest, c->Box.Height());
    const CAnalysisComponent* last = nullptr;
    for (const CAnalysisComponent* c : ink)
        if (c->Class == IOC_Text && c->Box.Height() * 2 > tallest && (last == nullptr || c->Box.right > last->Box.right))
            last = c;
    const int baseline = baselineOf(ink);
    if (last == nullptr || baseline == INT_MAX)
        return false;
    bool beyond = false;
    for (const CAnalysisComponent* c : ink) {
        if (c == last || c->Box.right <= last->Box.right || c->Box.left <= last->Box.CenterPoint().x)
            continue;
        if (c->Box.bottom >= baseline - std::max(1, tallest / 8))
            return false;
        beyond = true;
    }
    return beyond || w.Box.right - last->Box.right >= std::max(2, tallest / 4);
}

// Whether the ink over the words `bare` and `marked`, the one read with marks after it, holds no
// shape past the last of the word's letters where each of them is one shape: the marks stand on
// no ink of ours. A letter touching a mark after it is one shape with it, and tells nothing.
bool marksOffNoInk(const CAnalysisWord& bare, const CAnalysisWord& marked, const std::vector<CAnalysisComponent>& components)
{
    CAnalysisWord both = bare;
    both.Box = bare.Box | marked.Box;
    const std::vector<const CAnalysisComponent*> ink = inkOf(both, components);
    int tallest = 0;
    for (const CAnalysisComponent* c : ink)
        tallest = std::max(tallest, c->Box.Height());
    std::vector<const CAnalysisComponent*> letters;
    std::copy_if(ink.begin(), ink.end(), std::back_inserter(letters),
        [&](const CAnalysisComponent* c) { return c->Class == IOC_Text && c->Box.Height() * 2 > tallest; });
    if (letters.empty() || static_cast<int>(letters.size()) != LetterCount(bare.Text))
        return false;
    const CAnalysisComponent* last = *std::max_element(
        letters.begin(), letters.end(), [](const CAnalysisComponent* a, const CAnalysisComponent* b) { return a->Box.right < b->Box.right; });
    return std::none_of(ink.begin(), ink.end(), [&](const CAnalysisComponent* c) {
        return c != last && c->Box.right > last->Box.right && c->Box.left > last->Box.CenterPoint().x;
    });
}

// Whether `w`, a lone letter (marks beside it aside), stands in a column of counts: the nearest
// figure above it and the nearest below are whole numbers of one to three digits where there is
// one, and one at least is. An item's quantity read as the letter its shape is like ("q." for 1),
// however unsure, is a single letter, which a tick box's mark is too; a tick box stands in no
// column of figures. A receipt's times sign ("2 x 2.20") is printed among its counts.
bool letterAmongCounts(const CAnalysisWord& w, const std::vector<CAnalysisWord>& words)
{
    const std::u16string_view s = w.Text.Str();
    if (std::count_if(s.begin(), s.end(), isLetter) != 1 || std::any_of(s.begin(), s.end(), isDigit)
        || std::any_of(s.begin(), s.end(), [](char16_t c) { return c == u'x' || c == u'X'; }))
        return false;
    const auto [above, below] = figuresAboveAndBelow(w, words);
    auto count = [](const CAnalysisWord* o) {
        const std::u16string_view t = o == nullptr ? u"0" : o->Text.Str();
        return t.size() <= 3 && std::all_of(t.begin(), t.end(), isDigit);
    };
    return (above != nullptr || below != nullptr) && count(above) && count(below);
}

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
        const int space = usualSpace(lineWords);
        const bool unpaired = unpairedBrackets(lineWords) > 0;
        for (const CAnalysisWord* first : smallLettersOpeningLabels(lineWords))
            take(first->Box);
        for (int i = line.FirstWord; i < line.FirstWord + line.WordCount && i < static_cast<int>(words.size()); i++) {
            const CAnalysisWord& w = words[static_cast<size_t>(i)];
            const TTokenShape shape = ShapeOfToken(w.Text);
            // Marks alone and single letters (a tick box read "V") are left to the rules above: a
            // line is read again for words.
            const bool doubt = shape == TTokenShape::Doubtful || (w.Confidence < DoubtfulConfidence && LetterCount(w.Text) >= 2)
                // An amount cut short: one decimal where amounts print two.
                || (shape == TTokenShape::Structured && oneDecimal(w.Text)) || page.OtherDecimalMark(w.Text)
                || (page.InDictionary(w.Text) < 0
                    && ((page.Count(w.Text) <= 1
                            && (w.Confidence < NameConfidence || isLower(lettersOf(w.Text).front()) || capitalAmidSmallLetters(w, lineWords)))
                        || lookAlikeOfAWord(w.Text, page)))
                || markInsideWord(w.Text) || markAfterMark(w.Text) || markAgainstNextWord(w, lineWords) || wordSpaceInside(w, ink)
                || commaLeftOut(w, lineWords, ink)
                // A semicolon among an item's words, where print parts them by commas.
                || (w.Text.Str().size() >= 2 && w.Text.Str().back() == u';' && isLetter(w.Text.Str()[w.Text.Str().size() - 2]) && anyStructured(lineWords))
                // Capitals beside a half of a code: a digit read as the capital it looks like.
                || (capitalsLikeACode(w.Text) && besideACode(w, lineWords)) || signForALetter(w.Text.Str(), besideACode(w, lineWords))
                || (w.Text.Str().back() == u'.' && mixedCode(w.Text) && codeCore(w.Text).size() <= 4 && besideACode(w, lineWords))
                // A letter read as a bracket leaves it without its pair on the line ("(hem." for them.).
                || (unpaired && std::count_if(w.Text.Str().begin(), w.Text.Str().end(), isLetter) >= 2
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
                if (!w.Text.IsEmpty() && !after.Text.IsEmpty() && letterOrDigit(w.Text.Str().back())
                    && letterOrDigit(after.Text.Str().front()) && page.Count(w.Text + u'-' + after.Text) > 0) {
                    take(w.Box);
                    take(after.Box);
                }
            }
            // A word of letters and the next, a gap narrower than the line's usual space apart, that
            // joined make a word the dictionary holds: one word read in two ("Break fast").
            if (const int next = i + 1; space > 0 && next < end) {
                const CAnalysisWord& after = words[static_cast<size_t>(next)];
                auto letters = [](const CAnalysisWord& x) {
                    return !x.Text.IsEmpty() && std::all_of(x.Text.Str().begin(), x.Text.Str().end(), isLetter);
                };
                if (letters(w) && letters(after) && !spaceWide(after.Box.left - w.Box.right, space)
                    && page.InDictionary(w.Text + after.Text) > 0) {
                    take(w.Box);
                    take(after.Box);
                }
            }
            // A number of digits right of an amount may have lost its decimal point ("12.37 3711").
            const std::u16string text = w.Text.Str();
            if (amount != nullptr && text.size() >= 3 && std::all_of(text.begin(), text.end(), isDigit)) {
                take(amount->Box);
                take(w.Box);
            }
            if (amount == nullptr && shape == TTokenShape::Structured)
                amount = &w;
            if (digitsAmongAmounts(w, words) || letterAmongCounts(w, words))
                take(w.Box);
        }
        // An item line whose amount is not its quantity times its price misread one of the three.
        // Where the quantity read as letters, or not at all, the row is read again whole: a lone
        // figure read in a short stretch of its row, beside a word of small letters, reads as the
        // letter its shape is like ("a" for 4) again, and among all its row's words as a figure.
        if (const CItemRow row = itemRow(lineWords); row.CountUnread)
            for (const CAnalysisWord& w : lineWords)
                take(w.Box);
        else if (row.Sum == TItemSum::Fails)
            for (size_t i : row.Words)
                take(lineWords[i].Box);
        // An amount of an item row or of a line of figures with a mark beside it where print puts
        // none ("219.00."): read again, the line's amounts lose such marks.
        std::vector<CAnalysisWord> trimmed = lineWords, none;
        trimItemAmountMarks(trimmed, none, &words);
        for (size_t i = 0; i < lineWords.size(); i++)
            if (trimmed[i].Text != lineWords[i].Text)
                take(lineWords[i].Box);
        if (const CAnalysisWord* comma = sentenceEndingOnComma(lineWords); comma != nullptr && lastOfBlock(lines, l))
            take(comma->Box);
        if (const CAnalysisWord* point = headingEndingOnPoint(lineWords))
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
                && std::none_of(theirs.begin(), theirs.end(), [&](const CAnalysisWord& t) { return HasLetterOrDigit(t.Text) && sameWord(w, t); }))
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
                std::erase_if(first, [&](const CAnalysisWord& t) { return sameWord(w, t); });
                std::copy_if(asBlocks[a].begin(), asBlocks[a].end(), std::back_inserter(first), [&](const CAnalysisWord& t) {
                    return HasLetterOrDigit(t.Text) && sameWord(w, t)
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
        const TObj::CUnicodeString lineRead = trace != nullptr ? joined(lineWords[l]) : TObj::CUnicodeString();
        // The line's words outside the stretch read again stay as they are.
        std::vector<CAnalysisWord> ours, outside;
        for (CAnalysisWord& w : lineWords[l]) {
            const int centre = (w.Box.left + w.Box.right) / 2;
            (centre >= crop.left && centre < crop.right ? ours : outside).push_back(std::move(w));
        }
        partAtSpeckHyphens(ours, theirs, components, vocabulary);
        partAtSpeckHyphens(theirs, ours, components, vocabulary);
        dropPointsOpeningWords(ours);
        dropPointsOpeningWords(theirs);
        // The line's amounts are judged on its whole row, ours first in it.
        std::vector<CAnalysisWord> row = ours;
        row.insert(row.end(), outside.begin(), outside.end());
        trimItemAmountMarks(row, theirs, &words);
        std::copy_n(row.begin(), ours.size(), ours.begin());
        readingsOf[l].push_back(theirs);
        const size_t n = ours.size();
        CSets sets(n + theirs.size());
        for (size_t i = 0; i < n; i++)
            for (size_t j = 0; j < theirs.size(); j++)
                if (sameWord(ours[i], theirs[j]))
                    sets.Join(i, n + j);
        // The line as the analysis read it, or with `a` of its words read `b` instead.
        auto lineOf = [&](const std::vector<CAnalysisWord>& a, const std::vector<CAnalysisWord>& b) {
            std::vector<CAnalysisWord> line = b;
            for (const std::vector<CAnalysisWord>* part : {&ours, &outside})
                std::copy_if(part->begin(), part->end(), std::back_inserter(line), [&](const CAnalysisWord& w) {
                    return b.empty() || std::none_of(a.begin(), a.end(), [&](const CAnalysisWord& o) { return o.Box == w.Box && o.Text == w.Text; });
                });
            sortLeftToRight(line);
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
        sortLeftToRight(second);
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
            const int halves = partOnlyInSpaces(a, b) ? 4 : readsAWordMore(a.size() < b.size() ? b : a, runTogether) ? 5 : 0;
            context.WordSpaceInside = halves > 0
                && std::any_of(runTogether.begin(), runTogether.end(), [&](const CAnalysisWord& w) { return wordSpaceInside(w, components, halves); });
            context.CommaLeftOut = markAfterWordRead(b, a)
                && std::any_of(a.begin(), a.end(), [&](const CAnalysisWord& w) { return commaLeftOut(w, context.OursLine, components); });
            context.PointWithoutInk = markAfterWordRead(a, b, u'.')
                && std::any_of(a.begin(), a.end(), [&](const CAnalysisWord& w) { return pointWithoutInk(w, components); });
            for (const auto& [marked, bare] : {std::pair(&a, &b), std::pair(&b, &a)})
                if (const int m = markedWord(*marked, *bare); m >= 0 && resolution >= MarkInkResolution) {
                    context.MarksWithoutInk = marksOffNoInk((*bare)[static_cast<size_t>(m)], (*marked)[static_cast<size_t>(m)], components);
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
                && ((!partBeyondACoinFlip(a, b) && !blurredReading(votedForm(a), votedForm(b))) || dayThatCannotBe(a, b))) {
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
        sortLeftToRight(kept);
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
        sortLeftToRight(there);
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
            const bool outweighed = weighingWhole && tie.TheirsTaken && lettersRead(tie.Ours) == lettersRead(tie.Theirs)
                && 2 * mean(tie.Theirs) >= mean(tie.Ours) + mean(there) + 2 * SurerBy;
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
            sortLeftToRight(line);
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
        auto inDoubt = [&](const CAnalysisWord& w) { return vocabulary.OtherDecimalMark(w.Text) || digitsAmongAmounts(w, now); };
        // Where the ink plainly shows the mark, it is written as shown: the readings so far read
        // the digits and lost only the mark between them. An amount then printing the page's mark
        // is in no doubt and asks no third reading.
        for (size_t l = 0; l < lineWords.size(); l++)
            for (CAnalysisWord& w : lineWords[l]) {
                const char16_t mark = inDoubt(w) ? decimalMarkInk(w, components) : 0;
                if (mark == 0)
                    continue;
                const CAnalysisWord was = w;
                std::u16string text = w.Text.Str();
                const bool apart = std::all_of(text.begin(), text.end(), isDigit);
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
                    CFloorWeighing weighing{weighingWhole, lines[l].Box, w.Box, joined(lineWords[l]), {was}, {w}, TWeighed::Theirs, "ink"};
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
            const CItemRow row = itemRow(line);
            const long long price = row.Words.empty() ? -1 : cents(line[row.Words[1]].Text),
                            amount = row.Words.empty() ? -1 : cents(line[row.Words[2]].Text);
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
                std::copy_if(w.Text.Str().begin(), w.Text.Str().end(), std::back_inserter(all), isDigit);
            return all;
        };
        // The third reading `there` of line `l`'s words `was` taken or not, `candidate` the line with it.
        auto decide = [&](size_t l, const std::vector<CAnalysisWord>& was, const std::vector<CAnalysisWord>& there,
                          std::vector<CAnalysisWord>& candidate, bool taken) {
            std::vector<CAnalysisWord>& line = lineWords[l];
            if (trace != nullptr) {
                CFloorWeighing weighing{weighingWhole, lines[l].Box, {}, joined(line), was, there, TWeighed::Ours, "amounts"};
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
            sortLeftToRight(candidate);
            trimItemAmountMarks(candidate, there);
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
                        && amountValue(s.There[0].Text) == misfit.Wanted && decimalMark(s.There[0].Text) == decimalMark(s.Was[0].Text)) {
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
            wordsOverLines(readWhole(), lineCrops, lines, lineWords);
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
            if (commaOffASpeck(w, components)) {
                parted.push_back(w);
                keepLetters(parted.back(), 0, w.Text.Str().size() - 1);
                continue;
            }
            const std::vector<CAnalysisWord> parts = partedAtInkSpace(w, components, vocabulary);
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
        sortLeftToRight(found);
        lines.emplace_back();
        lineWords.push_back(std::move(found));
    }

    words.clear();
    for (size_t l = 0; l < lines.size(); l++) {
        CAnalysisLine& line = lines[l];
        line.FirstWord = static_cast<int>(words.size());
        line.WordCount = static_cast<int>(lineWords[l].size());
        line.Text = joined(lineWords[l]);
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
