#include "LayoutExpressions.h"

#include <vector>

namespace MorvathStudio {

namespace {

// The case of the letters of a range of code points. Many alphabets pair each capital with its
// small letter next to it, the capital on an even (or odd) code point; letters of mixed or no case
// count as both.
enum class TCase { Capital, Small, EvenCapital, OddCapital, Both };

struct CLetterRange {
    char32_t First, Last;
    TCase Case;
};

const CLetterRange letterRanges[] = {
    {U'A', U'Z', TCase::Capital}, {U'a', U'z', TCase::Small},
    // Latin-1
    {0xC0, 0xD6, TCase::Capital}, {0xD8, 0xDE, TCase::Capital}, {0xDF, 0xF6, TCase::Small}, {0xF8, 0xFF, TCase::Small},
    // Latin Extended-A
    {0x100, 0x137, TCase::EvenCapital}, {0x138, 0x138, TCase::Small}, {0x139, 0x148, TCase::OddCapital},
    {0x149, 0x149, TCase::Small}, {0x14A, 0x177, TCase::EvenCapital}, {0x178, 0x178, TCase::Capital},
    {0x179, 0x17E, TCase::OddCapital}, {0x17F, 0x17F, TCase::Small},
    // Latin Extended-B
    {0x180, 0x1CC, TCase::Both}, {0x1CD, 0x1DC, TCase::OddCapital}, {0x1DD, 0x1DD, TCase::Small},
    {0x1DE, 0x1EF, TCase::EvenCapital}, {0x1F0, 0x1F7, TCase::Both}, {0x1F8, 0x21F, TCase::EvenCapital},
    {0x220, 0x221, TCase::Both}, {0x222, 0x233, TCase::EvenCapital}, {0x234, 0x24F, TCase::Both},
    // Greek
    {0x386, 0x386, TCase::Capital}, {0x388, 0x38A, TCase::Capital}, {0x38C, 0x38C, TCase::Capital},
    {0x38E, 0x38F, TCase::Capital}, {0x390, 0x390, TCase::Small}, {0x391, 0x3A1, TCase::Capital},
    {0x3A3, 0x3AB, TCase::Capital}, {0x3AC, 0x3CE, TCase::Small},
    // Cyrillic
    {0x400, 0x42F, TCase::Capital}, {0x430, 0x45F, TCase::Small}, {0x460, 0x481, TCase::EvenCapital},
    {0x48A, 0x4BF, TCase::EvenCapital}, {0x4C0, 0x4C0, TCase::Capital}, {0x4C1, 0x4CE, TCase::OddCapital},
    {0x4CF, 0x4CF, TCase::Small}, {0x4D0, 0x52F, TCase::EvenCapital},
    // Latin Extended Additional
    {0x1E00, 0x1E95, TCase::EvenCapital}, {0x1E96, 0x1E9D, TCase::Small}, {0x1E9E, 0x1E9E, TCase::Capital},
    {0x1E9F, 0x1E9F, TCase::Small}, {0x1EA0, 0x1EFF, TCase::EvenCapital},
};

bool isCapital(TCase c, char32_t ch)
{
    return c == TCase::Capital || c == TCase::Both || (c == TCase::EvenCapital && ch % 2 == 0) || (c == TCase::OddCapital && ch % 2 == 1);
}

bool isSmall(TCase c, char32_t ch)
{
    return c == TCase::Small || c == TCase::Both || (c == TCase::EvenCapital && ch % 2 == 1) || (c == TCase::OddCapital && ch % 2 == 0);
}

// The inside of a bracket expression matching the letters `wanted` accepts, runs written as ranges.
template <typename F>
std::wstring letterClass(F wanted)
{
    std::wstring body;
    char32_t runStart = 0, runEnd = 0;
    bool inRun = false;
    auto flush = [&] {
        if (!inRun) return;
        body += wchar_t(runStart);
        if (runEnd > runStart) {
            if (runEnd > runStart + 1) body += L'-';
            body += wchar_t(runEnd);
        }
        inRun = false;
    };
    for (const CLetterRange& r : letterRanges)
        for (char32_t ch = r.First; ch <= r.Last; ch++) {
            if (!wanted(r.Case, ch)) continue;
            if (inRun && ch == runEnd + 1) {
                runEnd = ch;
                continue;
            }
            flush();
            runStart = runEnd = ch;
            inRun = true;
        }
    flush();
    return body;
}

const std::wstring& capitals()
{
    static const std::wstring set = L"[" + letterClass(isCapital) + L"]";
    return set;
}

const std::wstring& smalls()
{
    static const std::wstring set = L"[" + letterClass(isSmall) + L"]";
    return set;
}

const std::wstring& lettersAndDigits()
{
    static const std::wstring set = L"[0-9" + letterClass([](TCase c, char32_t ch) { return isCapital(c, ch) || isSmall(c, ch); }) + L"]";
    return set;
}

std::u32string codePoints(std::u16string_view text)
{
    std::u32string points;
    for (size_t i = 0; i < text.size(); i++) {
        char32_t ch = text[i];
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ch = 0x10000 + ((ch - 0xD800) << 10) + (text[++i] - 0xDC00);
        points += ch;
    }
    return points;
}

// A character for itself: ASCII punctuation is escaped, everything else is plain in ECMAScript.
void appendLiteral(std::wstring& out, char32_t ch)
{
    if (ch < 0x80 && ch > U' ' && !(ch >= U'0' && ch <= U'9') && !(ch >= U'A' && ch <= U'Z') && !(ch >= U'a' && ch <= U'z'))
        out += L'\\';
    out += wchar_t(ch);
}

class CTranslator {
public:
    explicit CTranslator(std::u16string_view expression) : m_in(codePoints(expression)) {}

