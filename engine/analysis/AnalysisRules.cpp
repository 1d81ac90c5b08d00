/*
 * Keeps one process-wide set of bits in which a set bit means a rule is off, so the zero it starts
 * from leaves every rule on. The switching functions find a name's index in the table and change
 * that bit; RuleOn tests the bit numbered by the enumerator.
 */
#include "AnalysisRules.h"

#include <atomic>
#include <sstream>

namespace FormLayout {

namespace {

std::atomic<unsigned> rulesOff{0};

} // namespace

const std::vector<std::string>& AnalysisRuleNames()
{
    // Names stand in the order of TAnalysisRule, because the index found here is the bit RuleOn
    // tests: SmallPrint, at 1, has mask 2.
    static const std::vector<std::string> names = {"GreyPage", "SmallPrint", "NarrowPage", "InvertedWords", "PhrasesParted", "CombFields", "GarbledWords", "WordsAlone", "SmallNumbers",
        "StrayPhrases", "OneBaseline", "SplitNumbers", "SpeckMarks", "StrayLetters", "LoneMarks", "SpecksBeside", "LeftOutLetters", "BarcodeDigits", "RecognizersFloor", "SideShadows",
        "QuantitySpaces", "AmountQuotes"};
    static_assert(static_cast<int>(TAnalysisRule::Count) == 22);
    return names;
}

bool RuleOn(TAnalysisRule rule)
{
    return !(rulesOff.load(std::memory_order_relaxed) & (1u << static_cast<unsigned>(rule)));
}

namespace {

bool turnRule(const std::string& name, bool on)
{
    const std::vector<std::string>& names = AnalysisRuleNames();
    for (size_t i = 0; i < names.size(); i++)
        if (names[i] == name) {
            if (on)
                rulesOff &= ~(1u << i);
            else
                rulesOff |= 1u << i;
            return true;
        }
    return false;
}

} // namespace

bool TurnRuleOff(const std::string& name)
{
    return turnRule(name, false);
}

bool TurnRuleOn(const std::string& name)
{
    return turnRule(name, true);
}

std::string TurnRulesOff(const std::string& names)
{
    std::stringstream list(names);
    // Names match whole, spaces included. An unknown one ends the loop with the rules before it
    // already off.
    for (std::string name; std::getline(list, name, ',');)
        if (!turnRule(name, false))
            return name;
    return {};
}

} // namespace FormLayout
