#include "Amounts.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <numeric>
#include <string_view>

#include "CTextRecognizer.h"
#include "WordShapes.h"

namespace FormLayout {

bool OneDecimal(const TObj::CUnicodeString& text)
{
    const std::u16string& s = text.Str();
    return s.size() >= 3 && IsDigit(s.back()) && (s[s.size() - 2] == u'.' || s[s.size() - 2] == u',') && IsDigit(s[s.size() - 3]);
}

char16_t DecimalMark(const TObj::CUnicodeString& text)
{
    std::u16string_view s = text.Str();
    while (!s.empty() && !IsDigit(s.back()) && !IsLetter(s.back()))
        s.remove_suffix(1);
    const size_t n = s.size();
    if (n < 4 || !IsDigit(s[n - 1]) || !IsDigit(s[n - 2]) || !(s[n - 3] == u'.' || s[n - 3] == u',') || !IsDigit(s[n - 4]))
        return 0;
    const char16_t mark = s[n - 3], group = mark == u'.' ? u',' : u'.';
    size_t first = n - 3, digits = 0;
    while (first > 0 && (IsDigit(s[first - 1]) || s[first - 1] == group)) {
        if (s[first - 1] == group && digits != 3)
            return 0;
        digits = s[first - 1] == group ? 0 : digits + 1;
        first--;
    }
    // Before the whole, a currency or a sign, not the digits of a date or a time.
    const std::u16string_view before = s.substr(0, first);
    if (s[first] == group || std::any_of(before.begin(), before.end(), IsDigit) || (!before.empty() && IsSeparator(before.back())))
        return 0;
    return mark;
}

long long CentsOf(const TObj::CUnicodeString& text)
{
    std::u16string_view s = text.Str();
    if (s.size() > 2 && s.substr(0, 2) == u"RM")
        s.remove_prefix(2);
    // A speck after the amount reads as a mark: "8.40.", "8.40\"".
    while (!s.empty() && !IsDigit(s.back()) && !IsLetter(s.back()))
        s.remove_suffix(1);
    if (s.size() < 4 || !(s[s.size() - 3] == u'.' || s[s.size() - 3] == u','))
        return -1;
    long long value = 0;
    for (size_t i = 0; i < s.size(); i++) {
        if (i == s.size() - 3)
            continue;
        if (!IsDigit(s[i]) || value > 100000000)
            return -1;
        value = value * 10 + (s[i] - u'0');
    }
    return value;
}

namespace {

// A quantity before the times sign: "2", or "2x" where the space went.
int quantity(const TObj::CUnicodeString& text, bool& timesRead)
{
    std::u16string_view s = text.Str();
    timesRead = !s.empty() && (s.back() == u'x' || s.back() == u'X');
    if (timesRead)
        s.remove_suffix(1);
    if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), IsDigit))
        return -1;
    int n = 0;
    for (char16_t c : s)
        n = n * 10 + (c - u'0');
    return n;
}

} // namespace