    std::optional<std::wstring> Run()
    {
        while (m_pos < m_in.size())
            if (!step()) return std::nullopt;
        if (!m_groups.empty()) return std::nullopt;
        return m_out;
    }

private:
    static constexpr size_t none = std::wstring::npos;

    bool atEnd() const { return m_pos >= m_in.size(); }

    void beginElement()
    {
        m_element = m_out.size();
        m_repeated = false;
    }

    // A repeat applies to the element just before it; a repeated element repeated again is
    // grouped first, as the regular-expression engine refuses two repeats in a row.
    bool repeat(const std::wstring& quantifier)
    {
        if (m_element == none) return false;
        if (m_repeated) {
            m_out.insert(m_element, L"(?:");
            m_out += L')';
        }
        m_out += quantifier;
        m_repeated = true;
        return true;
    }

    // A count in braces: up to nine digits, or none.
    std::optional<long> number()
    {
        long value = -1;
        int digits = 0;
        while (!atEnd() && m_in[m_pos] >= U'0' && m_in[m_pos] <= U'9') {
            if (++digits > 9) return std::nullopt;
            value = (value < 0 ? 0 : value * 10) + long(m_in[m_pos++] - U'0');
        }
        return value;
    }

    bool braces()
    {
        const std::optional<long> min = number();
        if (!min) return false;
        bool range = false;
        std::optional<long> max = *min;
        if (!atEnd() && (m_in[m_pos] == U'-' || m_in[m_pos] == U',')) {
            m_pos++;
            range = true;
            max = number();
            if (!max) return false;
        }
        if (atEnd() || m_in[m_pos++] != U'}') return false;
        if (!range && *min < 0) return false; // "{}"
        const long low = std::max(*min, 0L);
        if (*max >= 0 && *max < low) return false;
        std::wstring quantifier = L"{" + std::to_wstring(low);
        if (range) quantifier += L"," + (*max >= 0 ? std::to_wstring(*max) : std::wstring());
        return repeat(quantifier + L"}");
    }

    bool quoted()
    {
        std::u32string text;
        for (;;) {
            if (atEnd()) return false;
            const char32_t ch = m_in[m_pos++];
            if (ch == U'"') {
                if (atEnd() || m_in[m_pos] != U'"') break;
                m_pos++;
            }
            text += ch;
        }
        beginElement();
        if (text.size() != 1) m_out += L"(?:";
        for (char32_t ch : text)
            appendLiteral(m_out, ch);
        if (text.size() != 1) m_out += L')';
        return true;
    }

    bool set()
    {
        std::wstring body;
        if (!atEnd() && m_in[m_pos] == U'^') {
            body += L'^';
            m_pos++;
        }
        bool empty = true;
        for (;;) {
            if (atEnd()) return false;
            const char32_t first = m_in[m_pos++];
            if (first == U']') break;
            empty = false;
            appendLiteral(body, first);
            // A dash between two characters makes a range; first or last it is itself.
            if (m_pos + 1 < m_in.size() && m_in[m_pos] == U'-' && m_in[m_pos + 1] != U']') {
                const char32_t last = m_in[m_pos + 1];
                if (last < first) return false;
                m_pos += 2;
                body += L'-';
                appendLiteral(body, last);
            }
        }
        if (empty) return false;
        beginElement();
        m_out += L'[' + body + L']';
        return true;
    }

    bool step()
    {
        const char32_t ch = m_in[m_pos++];
        switch (ch) {
        case U'*':
            beginElement();
            m_out += L"[\\s\\S]*";
            m_repeated = true;
            return true;
        case U'C':
            beginElement();
            m_out += L"[\\s\\S]";
            return true;
        case U'A':
            beginElement();
            m_out += capitals();
            return true;
        case U'a':
            beginElement();
            m_out += smalls();
            return true;
        case U'X':
            beginElement();
            m_out += lettersAndDigits();
            return true;
        case U'N':
            beginElement();
            m_out += L"[0-9]";
            return true;
        case U'(':
            m_groups.push_back(m_out.size());
            m_out += L"(?:";
            m_element = none;
            return true;
        case U')':
            if (m_groups.empty()) return false;
            m_out += L')';
            m_element = m_groups.back();
            m_repeated = false;
            m_groups.pop_back();
            return true;
        case U'|':
            m_out += L'|';
            m_element = none;
            return true;
        case U'{': return braces();
        case U'?': return repeat(L"?");
        case U'+': return repeat(L"+");
        case U'"': return quoted();
        case U'[': return set();
        default:
            beginElement();
            appendLiteral(m_out, ch);
            return true;
        }
    }

    std::u32string m_in;
    size_t m_pos = 0;
    std::wstring m_out;
    size_t m_element = none; // where the element a repeat would apply to starts in m_out
    bool m_repeated = false;
    std::vector<size_t> m_groups; // where each open group starts in m_out
};

} // namespace

std::optional<std::wstring> TranslateLayoutExpression(std::u16string_view expression)
{
    return CTranslator(expression).Run();
}

std::optional<std::wregex> CompileLayoutExpression(std::u16string_view expression)
{
    const std::optional<std::wstring> translated = TranslateLayoutExpression(expression);
    if (!translated) return std::nullopt;
    try {
        return std::wregex(*translated, std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        return std::nullopt;
    }
}

bool IsValidLayoutExpression(std::u16string_view expression)
{
    return CompileLayoutExpression(expression).has_value();
}

} // namespace MorvathStudio
