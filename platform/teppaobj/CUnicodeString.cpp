/*
 * Builds, searches, edits and converts UTF-16 text kept in one std::u16string. Positions and
 * lengths are counted in code units, so a character beyond U+FFFF takes two. UTF-8 input passes
 * through FromUtf8 and output through ToUtf8, both of which put U+FFFD in place of malformed data.
 * Case mapping and folding come from ICU, while number parsing first narrows the text to ASCII and
 * then uses std::from_chars, which does not depend on the locale. The cutting and inserting
 * methods bring counts and positions into range before they call the standard string, which would
 * throw on a start past the end.
 */
#include "teppaobj/CUnicodeString.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace TObj {

namespace {

int clampCount(int count, int length)
{
    if (count < 0) return 0;
    return count > length ? length : count;
}

bool isSpace(char16_t ch)
{
    return u_isUWhiteSpace(ch) || ch == u'\t' || ch == u'\r' || ch == u'\n';
}

// Maps case in two ICU calls, one to measure and one to write, because the length can change:
// upper-casing "ß" gives "SS". The empty locale name selects ICU's root locale, so the result does
// not vary with the user's language. If ICU fails, the text comes back unchanged.
std::u16string caseMapped(const std::u16string& text, bool upper)
{
    if (text.empty()) return text;
    UErrorCode status = U_ZERO_ERROR;
    const auto* src = reinterpret_cast<const UChar*>(text.data());
    const int srcLength = static_cast<int>(text.size());
    int needed = upper ? u_strToUpper(nullptr, 0, src, srcLength, "", &status)
                       : u_strToLower(nullptr, 0, src, srcLength, "", &status);
    std::u16string result(static_cast<size_t>(needed), u'\0');
    // The measuring call leaves a buffer overflow status behind, and ICU functions do nothing when
    // entered with a failure status, so it must be reset before the second call.
    status = U_ZERO_ERROR;
    auto* dest = reinterpret_cast<UChar*>(result.data());
    if (upper)
        u_strToUpper(dest, needed, src, srcLength, "", &status);
    else
        u_strToLower(dest, needed, src, srcLength, "", &status);
    if (U_FAILURE(status)) return text;
    return result;
}

// Narrows the text to ASCII digits for the number parsers; any other character refuses.
bool numberText(const std::u16string& text, std::string& out)
{
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) begin++;
    while (end > begin && isSpace(text[end - 1])) end--;
    // Text that is empty or all white space is no number; this also guarantees that out[0] exists
    // below.
    if (begin == end) return false;
    out.clear();
    for (size_t i = begin; i < end; i++) {
        // Only non-ASCII characters are refused here. Letters or inner spaces get through and are
        // caught by the callers, which require from_chars to use up the whole string.
        if (text[i] > 0x7F) return false;
        out += static_cast<char>(text[i]);
    }
    // One sign at most: "+-5" is not a number.
    if (out[0] == '+') {
        // std::from_chars does not accept a leading plus, so it is removed; a lone "+" becomes
        // empty and is refused at the end.
        out.erase(0, 1);
        if (!out.empty() && out[0] == '-') return false;
    }
    return !out.empty();
}

// Writes value only on success, so a caller's default survives a refused text.
template <class T>
bool parseInteger(const std::u16string& text, T& value)
{
    std::string s;
    if (!numberText(text, s)) return false;
    T parsed{};
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with ptr at the
    // x; comparing ptr with the end refuses it. A value too large for T shows up in ec.
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    value = parsed;
    return true;
}

} // namespace

CUnicodeString::CUnicodeString(const char16_t* text) : m_text(text ? text : u"") {}

// Takes exactly length code units, embedded zeros included, so the caller must supply that many; a
// negative length or a null pointer gives empty text.
CUnicodeString::CUnicodeString(const char16_t* text, int length)
    : m_text(text ? std::u16string(text, static_cast<size_t>(length < 0 ? 0 : length)) : std::u16string())
{
}

CUnicodeString::CUnicodeString(const char* utf8) : CUnicodeString(FromUtf8(utf8 ? utf8 : "")) {}

CUnicodeString::CUnicodeString(const std::string& utf8) : CUnicodeString(FromUtf8(utf8)) {}

CUnicodeString::CUnicodeString(char16_t ch, int count) : m_text(static_cast<size_t>(count < 0 ? 0 : count), ch) {}

