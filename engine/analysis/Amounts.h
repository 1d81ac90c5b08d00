#pragma once
// Amounts and decimal marks, quantities and the sums of item rows and of columns of amounts, as
// read: what an amount's digits and marks tell, and whether the figures of a row or a column add up.
#include <string>
#include <vector>

#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// Whether a line reads as an item line, a quantity, a times sign, a price and an amount
// ("2 x 37.80 75.60"), or one ending in columns of quantity, price and amount ("12 6.49 77.88"),
// and whether its amount is then the quantity times the price. A row whose price is no amount
// ("215"), or whose quantity is no number while the amount is a whole number of prices, fails.
enum class TItemSum { NoItem, Holds, Fails };
TItemSum ItemSum(const std::vector<CAnalysisWord>& line);

// An amount whose one digit read otherwise makes a sum of a column of amounts hold: the amount
// `Word` of line `Line` (indexes into the lines given) would read `Wanted`, in the amount's
// units of its last digit.
struct CSumMisfit {
    size_t Line = 0;
    size_t Word = 0;
    long long Wanted = 0;
};

// The ways of mending, each by one digit of one amount, the sums of `lines` (the page's words,
// line by line) that fail. Each line's last amount stands in the column, top to bottom; a total
// is the sum of the amounts right above it (a subtotal of its items, a grand total of the
// subtotal and the tax). A sum that fails is weighed only where it shares an amount with a sum
// that holds on the page, and the amounts of sums that hold are not mended: a page whose totals
// all fail is no table of sums, and among small amounts a sum fails by one digit by chance. One
// group for each sum that fails, of the amounts that may be the misread one.
std::vector<std::vector<CSumMisfit>> AmountsBreakingASum(const std::vector<std::vector<CAnalysisWord>>& lines);


// Whether `text` ends in an amount of one decimal ("33.7").
bool OneDecimal(const TObj::CUnicodeString& text);

// The mark between an amount's whole and its two decimals ("219,00", "RM8.40", "1,234.56"); 0 for
// anything else. The whole's groups of thousands are parted by the other mark: "12.03.20" is a date.
char16_t DecimalMark(const TObj::CUnicodeString& text);

// A price or amount of two decimals in cents ("37.13", "RM8.40", "22,95"); -1 for anything else.
long long CentsOf(const TObj::CUnicodeString& text);

// An item line's words that tell its sum (indexes into the line), and whether the sum holds;
// where it fails for a quantity read as no number, or not read, its amount being a whole number
// of prices, the quantity is known though unread (`CountUnread`).
struct CItemRow {
    TItemSum Sum = TItemSum::NoItem;
    std::vector<size_t> Words;
    bool CountUnread = false;
};

CItemRow ItemRow(const std::vector<CAnalysisWord>& line);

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
void TrimItemAmountMarks(std::vector<CAnalysisWord>& line, std::vector<CAnalysisWord>& other, const std::vector<CAnalysisWord>* page = nullptr);

// An amount of two decimals with its groups of thousands ("2,624,405.47", "$127,200.58") in its
// last digit's units; -1 for anything else.
long long AmountValue(const TObj::CUnicodeString& text);

// Whether `w`, a number of three digits or more without a mark, or with a colon before its last
// two digits, stands in a column of amounts of two decimals: the nearest figure above it and the
// nearest below, within a few of its heights and across it, are such amounts where there is one,
// and one at least is. A price or an amount whose point was lost ("215" for 2.15 among 89.50 and
// 34.75), or read as a colon beside a speck ("2:15", a time to the eye of any test of its own),
// reads so, sure and plain; a quantity or a reference stands in no such column. The column's
// heading is no figure.
bool DigitsAmongAmounts(const CAnalysisWord& w, const std::vector<CAnalysisWord>& words);

// Whether `w`, a lone letter (marks beside it aside), stands in a column of counts: the nearest
// figure above it and the nearest below are whole numbers of one to three digits where there is
// one, and one at least is. An item's quantity read as the letter its shape is like ("q." for 1),
// however unsure, is a single letter, which a tick box's mark is too; a tick box stands in no
// column of figures. A receipt's times sign ("2 x 2.20") is printed among its counts.
bool LetterAmongCounts(const CAnalysisWord& w, const std::vector<CAnalysisWord>& words);

} // namespace FormLayout
