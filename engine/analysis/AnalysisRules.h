#pragma once
// The rules of the analysis that change what the recogniser read, by name, each of which can be
// turned off for the whole process: a rule earns its place only where the pages read better with
// it than without it, and the evaluation tools (bench/ReadingComparison.cpp) measure that by
// reading the same pages both ways. Every rule is on unless turned off; nothing but those tools
// turns one off.
#include <string>
#include <vector>

namespace FormLayout {

enum class TAnalysisRule {
    GreyPage,          // grey and colour pages read by the recogniser in grey, not as binarised
    SmallPrint,        // pages of small letters read larger
    NarrowPage,        // strips as narrow as receipts read as one column
    InvertedWords,     // light letters on dark grounds read as dark ones
    PhrasesParted,     // phrases joined over a vertical rule taken out or an underline's end, read apart
    CombFields,        // values printed one character to a box, read box by box
    GarbledWords,      // words garbled where the recogniser's lines went wrong, read again apart
    WordsAlone,        // doubtful underlined words and words with specks, read again on their own
    SmallNumbers,      // doubtful numbers of pages under 300 dpi read again larger
    StrayPhrases,      // phrases put on a line across columns moved back
    OneBaseline,       // lines of one baseline read in blocks side by side joined
    SplitNumbers,      // an amount's decimals read as a column of their own, and a code parted at its hyphen, joined back
    SpeckMarks,        // words split at a mark of specks in a word space
    StrayLetters,      // letters with no ink of their own dropped from words' ends
    LoneMarks,         // marks alone read off specks or with little confidence dropped
    SpecksBeside,      // specks beside a word's end trimmed from its box
    LeftOutLetters,    // words' boxes grown over the letter shapes they cut through
    BarcodeDigits,     // the digits printed by a decoded bar code given its data
    RecognizersFloor,  // doubtful lines read again as the recogniser alone sees the page, the more plausible kept
    SideShadows,       // the shadow along a strip's side lifted from the grey the recogniser reads
    QuantitySpaces,    // a quantity read joined to its times sign parted where its ink stands apart
    AmountQuotes,      // a quote mark nothing closes dropped from the front of an amount
    Count
};

// The rules' names as the tools give them ("GarbledWords" ...).
const std::vector<std::string>& AnalysisRuleNames();

// Whether `rule` is on (the default).
bool RuleOn(TAnalysisRule rule);

// Turns the rule named `name` off for the rest of the process; false when there is none so named.
bool TurnRuleOff(const std::string& name);

// Turns off every rule of `names`, a list of names parted by commas ("GarbledWords,SpeckMarks"):
// the first name no rule has, or an empty string when every name was found.
std::string TurnRulesOff(const std::string& names);

// Turns the rule named `name` on again (a tool measuring rules one at a time); false when there is
// none so named.
bool TurnRuleOn(const std::string& name);

} // namespace FormLayout