// Decodes one sequence per turn: the lead byte gives the number of continuation bytes and the
// smallest code point that needs that length. A bad sequence yields one U+FFFD and skips only its
// first byte, so decoding resumes at the very next byte and a valid character after a truncated
// sequence is kept.
CUnicodeString CUnicodeString::FromUtf8(std::string_view utf8)
{
    std::u16string out;
    // The byte count is enough, since no UTF-8 sequence decodes to more code units than it has
    // bytes.
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        char32_t cp = 0xFFFD;
        size_t extra = 0;
        char32_t minimum = 0;
        if (c < 0x80) { cp = c; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; minimum = 0x80; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; minimum = 0x800; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; minimum = 0x10000; }
        else { out += u'\uFFFD'; i++; continue; }
        bool ok = true;
        for (size_t k = 1; k <= extra; k++) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80. Surrogate
        // code points and values above 0x10FFFF are not valid in UTF-8 either.
        if (!ok || (extra > 0 && cp < minimum) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += u'\uFFFD';
            i++;
            continue;
        }
        i += extra + 1;
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits
            // 0x3D give D83D and whose lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return CUnicodeString(std::move(out));
}

// Encodes by range, six bits to each continuation byte: U+20AC becomes E2 82 AC. Surrogates are
// not checked here; ToUtf8 sorts them out before calling.
void CUnicodeString::AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Replaces lone surrogates with U+FFFD.
std::string CUnicodeString::ToUtf8() const
{
    std::string out;
    out.reserve(m_text.size());
    for (size_t i = 0; i < m_text.size(); i++) {
        const char16_t c = m_text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < m_text.size() && m_text[i + 1] >= 0xDC00 && m_text[i + 1] <= 0xDFFF) {
            // Reverses the split made in FromUtf8; the extra increment steps over the low
            // surrogate just used.
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (m_text[i + 1] - 0xDC00));
            i++;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

CUnicodeString CUnicodeString::Left(int count) const
{
    return CUnicodeString(m_text.substr(0, static_cast<size_t>(clampCount(count, Length()))));
}

CUnicodeString CUnicodeString::Right(int count) const
{
    const int n = clampCount(count, Length());
    return CUnicodeString(m_text.substr(static_cast<size_t>(Length() - n)));
}

// A negative first counts as 0 without shortening count, and a first past the end gives empty
// text. On "abcdef", Mid(2, 3) gives "cde" and Mid(4, 9) gives "ef".
CUnicodeString CUnicodeString::Mid(int first, int count) const
{
    first = clampCount(first, Length());
    const int rest = Length() - first;
    const int n = count < 0 ? rest : clampCount(count, rest);
    return CUnicodeString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(n)));
}

