/*
 * Expands a printf-style format into UTF-16 text. The formatter copies plain characters and parses
 * each conversion itself; for numbers it rebuilds a narrow specification whose length modifier
 * fits the stored argument and lets snprintf print it, while texts and characters are cut and
 * padded here. Arguments are used strictly from left to right, those for "*" before the value they
 * belong to. A mismatch ends in an internal error instead of reading a wrong type.
 */
#include "teppaobj/Format.h"

#include <cstdio>
#include <string>

#include "teppaobj/CException.h"

namespace TObj {

namespace {

bool isIn(char16_t ch, const char* set)
{
    for (; *set; set++)
        if (ch == static_cast<unsigned char>(*set)) return true;
    return false;
}

// Borrows the format and the argument array, so both must outlive it. The argument position just
// moves forward, so one object serves one Run.
class CFormatter {
public:
    CFormatter(const CUnicodeString& format, const CFormatArg* args, int count)
        : m_format(format.Str()), m_args(args), m_count(count)
    {
    }

    CUnicodeString Run()
    {
        std::u16string out;
        size_t i = 0;
        while (i < m_format.size()) {
            const char16_t ch = m_format[i++];
            if (ch != u'%') {
                out += ch;
                continue;
            }
            // "%%" is recognised just when the two signs are adjacent; "%5%" goes to conversion()
            // and ends as an internal error.
            if (i < m_format.size() && m_format[i] == u'%') {
                out += u'%';
                i++;
                continue;
            }
            // conversion() moves `i` past the conversion character, so scanning resumes with the
            // text after it.
            out += conversion(i);
        }
        return CUnicodeString(std::move(out));
    }

private:
    const std::u16string& m_format;
    const CFormatArg* m_args;
    int m_count;
    int m_next = 0;

    const CFormatArg& nextArg()
    {
        if (m_next >= m_count) TOBJ_INTERNAL_ERROR();
        return m_args[m_next++];
    }

    int64_t intArg()
    {
        const auto& value = nextArg().Value();
        if (const auto* v = std::get_if<int64_t>(&value)) return *v;
        if (const auto* v = std::get_if<uint64_t>(&value)) return static_cast<int64_t>(*v);
        TOBJ_INTERNAL_ERROR();
    }

    // Reads digits or "*"; -1 when neither is there.
    int number(size_t& i)
    {
        if (i < m_format.size() && m_format[i] == u'*') {
            i++;
            return static_cast<int>(intArg());
        }
        int value = -1;
        while (i < m_format.size() && m_format[i] >= u'0' && m_format[i] <= u'9') {
            value = (value < 0 ? 0 : value) * 10 + (m_format[i++] - u'0');
            // Checked after each digit, so the multiplication cannot overflow an int and the
            // largest number written as digits is 100000.
            if (value > 100000) TOBJ_INTERNAL_ERROR();
        }
        return value;
    }

