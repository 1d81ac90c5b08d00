#pragma once
// What the shape of a word tells without knowing what was printed: its letters and digits, the
// marks and brackets in and around it, the look-alikes of digits and letters, and what the page's
// own reading and its dictionary hold. The reading floor asks it, and so may any rule.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// How plausible a word's text is as printed, knowing no dictionary.
enum class TTokenShape {
    Garbage,      // no letter or digit: marks alone
    Doubtful,     // letters and digits jumbled ("2ut8", "o2", "Q2.12.2023", "souP")
    Plain,        // a word of letters, a number of digits, a code of capitals and digits
    Structured,   // digits parted by separators: an amount, a date, a time, a telephone number
};

// The shape of `text`, quotes and brackets around it, a currency or sign before it and
// punctuation after it aside.
TTokenShape ShapeOfToken(const TObj::CUnicodeString& text);

class CRecognizerDictionary;

// What a page's own reading tells of a word: how often each word of three letters or more is read
// on it, case and marks around it aside; whether the dictionary of the page's languages holds a
// word of letters; and the mark its amounts print between whole and decimals.
class CPageVocabulary {
public:
    explicit CPageVocabulary(const std::vector<CAnalysisWord>& words, const CRecognizerDictionary* dictionary = nullptr);
    int Count(const TObj::CUnicodeString& text) const;
    // For a word of three letters or more (marks around it aside), +1 where the dictionary holds
    // it and -1 where it does not; 0 for anything else, or without a dictionary.
    int InDictionary(const TObj::CUnicodeString& text) const;
    // Whether `text` is an amount printed with the other mark than the one most of the page's
    // amounts print ("219,00" among amounts with points).
    bool OtherDecimalMark(const TObj::CUnicodeString& text) const;

private:
    std::map<std::u16string, int> m_count;
    const CRecognizerDictionary* m_dictionary = nullptr;
    char16_t m_mark = 0;
};


// A line of so many words or more is a sentence's; fewer are a label's, a greeting's or a close's.
constexpr size_t SentenceWords = 5;
// Words parted by a blank this many times as wide as they are high stand in columns apart: the
// columns a line runs across.
constexpr int ColumnGapInHeights = 6;

inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
inline bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
inline bool IsLower(char16_t c) { return c >= u'a' && c <= u'z'; }
// Letters beyond ASCII (accented Latin, Greek, Cyrillic) count as letters of no known case.
inline bool IsOtherLetter(char16_t c) { return c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7; }
inline bool IsLetter(char16_t c) { return IsUpper(c) || IsLower(c) || IsOtherLetter(c); }
// The typewriter's apostrophe and the printer's: "don't", "don’t".
inline bool IsApostrophe(char16_t c) { return c == u'\'' || c == u'\u2019'; }
inline bool IsSeparator(char16_t c) { return c == u'.' || c == u',' || c == u':' || c == u'/' || c == u'-'; }

// Words of a line in reading order, left to right.
inline bool LeftOf(const CAnalysisWord& x, const CAnalysisWord& y) { return x.Box.left < y.Box.left; }
inline void SortLeftToRight(std::vector<CAnalysisWord>& words) { std::sort(words.begin(), words.end(), LeftOf); }

// The letters and digits of `words`, marks aside.
int LettersRead(const std::vector<CAnalysisWord>& words);

// A word as the page's vocabulary holds it: lower case, marks around it aside; empty for words of
// fewer than three letters, which repeat by chance.
std::u16string VocabularyForm(const TObj::CUnicodeString& text);

// The letters of a word of letters, marks around it aside ("Bristo]" holds "Bristo"); empty where
// a digit or another mark lies among them, for fewer than three letters (short words and
// abbreviations are as often right as not), and for words in capitals: headings, names, codes and
// abbreviations ("JLN", "KANDAR") more often than words a dictionary holds.
std::u16string LettersOf(const TObj::CUnicodeString& text);

// A word ending in a comma, colon or semicolon and another such mark or a point after it ("to:.",
// "October,."): print ends a word in one such mark, and a speck beside it read as the other. A
// point then a mark ends an abbreviation ("etc.,", "No.:").
bool MarkAfterMark(const TObj::CUnicodeString& text);

// A point, comma, colon or apostrophe between letters inside a word: a speck in a word space or
// on a letter read as a mark ("price.per", "for'your"). An apostrophe before the ending of a
// contraction or a possessive ("they're", "Finch's") or after a lone letter ("O'Brien"), and a
// point beside a lone letter ("e.g", "Ph.D", "J.Smith"), are printed. A point or comma between a
// word of capitals and a figure is a speck in the space between a currency's or a tax's name and
// its figure too ("VAT.20%", "USD.2,965.00"): an abbreviation before a figure is written in small
// letters ("No.5", "Rs.500"), and short: after a word of four letters or more, a point is a speck
// in the space before the figure ("Road.17"). A comma there is printed at times, the space after
// it left out (a receipt's address, "Tampoi,81200").
bool MarkInsideWord(const TObj::CUnicodeString& text);

// The brackets beside letters of a line left without their pair: a closing one no opening one
// comes before, an opening one no closing one follows. A letter read as a bracket ("genera)")
// leaves one so. Brackets beside no word of letters (a tick box read "(1", a number) are left to
// the rules of forms and numbers.
int UnpairedBrackets(const std::vector<CAnalysisWord>& line);

