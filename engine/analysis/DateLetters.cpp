#include "DateLetters.h"
#include "WordShapes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>

namespace FormLayout {

namespace {

bool isDateMark(char16_t c) { return c == u'/' || c == u'-' || c == u'.'; }

// A reading of a place as digits and what lies between each two of them: nothing, a space, a
// date's mark. Marks and specks around the digits aside ("_-.27/032018._"); anything else
// between them (a letter, another mark) and the reading is no date's.
struct CDigitsRead {
    std::u16string Digits;
    std::u16string Gaps;   // between Digits[i] and Digits[i + 1]: 0, u' ' or the mark
    std::u16string Before, After;
    bool Valid = false;
};

CDigitsRead readDigits(const std::vector<CAnalysisWord>& words)
{
    std::u16string text;
    for (const CAnalysisWord& w : words)
        text += (text.empty() ? u"" : u" ") + w.Text.Str();
    CDigitsRead read;
    const size_t first = text.find_first_of(u"0123456789"), last = text.find_last_of(u"0123456789");
    if (first == std::u16string::npos)
        return read;
    auto marksOnly = [](std::u16string_view s) {
        return std::none_of(s.begin(), s.end(), [](char16_t c) { return c > 0x7F || std::isalnum(static_cast<int>(c)); });
    };
    read.Before = text.substr(0, first);
    read.After = text.substr(last + 1);
    if (!marksOnly(read.Before) || !marksOnly(read.After))
        return read;
    char16_t gap = 0;
    for (size_t i = first; i <= last; i++) {
        const char16_t c = text[i];
        if (IsDigit(c)) {
            if (!read.Digits.empty())
                read.Gaps.push_back(gap);
            read.Digits.push_back(c);
            gap = 0;
        } else if (c == u' ') {
            gap = gap == 0 ? u' ' : gap;
        } else if (isDateMark(c) && (gap == 0 || gap == u' ' || gap == c)) {
            gap = c;
        } else {
            return read;
        }
    }
    read.Valid = true;
    return read;
}

// The gaps a date of `digits` digits parts with its marks: day, month and a year of two or four
// digits, or a year of four digits first.
std::vector<std::array<size_t, 2>> dateGaps(size_t digits)
{
    if (digits == 8)
        return {{1, 3}, {3, 5}};
    if (digits == 6)
        return {{1, 3}};
    return {};
}

// Whether `digits` parted at `gaps` make a day, a month and a year.
bool makesADate(const std::u16string& digits, const std::array<size_t, 2>& gaps)
{
    auto number = [&](size_t from, size_t to) { return std::stoi(std::string(digits.begin() + from, digits.begin() + to)); };
    auto dayMonth = [](int d, int m) { return d >= 1 && d <= 31 && m >= 1 && m <= 12; };
    auto year = [](int y) { return y >= 1900 && y < 2100; };
    if (gaps[0] == 3)   // year, month, day
        return year(number(0, 4)) && dayMonth(number(6, 8), number(4, 6));
    const int a = number(0, 2), b = number(2, 4);
    return (digits.size() == 6 || year(number(4, 8))) && (dayMonth(a, b) || dayMonth(b, a));
}

// The date's gaps if `read` marks exactly a date's two gaps, both with one mark, and nothing
// else between its digits but spaces.
std::optional<std::array<size_t, 2>> markedDate(const CDigitsRead& read)
{
    for (const std::array<size_t, 2>& gaps : dateGaps(read.Digits.size())) {
        bool marked = isDateMark(read.Gaps[gaps[0]]) && read.Gaps[gaps[0]] == read.Gaps[gaps[1]];
        for (size_t g = 0; marked && g < read.Gaps.size(); g++)
            marked = g == gaps[0] || g == gaps[1] || !isDateMark(read.Gaps[g]);
        if (marked)
            return gaps;
    }
    return std::nullopt;
}

} // namespace

std::optional<CAnalysisWord> DateReadLetterByLetter(const std::vector<CAnalysisWord>& kept,
    const std::vector<std::vector<CAnalysisWord>>& readings)
{
    if (kept.empty())
        return std::nullopt;
    const CDigitsRead ours = readDigits(kept);
    if (!ours.Valid || dateGaps(ours.Digits.size()).empty() || std::none_of(ours.Gaps.begin(), ours.Gaps.end(), isDateMark))
        return std::nullopt;
    if (const auto gaps = markedDate(ours); gaps && makesADate(ours.Digits, *gaps))
        return std::nullopt;
    TObj::CRect span;
    for (const CAnalysisWord& w : kept)
        span = span.IsRectEmpty() ? w.Box : (span | w.Box);
    // Each reading's words over the place: more than half of a word within its span.
    std::vector<CDigitsRead> reads;
    for (const std::vector<CAnalysisWord>& reading : readings) {
        std::vector<CAnalysisWord> there;
        std::copy_if(reading.begin(), reading.end(), std::back_inserter(there), [&](const CAnalysisWord& w) {
            return (std::min(span.right, w.Box.right) - std::max(span.left, w.Box.left)) * 2 > w.Box.Width();
        });
        const CDigitsRead read = readDigits(there);
        if (read.Valid && read.Digits.size() == ours.Digits.size())
            reads.push_back(read);
    }
    if (reads.size() < 2)
        return std::nullopt;
    std::u16string digits, gaps(ours.Gaps.size(), 0);
    for (size_t i = 0; i < ours.Digits.size(); i++) {
        std::map<char16_t, size_t> votes;
        for (const CDigitsRead& read : reads)
            votes[read.Digits[i]]++;
        const auto best = std::max_element(votes.begin(), votes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        if (best->second * 2 <= reads.size())
            return std::nullopt;
        digits.push_back(best->first);
    }
    // A separator any reading saw was printed; a date prints one mark, the one read most.
    std::map<char16_t, size_t> marks;
    for (const CDigitsRead& read : reads)
        for (size_t g = 0; g < read.Gaps.size(); g++)
            if (isDateMark(read.Gaps[g])) {
                gaps[g] = read.Gaps[g];
                marks[read.Gaps[g]]++;
            }
    // As often read either way, the mark of the reading the place keeps.
    char16_t mark = *std::find_if(ours.Gaps.begin(), ours.Gaps.end(), isDateMark);
    size_t most = marks.count(mark) > 0 ? marks.at(mark) : 0;
    for (const auto& [m, count] : marks)
        if (count > most) {
            mark = m;
            most = count;
        }
    for (char16_t& g : gaps)
        g = isDateMark(g) ? mark : 0;
    CDigitsRead together{digits, gaps, {}, {}, true};
    const auto dateAt = markedDate(together);
    if (!dateAt || !makesADate(digits, *dateAt))
        return std::nullopt;
    CAnalysisWord date;
    date.Box = span;
    date.Line = kept.front().Line;
    std::u16string text = ours.Before;
    for (size_t i = 0; i < digits.size(); i++) {
        text.push_back(digits[i]);
        if (i < gaps.size() && gaps[i] != 0)
            text.push_back(gaps[i]);
    }
    date.Text = TObj::CUnicodeString(text + ours.After);
    for (const CAnalysisWord& w : kept)
        date.Confidence = std::max(date.Confidence, w.Confidence);
    return date;
}

} // namespace FormLayout