    std::u16string conversion(size_t& i)
    {
        std::string flags;
        while (i < m_format.size() && isIn(m_format[i], "-+ #0")) flags += static_cast<char>(m_format[i++]);
        // Width, precision and value are fetched in this order: "%*.*f" with 8, 2 and 3.14159
        // gives "3.14" behind four spaces.
        int width = number(i);
        if (width < -1) { // a negative width from "*" means left alignment
            flags += '-';
            width = -width;
        }
        int precision = -1;
        if (i < m_format.size() && m_format[i] == u'.') {
            i++;
            const bool fromArgument = i < m_format.size() && m_format[i] == u'*';
            precision = number(i);
            // "." alone means 0; a negative precision from "*" means none.
            if (precision < 0 && !fromArgument) precision = 0;
            // Folds every negative precision into -1, the one mark for "none" tested below.
            if (precision < 0) precision = -1;
        }
        while (i < m_format.size() && isIn(m_format[i], "hlLqjzt")) i++;
        if (i >= m_format.size()) TOBJ_INTERNAL_ERROR();
        const char16_t conv = m_format[i++];

        std::string spec(1, '%');
        spec += flags;
        if (width >= 0) spec += std::to_string(width);
        // Precision is left out for texts and characters, which do not go through snprintf; for
        // texts it is applied as a cut further down.
        if (precision >= 0 && conv != u's' && conv != u'S' && conv != u'c' && conv != u'C') {
            spec += '.';
            spec += std::to_string(precision);
        }

        const auto& value = nextArg().Value();
        if (isIn(conv, "diuoxX")) {
            std::string text;
            if (const auto* v = std::get_if<int64_t>(&value)) {
                // Signed arguments were widened to 64 bits, so an int of -1 under "%x" prints
                // sixteen "f", not eight.
                const bool isSigned = conv == u'd' || conv == u'i';
                text = isSigned ? print(spec + "lld", static_cast<long long>(*v))
                                : print(spec + "ll" + static_cast<char>(conv), static_cast<unsigned long long>(*v));
            } else if (const auto* u = std::get_if<uint64_t>(&value)) {
                // An unsigned argument under "%d" is printed as unsigned, so the largest uint64_t
                // does not turn into -1.
                const char c = conv == u'd' || conv == u'i' ? 'u' : static_cast<char>(conv);
                text = print(spec + "ll" + c, static_cast<unsigned long long>(*u));
            } else {
                TOBJ_INTERNAL_ERROR();
            }
            return CUnicodeString::FromUtf8(text).Str();
        }
        if (isIn(conv, "fFeEgGaA")) {
            // Integers are accepted too: 3 under "%.1f" gives "3.0". Beyond 2^53 the conversion to
            // double may round.
            double d;
            if (const auto* v = std::get_if<double>(&value)) d = *v;
            else if (const auto* n = std::get_if<int64_t>(&value)) d = static_cast<double>(*n);
            else if (const auto* u = std::get_if<uint64_t>(&value)) d = static_cast<double>(*u);
            else TOBJ_INTERNAL_ERROR();
            return CUnicodeString::FromUtf8(print(spec + static_cast<char>(conv), d)).Str();
        }
        std::u16string text;
        if (conv == u's' || conv == u'S') {
            const auto* s = std::get_if<CUnicodeString>(&value);
            if (!s) TOBJ_INTERNAL_ERROR();
            text = s->Str();
            // Precision counts UTF-16 units: "%.2s" with "abc" gives "ab".
            if (precision >= 0 && static_cast<size_t>(precision) < text.size()) text.resize(static_cast<size_t>(precision));
        } else if (conv == u'c' || conv == u'C') {
            // A char16_t argument is stored as unsigned and an int as signed, so both are taken;
            // the value is cut to 16 bits.
            if (const auto* u = std::get_if<uint64_t>(&value)) text = std::u16string(1, static_cast<char16_t>(*u));
            else if (const auto* n = std::get_if<int64_t>(&value)) text = std::u16string(1, static_cast<char16_t>(*n));
            else TOBJ_INTERNAL_ERROR();
        } else {
            TOBJ_INTERNAL_ERROR();
        }
        // Padding is done with spaces whatever the "0" flag says: "%-5s" with "ab" gives "ab" and
        // three spaces.
        if (width > 0 && static_cast<size_t>(width) > text.size()) {
            const std::u16string pad(static_cast<size_t>(width) - text.size(), u' ');
            text = flags.find('-') != std::string::npos ? text + pad : pad + text;
        }
        return text;
    }

    template <class T>
    static std::string print(const std::string& spec, T value)
    {
        // The first call just measures. The buffer gets one more character for the terminating
        // zero, which is cut off again. `T` must match the length modifier in `spec`.
        const int n = std::snprintf(nullptr, 0, spec.c_str(), value);
        if (n < 0) TOBJ_INTERNAL_ERROR();
        std::string text(static_cast<size_t>(n) + 1, '\0');
        std::snprintf(text.data(), text.size(), spec.c_str(), value);
        text.resize(static_cast<size_t>(n));
        return text;
    }
};

} // namespace

// Arguments left over after the last conversion are ignored; `args` may be null when `count` is 0.
CUnicodeString FormatArgs(const CUnicodeString& format, const CFormatArg* args, int count)
{
    return CFormatter(format, args, count).Run();
}

} // namespace TObj
