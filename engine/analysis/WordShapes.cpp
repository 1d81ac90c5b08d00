#include "WordShapes.h"

#include <algorithm>
#include <iterator>

#include "CTextRecognizer.h"
#include "Amounts.h"

namespace FormLayout {

namespace {

// A page's amounts print a decimal mark of their own where at least so many print it, and so many
// times as many as print the other.
constexpr int MarkedAmounts = 3;
constexpr int MarkMajority = 3;


// What a part between separators holds.
enum class TPart { Letters, Digits, DigitsThenLetters, Code, Jumble };

TPart partOf(std::u16string_view part)
{
    bool letters = false, digits = false, lower = false, other = false;
    for (char16_t c : part) {
        letters = letters || IsLetter(c);
        lower = lower || IsLower(c);
        digits = digits || IsDigit(c);
        other = other || !(IsLetter(c) || IsDigit(c) || IsApostrophe(c));
    }
    if (other)
        return TPart::Jumble;
    if (!digits) {
        // As printed: "TOTAL", "total", "Total"; "souP" or "tOTAL" is a misreading.
        bool rest = false, restUpper = false;
        for (size_t i = 1; i < part.size(); i++)
            if (IsUpper(part[i]))
                restUpper = true;
            else if (IsLower(part[i]))
                rest = true;
        return rest && restUpper ? TPart::Jumble : (IsLower(part.front()) && restUpper ? TPart::Jumble : TPart::Letters);
    }
    if (!letters)
        return TPart::Digits;
    // "12kg", "2x", "5L", "30MM": a number and its unit.
    size_t i = 0;
    while (i < part.size() && IsDigit(part[i]))
        i++;
    if (i > 0 && part.size() - i <= 3 && std::all_of(part.begin() + static_cast<std::ptrdiff_t>(i), part.end(), IsLetter))
        return TPart::DigitsThenLetters;
    // "CS945000", "B5", "4X30MM", "YO24": codes are printed in capitals.
    return lower ? TPart::Jumble : TPart::Code;
}

} // namespace

int LettersRead(const std::vector<CAnalysisWord>& words)
{
    int letters = 0;
    for (const CAnalysisWord& w : words)
        letters += LetterCount(w.Text);
    return letters;
}

std::u16string VocabularyForm(const TObj::CUnicodeString& text)
{
    std::u16string s;
    for (char16_t c : text.Str())
        if (IsLetter(c) || IsDigit(c) || !s.empty())
            s += IsUpper(c) ? static_cast<char16_t>(c - u'A' + u'a') : c;
    while (!s.empty() && !(IsLetter(s.back()) || IsDigit(s.back())))
        s.pop_back();
    return std::count_if(s.begin(), s.end(), IsLetter) >= 3 ? s : std::u16string();
}

std::u16string LettersOf(const TObj::CUnicodeString& text)
{
    std::u16string_view s = text.Str();
    auto mark = [](char16_t c) { return !IsLetter(c) && !IsDigit(c); };
    while (!s.empty() && mark(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && mark(s.back()))
        s.remove_suffix(1);
    if (std::any_of(s.begin(), s.end(), [](char16_t c) { return !IsLetter(c) && c != u'\'' && c != u'-'; })
        || std::count_if(s.begin(), s.end(), IsLetter) < 3 || std::none_of(s.begin(), s.end(), IsLower))
        return {};
    return std::u16string(s);
}

bool MarkAfterMark(const TObj::CUnicodeString& text)
{
    const std::u16string_view s = text.Str();
    auto mark = [](char16_t c) { return c == u'.' || c == u',' || c == u':' || c == u';'; };
    return s.size() >= 3 && mark(s.back()) && mark(s[s.size() - 2]) && s[s.size() - 2] != u'.';
}

bool MarkInsideWord(const TObj::CUnicodeString& text)
{
    static const std::u16string_view endings[] = {u"s", u"t", u"d", u"m", u"re", u"ve", u"ll"};
    const std::u16string_view s = text.Str();
    for (size_t i = 2; i + 1 < s.size(); i++) {
        if ((s[i] == u'.' || s[i] == u',') && IsDigit(s[i + 1]) && IsUpper(s[i - 1]) && IsUpper(s[i - 2])
            && std::all_of(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(i), [](char16_t c) { return IsUpper(c) || !IsLetter(c); }))
            return true;
        if (s[i] == u'.' && IsDigit(s[i + 1]) && i >= 4 && std::all_of(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(i), IsLetter))
            return true;
    }
    for (size_t i = 1; i + 1 < s.size(); i++) {
        const char16_t c = s[i];
        if (!(c == u'.' || c == u',' || c == u':' || IsApostrophe(c)) || !IsLetter(s[i - 1]) || !IsLetter(s[i + 1]))
            continue;
        size_t before = i, after = i + 1;
        while (before > 0 && IsLetter(s[before - 1]))
            before--;
        while (after < s.size() && IsLetter(s[after]))
            after++;
        const std::u16string_view ending = s.substr(i + 1, after - i - 1);
        if (IsApostrophe(c) && (i - before < 2 || std::find(std::begin(endings), std::end(endings), ending) != std::end(endings)))
            continue;
        // After a lone capital, a point before small letters joins no abbreviation: an initial
        // stands before a capital, an abbreviation's parts are short ("T.eeds" is a speck on "L").
        if (c == u'.' && (ending.size() < 2 || (i - before < 2 && !(IsUpper(s[i - 1]) && std::all_of(ending.begin(), ending.end(), IsLower)))))
            continue;
        return true;
    }
    return false;
}

int UnpairedBrackets(const std::vector<CAnalysisWord>& line)
{
    int unpaired = 0;
    std::vector<std::pair<char16_t, bool>> open;
    for (const CAnalysisWord& w : line) {
        const std::u16string_view s = w.Text.Str();
        const bool letters = std::count_if(s.begin(), s.end(), IsLetter) >= 2;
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

int UnpairedQuotes(const std::vector<CAnalysisWord>& line)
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

bool MarkAgainstNextWord(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line, bool wholeLine)
{
    const std::u16string_view s = w.Text.Str();
    if (s.size() < 2)
        return false;
    const char16_t mark = s.back(), before = s[s.size() - 2];
    const bool afterLetter = IsLetter(before), afterNumber = IsDigit(before) && std::all_of(s.begin(), s.end() - 1, IsDigit);
    // A figure of three digits or more, or one with separators ("2.15", "37-04-00"), is no
    // count in a list ("1, 2 and 3") nor a day before its year ("March 12, 2026").
    const bool afterFigure = IsDigit(before) && std::none_of(s.begin(), s.end(), IsLetter)
        && (std::count_if(s.begin(), s.end(), IsDigit) >= 3 || std::any_of(s.begin(), s.end() - 1, IsSeparator));
    const CAnalysisWord* next = nullptr;
    for (const CAnalysisWord& o : line)
        if (o.Box.left > w.Box.left && (next == nullptr || o.Box.left < next->Box.left))
            next = &o;
    // A comma after a figure closes no clause a figure or a line's end follows: a speck beside the
    // figure read as one ("2.15, 43.00" in an item row, "1355," ending a telephone number). Nor
    // does a colon, which opens what follows it: ending the line after a figure it is a point or
    // a speck ("37-04-00:" ending a sentence).
    if (afterFigure && mark == u',')
        return next == nullptr || next->Text.IsEmpty() ? wholeLine : IsDigit(next->Text.Str().front());
    if (afterFigure && mark == u':' && (next == nullptr || next->Text.IsEmpty()))
        return wholeLine;
    // A point after a number within its line ends no sentence that a word in small letters goes
    // on with: a speck beside an item's count ("12. pads"). A number opening its line numbers a
    // list's item ("1. apples").
    const bool pointAfterCount = afterNumber && mark == u'.'
        && std::any_of(line.begin(), line.end(), [&](const CAnalysisWord& o) { return o.Box.left < w.Box.left; });
    // Nor does a point after a figure or a reference end a sentence that a figure opens: a speck
    // between two fields of a form's line ("ORD-1316262. 4,571,108.44").
    if (mark == u'.' && IsDigit(before) && std::count_if(s.begin(), s.end(), IsDigit) >= 3)
        return next != nullptr && !next->Text.IsEmpty()
            && (IsDigit(next->Text.Str().front()) || (pointAfterCount && IsLower(next->Text.Str().front())));
    if (!(afterLetter && (mark == u'.' || mark == u',' || mark == u';')) && !(afterNumber && mark == u':') && !pointAfterCount)
        return false;
    if (next == nullptr || next->Text.IsEmpty())
        return false;
    const char16_t first = next->Text.Str().front();
    switch (mark) {
    case u'.':
        return IsLower(first);
    case u',':
        return IsUpper(first) && std::none_of(next->Text.Str().begin(), next->Text.Str().end(), IsDigit)
            && !(std::any_of(s.begin(), s.end(), IsUpper) && std::none_of(s.begin(), s.end(), IsLower));
    case u';':
        return IsUpper(first) || IsDigit(first);
    default:
        return IsDigit(first);
    }
}

bool LastOfBlock(const std::vector<CAnalysisLine>& lines, size_t l)
{
    const TObj::CRect& box = lines[l].Box;
    return std::none_of(lines.begin(), lines.end(), [&](const CAnalysisLine& o) {
        return &o != &lines[l] && o.Box.top >= (box.top + box.bottom) / 2 && o.Box.top < box.bottom + box.Height()
            && o.Box.left < box.right && o.Box.right > box.left;
    });
}

const CAnalysisWord* SentenceEndingOnComma(const std::vector<CAnalysisWord>& line)
{
    if (line.size() < SentenceWords)
        return nullptr;
    const CAnalysisWord* last = &line.front();
    for (const CAnalysisWord& w : line)
        if (w.Box.left > last->Box.left)
            last = &w;
    const std::u16string_view s = last->Text.Str();
    return s.size() >= 2 && s.back() == u',' && IsLetter(s[s.size() - 2]) ? last : nullptr;
}

const CAnalysisWord* HeadingEndingOnPoint(const std::vector<CAnalysisWord>& line)
{
    if (line.size() < 2)
        return nullptr;
    const CAnalysisWord* last = &line.front();
    for (const CAnalysisWord& w : line) {
        const std::u16string_view s = w.Text.Str();
        if (std::count_if(s.begin(), s.end(), IsUpper) < 2 || std::any_of(s.begin(), s.end(), [](char16_t c) { return IsLower(c) || IsDigit(c); }))
            return nullptr;
        if (w.Box.left > last->Box.left)
            last = &w;
    }
    const std::u16string_view s = last->Text.Str();
    return s.size() >= 2 && s.back() == u'.' && IsUpper(s[s.size() - 2]) ? last : nullptr;
}

namespace {

// How many words of `words` end in a mark at odds with the word after them on `line`.
int marksAgainstNextWord(const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisWord>& line, bool wholeLine)
{
    return static_cast<int>(
        std::count_if(words.begin(), words.end(), [&](const CAnalysisWord& w) { return MarkAgainstNextWord(w, line, wholeLine); }));
}

} // namespace

int MarksOutOfPlace(const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisWord>& line)
{
    const std::vector<CAnalysisWord>& within = line.empty() ? words : line;
    const CAnalysisWord* heading = line.empty() ? nullptr : HeadingEndingOnPoint(line);
    const bool headingPoint
        = heading != nullptr && std::any_of(words.begin(), words.end(), [&](const CAnalysisWord& w) { return w.Box == heading->Box && w.Text == heading->Text; });
    return UnpairedBrackets(within) + marksAgainstNextWord(words, within, !line.empty()) + headingPoint
        + static_cast<int>(std::count_if(
            words.begin(), words.end(), [](const CAnalysisWord& w) { return MarkInsideWord(w.Text) || MarkAfterMark(w.Text); }));
}

void KeepLetters(CAnalysisWord& w, size_t first, size_t last)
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

namespace {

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

} // namespace

std::vector<int> DateParts(std::u16string_view core, size_t longest)
{
    std::vector<int> parts;
    char16_t mark = 0;
    size_t from = 0;
    for (size_t i = 0; i <= core.size(); i++) {
        if (i < core.size() && IsDigit(core[i]))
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

bool DayAndMonth(int day, int month)
{
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

namespace {

// Whether `core` reads as a date with a year of four digits (at its end, or at its start as
// year, month, day) whose other two parts make no day and month in either order ("46/11/2024"):
// a digit of a printed date was misread.
bool noSuchDate(std::u16string_view core)
{
    const std::vector<int> parts = DateParts(core, 4);
    if (parts.size() != 3)
        return false;
    auto year = [](int y) { return y >= 1900 && y < 2100; };
    const size_t firstLength = core.find_first_of(u"/-."), lastLength = core.size() - core.find_last_of(u"/-.") - 1;
    if (lastLength == 4 && year(parts[2]) && firstLength <= 2)
        return !DayAndMonth(parts[0], parts[1]) && !DayAndMonth(parts[1], parts[0]);
    if (firstLength == 4 && year(parts[0]) && lastLength <= 2)
        return !DayAndMonth(parts[2], parts[1]);
    return false;
}

} // namespace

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
    if (core.size() > 2 && core.substr(0, 2) == u"RM" && (IsDigit(core[2]) || core[2] == u'-'))
        core.remove_prefix(2);
    if (core.size() > 1 && core.front() == u'-' && IsDigit(core[1]))
        core.remove_prefix(1);
    if (std::none_of(core.begin(), core.end(), [](char16_t c) { return IsLetter(c) || IsDigit(c); }))
        return TTokenShape::Garbage;
    std::vector<TPart> parts;
    size_t from = 0;
    for (size_t i = 0; i <= core.size(); i++)
        if (i == core.size() || IsSeparator(core[i])) {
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
        if (const std::u16string form = VocabularyForm(w.Text); !form.empty())
            m_count[form]++;
        const char16_t mark = DecimalMark(w.Text);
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
    const std::u16string letters = LettersOf(text);
    if (m_dictionary == nullptr || letters.empty())
        return 0;
    return m_dictionary->Holds(TObj::CUnicodeString(letters)) ? 1 : -1;
}

bool CPageVocabulary::OtherDecimalMark(const TObj::CUnicodeString& text) const
{
    const char16_t mark = DecimalMark(text);
    return m_mark != 0 && mark != 0 && mark != m_mark;
}

int CPageVocabulary::Count(const TObj::CUnicodeString& text) const
{
    const auto found = m_count.find(VocabularyForm(text));
    return found == m_count.end() || found->first.empty() ? 0 : found->second;
}

bool LetterSizedSign(char16_t c)
{
    return c == u'\u20AC' || c == u'\u00A3' || c == u'$' || c == u'\u00A5' || c == u'\u00A9' || c == u'\u00AE' || c == u'\u00A2';
}

bool SignForALetter(std::u16string_view text, bool besideCode)
{
    return (text.size() > 5 || (besideCode && text.size() >= 2 && text.size() <= 4)) && LetterSizedSign(text.front())
        && std::all_of(text.begin() + 1, text.end(), IsDigit);
}

bool LookAlikeOfAWord(const TObj::CUnicodeString& text, const CPageVocabulary& page)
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

const CAnalysisWord* WordBefore(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line)
{
    const CAnalysisWord* before = nullptr;
    for (const CAnalysisWord& o : line)
        if (o.Box.right <= w.Box.left + 1 && (before == nullptr || o.Box.left > before->Box.left))
            before = &o;
    return before;
}

const CAnalysisWord* WordAfter(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line)
{
    const CAnalysisWord* after = nullptr;
    for (const CAnalysisWord& o : line)
        if (o.Box.left >= w.Box.right - 1 && (after == nullptr || o.Box.left < after->Box.left))
            after = &o;
    return after;
}

bool CapitalAmidSmallLetters(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line)
{
    const std::u16string letters = LettersOf(w.Text);
    if (letters.empty() || !IsUpper(letters.front()) || w.Text.Str().front() != letters.front())
        return false;
    const CAnalysisWord *before = WordBefore(w, line), *after = WordAfter(w, line);
    return before != nullptr && after != nullptr && !before->Text.IsEmpty() && !after->Text.IsEmpty() && IsLower(before->Text.Str().back())
        && IsLower(after->Text.Str().front());
}

std::vector<const CAnalysisWord*> SmallLettersOpeningLabels(const std::vector<CAnalysisWord>& line)
{
    std::vector<const CAnalysisWord*> inOrder, openers;
    for (const CAnalysisWord& w : line)
        inOrder.push_back(&w);
    std::sort(inOrder.begin(), inOrder.end(), [](const CAnalysisWord* x, const CAnalysisWord* y) { return LeftOf(*x, *y); });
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
        const std::u16string letters = LettersOf(first.Text);
        if (letters.empty() || !std::all_of(letters.begin(), letters.end(), IsLower) || first.Text.Str().front() != letters.front()
            || (!last.empty() && std::u16string_view(u".!?,;").find(last.back()) != std::u16string_view::npos))
            continue;
        openers.push_back(&first);
    }
    return openers;
}

namespace {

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

} // namespace

std::u16string_view CodeCore(const TObj::CUnicodeString& text)
{
    const std::u16string_view s = trimmedTo(text, IsCapitalOrDigit);
    return std::all_of(s.begin(), s.end(), IsCapitalOrDigit) ? s : std::u16string_view();
}

std::u16string_view CoreOf(const TObj::CUnicodeString& text) { return trimmedTo(text, IsLetterOrDigit); }

std::vector<std::u16string_view> CoresOf(const std::vector<CAnalysisWord>& words)
{
    std::vector<std::u16string_view> all;
    for (const CAnalysisWord& w : words)
        if (const std::u16string_view s = CoreOf(w.Text); !s.empty())
            all.push_back(s);
    return all;
}

bool MixedCode(const TObj::CUnicodeString& text)
{
    const std::u16string_view s = CodeCore(text);
    return std::any_of(s.begin(), s.end(), IsUpper) && std::any_of(s.begin(), s.end(), IsDigit);
}

char16_t DigitLookingLike(char16_t c)
{
    static constexpr std::u16string_view letters = u"AGOSBIil", digits = u"46058111";
    const size_t at = letters.find(c);
    return at == std::u16string_view::npos ? 0 : digits[at];
}

bool CapitalsLikeACode(const TObj::CUnicodeString& text)
{
    const std::u16string_view s = CoreOf(text);
    auto lookAlike = [](char16_t c) { return DigitLookingLike(c) != 0; };
    if (s.size() < 2 || s.size() > 4 || !IsUpper(s.front()))
        return false;
    if (std::all_of(s.begin(), s.end(), IsUpper))
        return s.size() >= 3 && std::any_of(s.begin(), s.end(), lookAlike);
    return std::any_of(s.begin(), s.end(), IsLower)
        && std::all_of(s.begin(), s.end(), [&](char16_t c) { return IsCapitalOrDigit(c) || (IsLower(c) && lookAlike(c)); });
}

bool BesideACode(const CAnalysisWord& w, const std::vector<CAnalysisWord>& line)
{
    auto half = [](const CAnalysisWord* o) { return o != nullptr && MixedCode(o->Text) && CodeCore(o->Text).size() <= 4; };
    return half(WordBefore(w, line)) || half(WordAfter(w, line));
}

bool AnyStructured(const std::vector<CAnalysisWord>& words)
{
    return std::any_of(words.begin(), words.end(), [](const CAnalysisWord& w) { return ShapeOfToken(w.Text) == TTokenShape::Structured; });
}

} // namespace FormLayout