int CUnicodeString::Find(char16_t ch, int from) const
{
    if (from < 0) from = 0;
    if (from > Length()) return -1;
    const size_t pos = m_text.find(ch, static_cast<size_t>(from));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CUnicodeString::Find(const CUnicodeString& what, int from) const
{
    if (from < 0) from = 0;
    // A start equal to the length is allowed, so empty text is found there.
    if (from > Length()) return -1;
    const size_t pos = m_text.find(what.m_text, static_cast<size_t>(from));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CUnicodeString::FindNoCase(const CUnicodeString& what, int from) const
{
    // Simple case folding maps each code unit to one code unit, so positions in the folded
    // text are positions in this one.
    auto folded = [](const std::u16string& text) {
        std::u16string out(text);
        for (char16_t& ch : out)
            if (ch < 0xD800 || ch > 0xDFFF) ch = static_cast<char16_t>(u_foldCase(ch, U_FOLD_CASE_DEFAULT));
        return CUnicodeString(std::move(out));
    };
    return folded(m_text).Find(folded(what.m_text), from);
}

int CUnicodeString::FindLast(char16_t ch) const
{
    const size_t pos = m_text.rfind(ch);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CUnicodeString::FindLast(const CUnicodeString& what) const
{
    const size_t pos = m_text.rfind(what.m_text);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CUnicodeString::FindOneOf(const CUnicodeString& chars, int from) const
{
    if (from < 0) from = 0;
    if (from > Length()) return -1;
    const size_t pos = m_text.find_first_of(chars.m_text, static_cast<size_t>(from));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

bool CUnicodeString::StartsWith(const CUnicodeString& prefix) const { return m_text.starts_with(prefix.m_text); }

bool CUnicodeString::EndsWith(const CUnicodeString& suffix) const { return m_text.ends_with(suffix.m_text); }

// Scans left to right without overlap and never rescans inserted text: replacing "aa" by "b" in
// "aaa" gives "ba" and returns 1. The result is built aside and m_text stays intact until the end,
// so either argument may be this string itself.
int CUnicodeString::Replace(const CUnicodeString& what, const CUnicodeString& with)
{
    // Empty text would match at the same position forever.
    if (what.IsEmpty()) return 0;
    int count = 0;
    std::u16string out;
    size_t pos = 0;
    for (;;) {
        const size_t found = m_text.find(what.m_text, pos);
        if (found == std::u16string::npos) break;
        out.append(m_text, pos, found - pos);
        out += with.m_text;
        pos = found + what.m_text.size();
        count++;
    }
    if (count > 0) {
        out.append(m_text, pos, std::u16string::npos);
        m_text = std::move(out);
    }
    return count;
}

int CUnicodeString::Replace(char16_t what, char16_t with)
{
    int count = 0;
    for (auto& ch : m_text)
        if (ch == what) { ch = with; count++; }
    return count;
}

void CUnicodeString::Insert(int index, const CUnicodeString& text)
{
    index = clampCount(index, Length());
    m_text.insert(static_cast<size_t>(index), text.m_text);
}

void CUnicodeString::Delete(int index, int count)
{
    // An index outside the text deletes nothing, whereas a count beyond the end is cut by erase to
    // what is left.
    if (index < 0 || index >= Length() || count <= 0) return;
    m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
}

CUnicodeString& CUnicodeString::TrimLeft()
{
    size_t i = 0;
    while (i < m_text.size() && isSpace(m_text[i])) i++;
    m_text.erase(0, i);
    return *this;
}

CUnicodeString& CUnicodeString::TrimRight()
{
    size_t n = m_text.size();
    while (n > 0 && isSpace(m_text[n - 1])) n--;
    m_text.resize(n);
    return *this;
}

// Trimming the right end first leaves fewer code units for the left trim to shift.
CUnicodeString& CUnicodeString::Trim() { return TrimRight().TrimLeft(); }

CUnicodeString& CUnicodeString::TrimLeft(const CUnicodeString& chars)
{
    const size_t pos = m_text.find_first_not_of(chars.m_text);
    // No position found means that every character is in chars, so the whole text goes.
    m_text.erase(0, pos == std::u16string::npos ? m_text.size() : pos);
    return *this;
}

CUnicodeString& CUnicodeString::TrimRight(const CUnicodeString& chars)
{
    const size_t pos = m_text.find_last_not_of(chars.m_text);
    m_text.resize(pos == std::u16string::npos ? 0 : pos + 1);
    return *this;
}

CUnicodeString CUnicodeString::Trimmed() const
{
    CUnicodeString copy(*this);
    return copy.Trim();
}

CUnicodeString& CUnicodeString::MakeLower() { m_text = caseMapped(m_text, false); return *this; }

CUnicodeString& CUnicodeString::MakeUpper() { m_text = caseMapped(m_text, true); return *this; }

CUnicodeString CUnicodeString::Lower() const { return CUnicodeString(caseMapped(m_text, false)); }

CUnicodeString CUnicodeString::Upper() const { return CUnicodeString(caseMapped(m_text, true)); }

// Uses ICU's full case folding, so "ß" equals "ss" here, although FindNoCase, which folds unit by
// unit, does not match them. The result is reduced to -1, 0 or 1; if ICU fails, the plain code
// unit comparison decides.
int CUnicodeString::CompareNoCase(const CUnicodeString& other) const
{
    UErrorCode status = U_ZERO_ERROR;
    const int result = u_strCaseCompare(reinterpret_cast<const UChar*>(m_text.data()), Length(),
        reinterpret_cast<const UChar*>(other.m_text.data()), other.Length(), U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) return Compare(other);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

CUnicodeString CUnicodeString::FromInt(int64_t value) { return CUnicodeString(std::to_string(value)); }

CUnicodeString CUnicodeString::FromUInt(uint64_t value) { return CUnicodeString(std::to_string(value)); }

CUnicodeString CUnicodeString::FromDouble(double value)
{
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (ec != std::errc()) return CUnicodeString("0");
    return CUnicodeString(std::string(buffer, ptr));
}

bool CUnicodeString::ToInt(int& value) const { return parseInteger(m_text, value); }

bool CUnicodeString::ToInt64(int64_t& value) const { return parseInteger(m_text, value); }

bool CUnicodeString::ToUInt(unsigned& value) const
{
    std::string s;
    // A minus sign is refused even before zero: "-0" fails here, while ToInt reads it as 0.
    if (!numberText(m_text, s) || s[0] == '-') return false;
    return parseInteger(m_text, value);
}

bool CUnicodeString::ToDouble(double& value) const
{
    std::string s;
    if (!numberText(m_text, s)) return false;
    double parsed = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    // from_chars also reads "inf" and "nan", so the finite test is what refuses them.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Computes the Levenshtein distance with a single row of the table: row[j] is the cost of turning
// the part of a read so far into the first j units of b. From "ab" to "b" the row goes 0 1, then 1
// 1, then 2 1, and the last entry, 1, is the answer.
int EditDistance(std::u16string_view a, std::u16string_view b)
{
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j < row.size(); j++)
        row[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); i++) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); j++) {
            // The old row[j] is saved before it is overwritten, because the next column needs it
            // as its diagonal.
            const int above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

} // namespace TObj
