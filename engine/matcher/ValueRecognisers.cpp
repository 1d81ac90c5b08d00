#include "ValueRecognisers.h"

#include <algorithm>
#include <cmath>

#include "LayoutExpressions.h"
#include "MonthNames.h"
#include "TextSearch.h"
#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio::Matching {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000);
}

std::u16string_view trimSpaces(std::u16string_view s)
{
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\u00a0'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\u00a0'))
        s.remove_suffix(1);
    return s;
}

// Drops what commonly sticks to a value on a page: a colon or comma after it, brackets.
std::u16string_view trimValue(std::u16string_view s, std::u16string_view keep = {})
{
    // An underscore at an end is a rule's remnant read as a mark.
    const std::u16string_view strip(u" \u00a0:;,*\"'\u2018\u2019\u201c\u201d`\u00b4\u00ab\u00bb~^\u00b0_");
    auto stripped = [&](char16_t c) { return strip.find(c) != strip.npos && keep.find(c) == keep.npos; };
    while (!s.empty() && stripped(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (stripped(s.back()) || (s.back() == u'.' && keep.find(u'.') == keep.npos)))
        s.remove_suffix(1);
    return s;
}

// Reads letters recognition put in place of digits as digits, when the token is mostly
// digits; false when letters remain. `repairs` counts the letters read as digits.
bool repairDigits(std::u16string& token, int& repairs, bool strict = false)
{
    int digits = 0;
    for (char16_t c : token)
        digits += isDigit(c);
    if (digits * 2 < int(token.size()))
        return false;
    for (char16_t& c : token) {
        if (isDigit(c))
            continue;
        char16_t d = 0;
        switch (c) {
        case u'O': case u'o': case u'Q': case u'D': d = u'0'; break;
        case u'l': case u'I': case u'|': case u'i': case u'!': d = u'1'; break;
        case u'S': case u's': d = strict ? 0 : u'5'; break;
        case u'B': d = strict ? 0 : u'8'; break;
        case u'Z': case u'z': d = strict ? 0 : u'2'; break;
        case u'A': d = strict ? 0 : u'4'; break;
        default: break;
        }
        if (!d)
            return false;
        c = d;
        repairs++;
    }
    return true;
}

int toInt(std::u16string_view digits)
{
    int v = 0;
    for (char16_t c : digits)
        v = v * 10 + (c - u'0');
    return v;
}

// The month (1..12) a word names in English or `language`, 0 when none; `fuzzy` tells that
// one letter was wrong.
int readMonthName(std::u16string_view word, int language, bool& fuzzy)
{
    const std::u16string w = Calendar::FoldMonthWord(word);
    fuzzy = false;
    int fuzzyMonth = 0;
    for (const Calendar::CDateLanguage& names : Calendar::DateLanguages()) {
        if (!Calendar::ReadsNamesOf(language, names))
            continue;
        if (const int month = Calendar::NamedMonth(w, names))
            return month;
        for (int m = 1; m <= 12 && !fuzzyMonth && w.size() >= 5; m++)
            for (const std::u16string& form : Calendar::MonthForms(names, m))
                if (!fuzzyMonth && EditDistance(w, form) <= 1.0)
                    fuzzyMonth = m;
    }
    fuzzy = fuzzyMonth != 0;
    return fuzzyMonth;
}

// Words that join the parts of a date written out in Spanish and Portuguese.
bool isDateFiller(std::u16string_view word)
{
    const std::u16string w = TObj::CUnicodeString(word).Lower().Str();
    return w == u"de" || w == u"del";
}

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysIn(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

std::u16string twoDigits(int v)
{
    return std::u16string{char16_t(u'0' + v / 10), char16_t(u'0' + v % 10)};
}

struct TPart {
    std::u16string Text;
    bool Digits = false;
    int Repairs = 0;
};

} // namespace

CValue ReadDate(std::u16string_view text, const CDateFormat& format)
{
    CValue result;
    text = trimValue(text);
    // Parts are runs of letters or digits; what stands between two parts is a separator.
    std::vector<TPart> parts;
    std::vector<std::u16string> separators;
    std::u16string sep;
    for (size_t i = 0; i < text.size();) {
        if (isDigit(text[i]) || isLetter(text[i]) || text[i] == u'|') {
            size_t j = i;
            while (j < text.size() && (isDigit(text[j]) || isLetter(text[j]) || text[j] == u'|'))
                j++;
            // A month name run together with its digits ("3March") is split off; a single letter
            // among digits stays, for recognition errors ("2O26").
            const std::u16string run(text.substr(i, j - i));
            // "15 de octubre de 2019": the little word between the parts is a separator.
            if (!parts.empty() && isDateFiller(run)) {
                sep += u' ';
                i = j;
                continue;
            }
            std::vector<std::u16string> pieces{u""};
            for (size_t k = 0; k < run.size(); k++) {
                size_t letters = 0;
                while (k + letters < run.size() && isLetter(run[k + letters]))
                    letters++;
                if (letters >= 3) {
                    if (!pieces.back().empty())
                        pieces.push_back(u"");
                    pieces.back() = run.substr(k, letters);
                    pieces.push_back(u"");
                    k += letters - 1;
                } else {
                    pieces.back() += run[k];
                }
            }
            if (pieces.back().empty())
                pieces.pop_back();
            for (const std::u16string& piece : pieces) {
                if (!parts.empty())
                    separators.push_back(std::u16string(trimSpaces(sep)));
                sep.clear();
                parts.push_back({piece});
            }
            i = j;
        } else {
            sep += text[i++];
        }
    }
    if (parts.size() != 3)
        return result;
    for (TPart& p : parts) {
        std::u16string repaired = p.Text;
        if (repairDigits(repaired, p.Repairs)) {
            p.Text = repaired;
            p.Digits = true;
        } else {
            p.Repairs = 0;
        }
    }
    // A time of day (12:07:10, or 12.07:10 with its first colon read as a point) is no date,
    // whatever order and separators would read it as one.
    auto twoDigitsUpTo = [&](const TPart& p, int most) { return p.Digits && p.Text.size() == 2 && toInt(p.Text) <= most; };
    if (separators[1] == u":" && (separators[0] == u":" || separators[0] == u".") && parts[0].Digits &&
        !parts[0].Text.empty() && parts[0].Text.size() <= 2 && toInt(parts[0].Text) <= 23 && twoDigitsUpTo(parts[1], 59) &&
        twoDigitsUpTo(parts[2], 59))
        return result;
    // Part positions of day, month and year for each order, in the order of the bits.
    static const struct {
        int Bit;
        int Day, Month, Year;
    } orders[] = {{DF_DayMonthYear, 0, 1, 2}, {DF_DayYearMonth, 0, 2, 1}, {DF_MonthDayYear, 1, 0, 2}, {DF_MonthYearDay, 2, 0, 1},
        {DF_YearDayMonth, 1, 2, 0}, {DF_YearMonthDay, 2, 1, 0}};
    for (const auto& order : orders) {
        if (!(format.Orders & order.Bit))
            continue;
        const TPart& d = parts[order.Day];
        const TPart& m = parts[order.Month];
        const TPart& y = parts[order.Year];
        auto numberFits = [](const TPart& p, int oneDigitBit, int leadingZeroBit, int mask) {
            if (!p.Digits || p.Text.empty() || p.Text.size() > 2)
                return false;
            if (p.Text.size() == 1)
                return (mask & oneDigitBit) != 0;
            return p.Text[0] != u'0' || (mask & leadingZeroBit) != 0;
        };
        if (!numberFits(d, DAF_NoLeadingZero, DAF_LeadingZero, format.Days))
            continue;
        const int day = toInt(d.Text);
        int month = 0;
        bool fuzzyMonth = false;
        const bool wordMonth = !m.Digits;
        if (wordMonth) {
            if (!(format.Months & MF_Word))
                continue;
            month = readMonthName(m.Text, format.Language, fuzzyMonth);
        } else if (numberFits(m, MF_NoLeadingZero, MF_LeadingZero, format.Months)) {
            month = toInt(m.Text);
        }
        if (month < 1 || month > 12)
            continue;
        if (!y.Digits || !((y.Text.size() == 4 && (format.Years & YF_FourDigits)) || (y.Text.size() == 2 && (format.Years & YF_TwoDigits))))
            continue;
        int year = toInt(y.Text);
        if (y.Text.size() == 2)
            year += year < 70 ? 2000 : 1900;
        // Numeric dates need one separator of the list, the same both times; a month name
        // may stand between spaces, commas or points as well. A point beside a point may have
        // been read as a colon, semicolon or comma (a speck over it, or its ink drawn out).
        int pointRepairs = 0;
        std::vector<std::u16string> seps = separators;
        if (!wordMonth)
            for (size_t k = 0; k < 2; k++)
                if (seps[1 - k] == u"." && (seps[k] == u":" || seps[k] == u";" || seps[k] == u","))
                    seps[k] = u".", pointRepairs = 1;
        bool separatorsFit = true;
        for (const std::u16string& s : seps) {
            const bool listed = s.size() == 1 && format.Separators.find(s[0]) != std::u16string::npos;
            if (wordMonth)
                separatorsFit = separatorsFit && (s.empty() || listed || s == u"," || s == u"." || s == u".,");
            else
                separatorsFit = separatorsFit && listed;
        }
        if (!wordMonth && seps[0] != seps[1])
            separatorsFit = false;
        if (!separatorsFit || day < 1 || day > daysIn(year, month))
            continue;
        const int stamp = year * 10000 + month * 100 + day;
        if (stamp < format.MinDate || stamp > format.MaxDate)
            continue;
        result.Found = true;
        const std::u16string digits = u"0123456789";
        std::u16string yearText;
        for (int v = year, k = 0; k < 4; k++, v /= 10)
            yearText.insert(yearText.begin(), digits[v % 10]);
        result.Value = yearText + u"-" + twoDigits(month) + u"-" + twoDigits(day);
        // A repaired separator costs more than two letters read for digits: a date read as
        // printed ranks above it.
        result.Quality = std::max(0.3, 1.0 - 0.15 * (d.Repairs + m.Repairs + y.Repairs) - 0.35 * pointRepairs - (fuzzyMonth ? 0.1 : 0.0));
        return result;
    }
    return result;
}

CValue ReadAmount(std::u16string_view text, const CAmountFormat& format)
{
    CValue result;
    text = trimValue(text);
    std::u16string body(text);
    // The currency name, left or right, longest names first.
    std::vector<std::u16string> names = format.Names;
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    const TObj::CUnicodeString lowered = TObj::CUnicodeString(body).Lower();
    for (const std::u16string& name : names) {
        const std::u16string n = TObj::CUnicodeString(name).Lower().Str();
        if (n.empty() || n.size() >= body.size())
            continue;
        if ((format.Positions & CP_Left) && lowered.Str().compare(0, n.size(), n) == 0) {
            result.Currency = name;
            body = std::u16string(trimSpaces(std::u16string_view(body).substr(n.size())));
            break;
        }
        if ((format.Positions & CP_Right) && lowered.Str().compare(body.size() - n.size(), n.size(), n) == 0) {
            result.Currency = name;
            body = std::u16string(trimSpaces(std::u16string_view(body).substr(0, body.size() - n.size())));
            break;
        }
    }
    bool negative = false;
    if (!body.empty() && (body[0] == u'-' || body[0] == u'\u2212')) {
        negative = true;
        body = std::u16string(trimSpaces(std::u16string_view(body).substr(1)));
    } else if (!body.empty() && body.back() == u'-') {
        negative = true;
        body.pop_back();
    }
    if (body.empty())
        return result;
    // Groups of digits and what separates them.
    auto isSeparator = [&](char16_t c) {
        return format.Separators.find(c) != std::u16string::npos || c == u' ' || c == u'\'' || c == u'\u00a0' || c == u'\u2009';
    };
    std::vector<std::u16string> groups;
    std::vector<char16_t> seps;
    int repairs = 0;
    std::u16string current;
    for (char16_t c : body) {
        if (isSeparator(c) && !current.empty()) {
            groups.push_back(current);
            current.clear();
            seps.push_back(c == u'\u00a0' || c == u'\u2009' ? u' ' : c);
        } else if (isSeparator(c)) {
            // A space beside a mark ("31,666. 27", "31 ,666") is the recogniser's: the mark stands.
            const bool space = c == u' ' || c == u'\u00a0' || c == u'\u2009';
            if (!seps.empty() && space && seps.back() != u' ')
                continue;
            if (!seps.empty() && !space && seps.back() == u' ') {
                seps.back() = c;
                continue;
            }
            return result;
        } else {
            current += c;
        }
    }
    if (current.empty())
        return result;
    groups.push_back(current);
    for (std::u16string& g : groups)
        if (!repairDigits(g, repairs))
            return result;
    for (const std::u16string& g : groups)
        if (!std::all_of(g.begin(), g.end(), isDigit))
            return result;
    std::u16string fraction;
    double quality = 1;
    const bool listedLast = !seps.empty() && format.Separators.find(seps.back()) != std::u16string::npos;
    if (!seps.empty() && groups.back().size() <= 2 && listedLast) {
        fraction = groups.back();
    } else if (!seps.empty() && groups.back().size() == 2 && seps.back() == u' ' && format.CanOmitSeparator) {
        fraction = groups.back();
        quality *= 0.9;
    }
    bool misreadMarks = false;
    if (!fraction.empty()) {
        const char16_t decimal = seps.back();
        groups.pop_back();
        seps.pop_back();
        // The recogniser takes points for commas and back: a decimal mark like the thousands
        // marks before it ("84,538,66") still ends an amount, at a cost.
        misreadMarks = !seps.empty() && seps.back() == decimal;
        if (misreadMarks && fraction.size() != 2)
            return result;
    }
    // What remains are thousands: one separator kind (or listed marks read wrongly), groups of
    // three after the first.
    for (size_t k = 0; k < seps.size(); k++) {
        if (groups[k + 1].size() != 3)
            return result;
        if (seps[k] != seps[0])
            misreadMarks = misreadMarks || (format.Separators.find(seps[k]) != std::u16string::npos
                                               && format.Separators.find(seps[0]) != std::u16string::npos);
        if (seps[k] != seps[0] && !misreadMarks)
            return result;
    }
    if (misreadMarks)
        quality *= 0.85;
    if (!seps.empty() && groups[0].size() > 3)
        return result;
    if (fraction.empty()) {
        if (!format.CanOmitFractionalPart)
            return result;
        quality *= 0.9;
    }
    std::u16string integer;
    for (const std::u16string& g : groups)
        integer += g;
    if (integer.size() > 13)
        return result;
    while (integer.size() > 1 && integer[0] == u'0')
        integer.erase(0, 1);
    if (fraction.size() == 1)
        fraction += u'0';
    std::u16string value = (negative ? u"-" : u"") + integer + (fraction.empty() ? u"" : u"." + fraction);
    double number = 0;
    for (char16_t c : integer)
        number = number * 10 + (c - u'0');
    if (!fraction.empty())
        number += toInt(fraction) / 100.0;
    if (negative)
        number = -number;
    if (negative && -number >= format.MinValue && format.MinValue >= 0) {
        // A minus where no negative amount is allowed is taken for a speck.
        negative = false;
        number = -number;
        value.erase(0, 1);
        quality *= 0.9;
    }
    if (number < format.MinValue || number > format.MaxValue)
        return result;
    if (result.Currency.empty())
        quality *= 1 - format.MissingNamePenalty;
    result.Found = true;
    result.Value = value;
    result.Quality = std::max(0.1, quality - 0.15 * repairs);
    return result;
}

CValue ReadPhone(std::u16string_view text, const CPhoneFormat& format)
{
    CValue result;
    text = trimValue(text);
    std::u16string rest(text);
    double quality = 1;
    std::u16string value;
    bool prefixed = false;
    std::vector<std::u16string> prefixes = format.Prefixes;
    std::stable_sort(prefixes.begin(), prefixes.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const std::u16string& p : prefixes)
        if (!p.empty() && rest.compare(0, p.size(), p) == 0) {
            prefixed = true;
            value = p;
            rest = std::u16string(trimSpaces(std::u16string_view(rest).substr(p.size())));
            break;
        }
    auto isSeparator = [&](char16_t c) { return format.Separators.find(c) != std::u16string::npos; };
    int digits = 0, groups = 0, bracketed = 0, repairs = 0;
    bool inBrackets = false, lastWasSeparator = true, codeRead = !prefixed;
    char16_t closing = 0;
    int codeDigits = 0;
    std::u16string group;
    auto endGroup = [&]() {
        if (group.empty())
            return true;
        if (!repairDigits(group, repairs, true) || !std::all_of(group.begin(), group.end(), isDigit))
            return false;
        if (!codeRead) {
            codeRead = true;
            codeDigits = int(group.size());
        }
        digits += int(group.size());
        value += group;
        groups++;
        group.clear();
        return true;
    };
    for (char16_t c : rest) {
        bool opening = false;
        for (TBracketPair pair : format.Brackets)
            if (c == char16_t(pair & 0xFFFF)) {
                opening = true;
                closing = char16_t(pair >> 16);
            }
        if (opening) {
            if (inBrackets || bracketed || !group.empty())
                return result;
            inBrackets = true;
            continue;
        }
        if (inBrackets && c == closing) {
            const int before = digits;
            if (!endGroup() || digits - before < format.CodeMinDigits || digits - before > format.CodeMaxDigits)
                return result;
            inBrackets = false;
            bracketed++;
            lastWasSeparator = true;
            continue;
        }
        if (isSeparator(c)) {
            if (inBrackets || !endGroup())
                return result;
            lastWasSeparator = true;
            continue;
        }
        if (!isDigit(c) && c != u'O' && c != u'o' && c != u'l' && c != u'I')
            return result;
        group += c;
        lastWasSeparator = false;
    }
    (void)lastWasSeparator;
    if (inBrackets || !endGroup())
        return result;
    if (prefixed && (codeDigits < format.CodeMinDigits || codeDigits > format.CodeMaxDigits))
        return result;
    if (digits < 6 || digits > 15 || groups > 7)
        return result;
    // A lone run of digits is a number, not a phone, unless it is long enough.
    if (groups == 1 && !prefixed && digits < 7)
        return result;
    if (!prefixed)
        quality *= 1 - format.PrefixOmissionPenalty;
    if (!bracketed && !format.CanOmitBrackets && !prefixed)
        return result;
    result.Found = true;
    result.Value = value;
    result.Quality = std::max(0.1, quality - 0.15 * repairs);
    return result;
}

double FuzzyMembership(const CFuzzyInterval& f, double x)
{
    const double open = 2147483647.0 - 1;
    const bool lowOpen = f.A <= -open, highOpen = f.D >= open;
    if ((!lowOpen && x < f.A) || (!highOpen && x > f.D))
        return 0;
    if (x < f.B)
        return f.B > f.A && !lowOpen ? (x - f.A) / (f.B - f.A) : 1;
    if (x <= f.C || f.C >= open)
        return 1;
    return f.D > f.C && !highOpen ? (f.D - x) / (f.D - f.C) : 1;
}

bool IsValidExpression(std::u16string_view expression)
{
    return IsValidLayoutExpression(expression);
}

bool CompileExpression(CStringFormat& format)
{
    std::optional<CLayoutExpression> e = CompileLayoutExpression(format.Expression);
    if (!e)
        return false;
    format.Compiled = std::make_shared<const CLayoutExpression>(std::move(*e));
    return true;
}

namespace {

// `text` with characters the recogniser may have read as their look-alikes changed so that
// `expression` matches it, when a few changes do. Only identifiers are mended (one or two words,
// or the characters of a value printed one to a box, each a word to the recogniser), not
// sentences. Boxes that hold one character each give the recogniser no word around a letter, so
// the digits beside it pull it to a digit ("IQ04178" read "1004178"): more than one character
// may need its look-alike, up to a third of them.
std::optional<std::u16string> withLookAlikes(const CLayoutExpression& expression, const std::u16string& text, int wordCount,
    const std::function<bool()>& cancelled)
{
    // Capitals whose small letter has the same shape (c, v, w, x, u) are told apart by size
    // alone; a C with a speck inside reads as a euro or copyright sign; a dash thickened by noise
    // reads as "=".
    static const std::u16string groups[] = {u"0OoQD", u"1lI|i", u"5Ss$", u"8B", u"2Zz", u"6G", u"7T", u"9g", u"4A", u"Cc\u20AC\u00A9", u"Vv",
        u"Ww", u"Xx", u"Uu", u"Y\u00A5", u"-="};
    int letters = 0;
    for (char16_t c : text)
        letters += c != u' ';
    if (text.size() > 24 || (wordCount > 2 && letters > 16))
        return std::nullopt;
    std::vector<std::u16string> choices(text.size());
    for (size_t i = 0; i < text.size(); i++)
        for (const std::u16string& g : groups)
            if (g.find(text[i]) != std::u16string::npos)
                for (char16_t alternative : g)
                    if (alternative != text[i])
                        choices[i] += alternative;
    return expression.NearestMatch(text, choices, std::max(1, letters / 3), cancelled);
}

} // namespace

CValue ReadString(std::u16string_view text, int wordCount, const CStringFormat& format)
{
    CValue result;
    std::u16string letters;
    for (char16_t c : text)
        if (c != u' ')
            letters += c;
    if (letters.empty())
        return result;
    double quality = FuzzyMembership(format.Length, double(letters.size())) * FuzzyMembership(format.Words, double(wordCount));
    if (quality <= 0)
        return result;
    std::u16string value(text);
    if (format.UseExpression) {
        std::shared_ptr<const CLayoutExpression> compiled = format.Compiled;
        if (!compiled) {
            std::optional<CLayoutExpression> e = CompileLayoutExpression(format.Expression);
            if (!e)
                return result;
            compiled = std::make_shared<const CLayoutExpression>(std::move(*e));
        }
        auto matches = [&](std::u16string_view w) { return compiled->Matches(w, format.Cancelled); };
        std::u16string w(text);
        if (!matches(w)) {
            // Marks recognition put at either end (quotes, points, specks) are dropped first.
            const std::u16string_view trimmed = trimValue(text);
            if (trimmed.size() != text.size() && !trimmed.empty()) {
                w.assign(trimmed.begin(), trimmed.end());
                quality *= 0.9;
            }
        }
        if (!matches(w)) {
            const std::optional<std::u16string> repaired = withLookAlikes(*compiled, w, wordCount, format.Cancelled);
            if (!repaired)
                return result;
            int changes = 0;
            for (size_t i = 0; i < w.size(); i++)
                changes += (*repaired)[i] != w[i];
            w = *repaired;
            quality *= std::pow(0.85, changes);
        }
        value = w;
    }
    // A chain is told by its expression or by its alphabet parts: the parts an expression's
    // element keeps from before (or learnt from a drawn label and number) do not weigh.
    if (!format.UseExpression && !format.Parts.empty()) {
        int outside = 0;
        std::vector<int> counts(format.Parts.size());
        for (char16_t c : letters) {
            bool in = false;
            for (size_t k = 0; k < format.Parts.size(); k++)
                if (format.Parts[k].Letters.Str().find(c) != std::u16string::npos) {
                    counts[k]++;
                    in = true;
                }
            outside += !in;
        }
        const double n = double(letters.size());
        for (size_t k = 0; k < format.Parts.size(); k++) {
            const double need = format.Parts[k].Part;
            if (need > 0 && counts[k] / n < need)
                quality *= std::max(0.0, 1 - 2 * (need - counts[k] / n) / need);
        }
        const double excess = outside / n - format.NonAlphabetPart;
        if (excess > 1e-9)
            quality *= std::max(0.0, 1 - 4 * excess);
    }
    if (quality <= 0)
        return result;
    result.Found = true;
    result.Value = value;
    result.Quality = quality;
    return result;
}

} // namespace MorvathStudio::Matching
