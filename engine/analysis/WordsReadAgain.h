#pragma once
// Words read again, each in a crop of its own, all crops on one small sheet in one recogniser
// call. Reading the page as a whole, the recogniser at times garbles words where its lines go
// wrong; read apart from the rest, they read as printed.
//
// Swallowed letters: a line that runs across columns is read as one, over the wide blank between
// them, and the first letters after the blank come out garbled: a round capital and the digit
// after it read as one "1" ("C14912" read "14912"), with little confidence, and the word covers
// more letter shapes than it reads letters. Such a word is read again with its own phrase of the
// line (the words up to the next wide blank either side), and so is a word of such a line that
// the recogniser is far from sure of ("13" read "ws").
//
// A sure read can swallow a letter too: the first letter after a wide blank whose box holds two
// letter shapes ("C1" read as one wide "1" with a confidence of 62). A doubtful word can read
// one shape as two letters ("1" read "14"), and a letter can be put on a speck beside its word
// while its ink went to the neighbour word ("6" on a speck, "March" over "6 March").
//
// Unread rows: on a skewed page the recogniser at times leaves a whole light line unread, as if
// it were noise; a row of letter shapes that no word reaches is read alone. Not on a page the
// recogniser read in grey: the floor (ReadingFloor.h) reads its rows off that grey with the
// line's paper around them, where read here as crops of the shapes alone a receipt's column of
// amounts whose decimals were read apart came out as wholes cut at the point ("123.") on lines of
// their own, which the floor then no longer read.
//
// Tangled lines: where a line of one column lies half a line lower than a line of the next, the
// recogniser may make one line of the tops of the one and the other: the ink of a word is read
// twice, on two lines ("Date:" and "ate"), or a word is split between them ("10.02.202" and "6").
// Words of two lines that overlap or touch are read again together.
#include <vector>

#include "CTextRecognizer.h"
#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// The words read in each of `crops` (pixels of `text`, black and white or grey), in the page's frame: the crops are set
// one under another on one sheet, with a blank around each as tall as the crop, and read in one
// call, `enlarge` times larger and with the sheet's lines found as `layout` says (see
// RecognizeText).
std::vector<std::vector<CAnalysisWord>> ReadCrops(PIX* text, const std::vector<TObj::CRect>& crops, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress, double enlarge = 1.0,
    TLineLayout layout = TLineLayout::Columns);

// Whether `word` covers more letter shapes of `components` (text shapes at least two fifths of
// its height tall) than it reads letters, and either was read with little confidence or, when it
// follows a wide blank (`afterBlank`), its first letter's box holds two such shapes side by side.
bool HasSwallowedLetter(const CAnalysisWord& word, const std::vector<CAnalysisComponent>& components, bool afterBlank);

// Whether `word` reads letters or digits where `components` hold no letter shape: the
// recogniser put a letter on a speck beside it, and its ink went to the neighbour word.
bool ReadOffSpeck(const CAnalysisWord& word, const std::vector<CAnalysisComponent>& components);

// Whether `word`, read with little confidence, reads more letters than it covers letter shapes
// of `components`: a shape read as two letters ("1" read "14" at a word's end).
bool HasLetterReadTwice(const CAnalysisWord& word, const std::vector<CAnalysisComponent>& components);

// Groups of words (indexes into `words`) of different lines whose boxes overlap or touch, side
// by side at one height: the ink of one word read twice, or one word split over two lines.
std::vector<std::vector<size_t>> TangledWords(const std::vector<CAnalysisWord>& words);

// Rows of letter shapes of `components` inside `area` (three or more side by side, a small mark
// between two of them counting for no gap) that no word of `words` reaches into: text the
// recogniser left unread.
std::vector<TObj::CRect> UnreadRows(
    const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisComponent>& components, const TObj::CRect& area);

// Which of `words` read ink that a word read again (`readAgain`) of their line has read too: a
// word read again can take in a neighbour read apart the first time ("2,118," and "373.86" read
// again as "2,118,373.86"), and two words read again can be the same.
std::vector<char> InkReadTwice(const std::vector<CAnalysisWord>& words, const std::vector<char>& readAgain);


// Reads again, off `text` (the page as the recogniser read it), the words of `page` with a
// swallowed letter or a letter read twice and the doubtful words of lines across columns, each in
// its own phrase; the groups of tangled words, and a letter read off a speck with the neighbour
// word that took its ink; and the rows of letters inside `area` (none when it is empty) that no
// word reaches. A word with a swallowed letter, or a doubtful one on a line across columns, takes
// the second read when that is surer (or gives the swallowed letter), not doubtful, and reads as
// many letters as it covers; a word with a letter read twice takes a read of fewer letters. A group gives way to
// what the second read finds in it, and an unread row's words make a line of their own. Ink read
// again is read once. Costs no call when no word is garbled so.
void ReadGarbledWordsAgain(PIX* text, const std::vector<CAnalysisComponent>& components, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page,
    const TObj::CRect& area);

// Whether `again`, the word the page's reading gave as `first` read again apart from its line,
// mends nothing of it: a digit read as another with less than all but certain confidence, or the
// same letters and digits with more marks.
bool ReadAgainMendsNothing(const CAnalysisWord& first, const CAnalysisWord& again);

// The phrases of `words` that a vertical rule of `rules` parts from the rest of their line (a
// frame's side between a label and its value, taken out before the recogniser read the page):
// each as the range [first, end) of words, in the order of `words`. A frame's side parts the
// words whose middles stand either side of it; a wall between a comb's boxes (one with another
// as tall a box's width beside it) only across a blank at least one and a half times the words'
// height.
// A comb's first wall (`combs`: the combs' boxes) parts the phrase before it whatever the blank:
// beside the comb's widely set characters the recogniser takes a label's own word space for
// none ("Accountnumber"). So does an underline of `underlines` (horizontal rules taken out) on
// which one word stands and its neighbour does not (see StandsOnRule; `underlineSlack` pixels):
// a value written on its line beside its label.
std::vector<std::pair<size_t, size_t>> PhrasesParted(const std::vector<CAnalysisWord>& words, const std::vector<TObj::CRect>& rules,
    const std::vector<TObj::CRect>& combs = {}, const std::vector<TObj::CRect>& underlines = {}, int underlineSlack = 0);

// Lines the recogniser made across a vertical rule taken out before it read the page: with the
// rule there it reads each side as a line of its own, and joined over the blank its reading of
// one side can take on the other's letter shapes ("02.12.2023" in a frame read "Q2.12.2023"
// after the label "Date of birth"). Each parted phrase is read again on its own, with the
// frames' sides (not the combs' walls) drawn back in, all in one call, none when no line is
// parted; where the page has a `grey`, all are read off that too in a second call (where our
// black and white has ink or a side stands), for their word spaces only. Its words of letters or digits take the
// second reading's when that gives as many and is no less sure in all, word for word where it
// mends the word (see ReadAgainMendsNothing), or the same letters parted into more words, no less sure, the
// grey's where it parts them into more still; its marks stay as they were. Where a second
// reading parts the same letters into more words but far less sure, the joined words are left no
// surer than that reading, for the floor to weigh. A phrase that only an
// underline of `underlines` parts takes the same letters parted into more words, nothing else.
void ReadPhrasesPartedAgain(PIX* text, const std::vector<TObj::CRect>& rules, int resolution, const std::vector<std::string>& languages,
    int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page, const std::vector<TObj::CRect>& combs = {},
    PIX* grey = nullptr, const std::vector<TObj::CRect>& underlines = {});

} // namespace FormLayout