CItemRow ItemRow(const std::vector<CAnalysisWord>& line)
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
        const long long price = CentsOf(text(next)), amount = CentsOf(text(next + 1));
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
    const long long amount = CentsOf(text(n - 1)), price = CentsOf(text(n - 2));
    if (amount <= 0)
        return {};
    // A quantity column's lone figure takes in specks beside it ("8]", "“6").
    std::u16string_view q = text(n - 3).Str();
    while (!q.empty() && !IsLetter(q.front()) && !IsDigit(q.front()))
        q.remove_prefix(1);
    while (!q.empty() && !IsLetter(q.back()) && !IsDigit(q.back()))
        q.remove_suffix(1);
    bool timesRead = false;
    const int count = quantity(TObj::CUnicodeString(std::u16string(q)), timesRead);
    if (count >= 0 && !timesRead) {
        // A price read with its point lost or misread ("215", "2:15" for 2.15) breaks the sum, and
        // so does one whose digits read as the letters they look like where the amount is a whole
        // number of cents the quantity times ("8 7AS 59.60").
        const std::u16string_view p = text(n - 2).Str();
        const auto digits = std::count_if(p.begin(), p.end(), IsDigit), letters = std::count_if(p.begin(), p.end(), IsLetter);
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

namespace {

// The nearest figures above and below `w` within a few of its heights and across it; null where
// there is none.
std::pair<const CAnalysisWord*, const CAnalysisWord*> figuresAboveAndBelow(const CAnalysisWord& w, const std::vector<CAnalysisWord>& words)
{
    const int reach = 4 * w.Box.Height();
    const CAnalysisWord *above = nullptr, *below = nullptr;
    for (const CAnalysisWord& o : words) {
        const std::u16string_view t = o.Text.Str();
        if (o.Box.right <= w.Box.left || o.Box.left >= w.Box.right || std::none_of(t.begin(), t.end(), IsDigit))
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
    auto plain = [](const CAnalysisWord* o) { return o == nullptr || (DecimalMark(o->Text) != 0 && IsDigit(o->Text.Str().back())); };
    return (above != nullptr || below != nullptr) && plain(above) && plain(below);
}

} // namespace

void TrimItemAmountMarks(std::vector<CAnalysisWord>& line, std::vector<CAnalysisWord>& other, const std::vector<CAnalysisWord>* page)
{
    std::vector<CAnalysisWord> sorted = line;
    SortLeftToRight(sorted);
    const CItemRow row = ItemRow(sorted);
    const bool figures = std::all_of(sorted.begin(), sorted.end(), [](const CAnalysisWord& w) {
        return !HasLetterOrDigit(w.Text) || CentsOf(w.Text) >= 0 || std::none_of(w.Text.Str().begin(), w.Text.Str().end(), IsLetter);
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
            const bool figure = CentsOf(core) >= 0 || (row.Sum != TItemSum::NoItem && quantity(core, timesRead) >= 0 && !timesRead);
            const bool inColumn = page != nullptr && first == 0 && DecimalMark(core) != 0 && amountInAPlainColumn(w, *page);
            if ((first == 0 && last == text.size()) || !((figure && (w.Box.left + w.Box.right) / 2 >= from) || inColumn))
                continue;
            KeepLetters(w, first, last);
        }
}

long long AmountValue(const TObj::CUnicodeString& text)
{
    if (DecimalMark(text) == 0)
        return -1;
    long long value = 0;
    int digits = 0;
    for (char16_t c : text.Str())
        if (IsDigit(c)) {
            if (++digits > 15)
                return -1;
            value = value * 10 + (c - u'0');
        }
    return value;
}

namespace {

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
            if (AmountValue(lines[l][i].Text) >= 0 && (last == SIZE_MAX || lines[l][i].Box.left > lines[l][last].Box.left))
                last = i;
        if (last != SIZE_MAX)
            column.push_back({{l, last, 0}, AmountValue(lines[l][last].Text), lines[l][last].Box.top});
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
        const bool shares = std::any_of(holding.begin(), holding.end(),
            [first = i, last = j](const std::pair<size_t, size_t>& h) { return h.first <= last && first <= h.second; });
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
    return ItemRow(line).Sum;
}

bool DigitsAmongAmounts(const CAnalysisWord& w, const std::vector<CAnalysisWord>& words)
{
    std::u16string s = w.Text.Str();
    if (const size_t colon = s.find(u':'); colon != std::u16string::npos && colon > 0 && colon + 3 == s.size())
        s.erase(colon, 1);
    if (s.size() < 3 || !std::all_of(s.begin(), s.end(), IsDigit))
        return false;
    const auto [above, below] = figuresAboveAndBelow(w, words);
    auto amount = [](const CAnalysisWord* o) { return o == nullptr || DecimalMark(o->Text) != 0; };
    if ((above == nullptr && below == nullptr) || !amount(above) || !amount(below))
        return false;
    // An amount whose point was lost holds about as many digits as the column's others; a code
    // of many digits beside a receipt's column of prices ("100100000008") is no amount.
    size_t most = 0;
    for (const CAnalysisWord* o : {above, below})
        if (o != nullptr)
            most = std::max(most, static_cast<size_t>(std::count_if(o->Text.Str().begin(), o->Text.Str().end(), IsDigit)));
    return s.size() <= most + 1;
}

bool LetterAmongCounts(const CAnalysisWord& w, const std::vector<CAnalysisWord>& words)
{
    const std::u16string_view s = w.Text.Str();
    if (std::count_if(s.begin(), s.end(), IsLetter) != 1 || std::any_of(s.begin(), s.end(), IsDigit)
        || std::any_of(s.begin(), s.end(), [](char16_t c) { return c == u'x' || c == u'X'; }))
        return false;
    const auto [above, below] = figuresAboveAndBelow(w, words);
    auto count = [](const CAnalysisWord* o) {
        const std::u16string_view t = o == nullptr ? std::u16string_view(u"0") : std::u16string_view(o->Text.Str());
        return t.size() <= 3 && std::all_of(t.begin(), t.end(), IsDigit);
    };
    return (above != nullptr || below != nullptr) && count(above) && count(below);
}

} // namespace FormLayout