// The quotation marks opening a word of a line that no closing one after them pairs, and the
// double ones closing a word that no opening one before pairs: a speck before or after a word
// reads as one ("‘from", "duty”"). A single closing one is an apostrophe as often ("suppliers’").
int UnpairedQuotes(const std::vector<CAnalysisWord>& line);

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
bool MarkAgainstNextWord(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line, bool wholeLine = true);

// Whether `lines[l]` is the last line of its block of text: no line below it, across it, within
// a line's height.
bool LastOfBlock(const std::vector<CAnalysisLine>& lines, size_t l);

// The last word of `line` where it ends on a comma after a letter and the line is a sentence's
// (five words or more). Print almost never ends a paragraph on a comma: there it is a sentence's
// point read as one, sure enough that no other doubt falls on it ("boxes," for boxes.). A line of
// a few words ending on a comma before a blank is a letter's greeting or its close ("Yours
// sincerely,"), and keeps it.
const CAnalysisWord* SentenceEndingOnComma(const std::vector<CAnalysisWord>& line);

// The last word of `line` where it ends on a point and the line is a heading: two words or more,
// all in capitals. A heading ends on no mark; a speck after it reads as a point.
const CAnalysisWord* HeadingEndingOnPoint(const std::vector<CAnalysisWord>& line);

// How many marks of `words` stand where print holds none, `line` being the line they are read in
// (the words alone where not known: their end is then no line's end).
int MarksOutOfPlace(const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisWord>& line);

// Keeps of `w` its letters from `first` up to `last`, its box about them where its letters are known.
void KeepLetters(CAnalysisWord& w, size_t first, size_t last);

// The numbers of `core` parted by one date mark ('/', '-' or '.') throughout, each of one to
// `longest` digits; none where it reads otherwise.
std::vector<int> DateParts(std::u16string_view core, size_t longest);

bool DayAndMonth(int day, int month);

// Signs as wide and tall as a letter, which a letter's ink reads as: a currency's, the copyright's.
bool LetterSizedSign(char16_t c);

// A sign as wide and tall as a letter before a long figure with no decimals: the letter of a
// reference read as the sign ("€102577" for C102577). An amount after a currency's sign prints
// its decimals, or is short; beside the other half of a code in two, a sign before a figure of
// one to three digits is that half's capital ("$1 2GH" for S1 2GH).
bool SignForALetter(std::u16string_view text, bool besideCode = false);

// Whether a word the dictionary does not hold is one letter read as its look-alike away from a
// word it holds ("kecp", "Piease"; a t that lost its bar, "Sireet"; an o read open, "Manday"): a
// misreading, however sure, and though the page reads it so elsewhere, as the same letters are
// misread alike wherever the word repeats.
bool LookAlikeOfAWord(const TObj::CUnicodeString& text, const CPageVocabulary& page);

// The nearest word of `line` wholly left of `w`, and the nearest wholly right of it (a pixel of
// overlap aside); null where there is none.
const CAnalysisWord* WordBefore(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line);

const CAnalysisWord* WordAfter(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line);

// Whether `w`, a word of a capital and small letters, stands between words of small letters on
// its line ("Desk Jamp with"): inside a sentence, a word the dictionary does not hold that opens
// with a capital is as often a small letter read as the capital it looks like as a name.
bool CapitalAmidSmallLetters(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line);

// The first word of a short line when it is a word of small letters and the line no sentence's
// end: a label or a name of an address opens with a capital ("city Sheffield", "leeds LS2 7EW"
// for City and Leeds), a capital read as the small letter it looks like. A line going on with a
// sentence that began above is long or ends on the sentence's mark. Words parted by a blank of
// several of their heights stand in columns of their own, each part a line of its own: the
// analysis reads a row of two columns as one line ("Bill to: invoice No: INV-3642782").
std::vector<const CAnalysisWord*> SmallLettersOpeningLabels(const std::vector<CAnalysisWord>& line);

inline bool IsCapitalOrDigit(char16_t c) { return IsUpper(c) || IsDigit(c); }
inline bool IsLetterOrDigit(char16_t c) { return IsLetter(c) || IsDigit(c); }

// A code's letters and digits, marks around it aside: "BS1" of "BS1,".
std::u16string_view CodeCore(const TObj::CUnicodeString& text);

// A word's letters and digits, without the marks before and after.
std::u16string_view CoreOf(const TObj::CUnicodeString& text);

// The letters and digits of each word, without the marks before and after.
std::vector<std::u16string_view> CoresOf(const std::vector<CAnalysisWord>& words);

// A code that mixes capitals and digits ("BS1", "WC2B", "4QA").
bool MixedCode(const TObj::CUnicodeString& text);

// The digit whose shape a letter shares: the recogniser reads one for the other. A small i or l
// is a 1 whose flag and foot it took for a dot and a serif.
char16_t DigitLookingLike(char16_t c);

// A word of three or four capitals of which a letter could be a digit read as its look-alike
// ("AQA"): as short as a half of a code, and no word a dictionary weighs, as a word of capitals
// is none, while the recogniser is as sure of it misread. Two capitals are mostly a word or a
// label printed so ("ID", "NO"); but a capital with a small i or l after it among a code's
// capitals and digits ("Mi" for M1) is no word or label: a code holds no small letters.
bool CapitalsLikeACode(const TObj::CUnicodeString& text);

// Whether the word beside `w` on its line, either side, is a short code mixing capitals and
// digits: the other half of a code in two ("BS1", "WC2B"), not a reference ("C101433").
bool BesideACode(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line);

bool AnyStructured(const std::vector<CAnalysisWord>& words);

} // namespace FormLayout
