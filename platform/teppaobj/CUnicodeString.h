#pragma once
// UTF-16 string of the base library. Text is held as UTF-16 code units; conversion to UTF-8
// happens only at the edges (files, paths, the UI toolkit).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace TObj {

class CUnicodeString {
public:
    CUnicodeString() = default;
    CUnicodeString(const char16_t* text);
    CUnicodeString(const char16_t* text, int length);
    CUnicodeString(std::u16string_view text) : m_text(text) {}
    CUnicodeString(const std::u16string& text) : m_text(text) {}
    CUnicodeString(std::u16string&& text) : m_text(std::move(text)) {}
    // UTF-8 text (plain ASCII literals included); invalid sequences become U+FFFD.
    CUnicodeString(const char* utf8);
    CUnicodeString(const std::string& utf8);
    CUnicodeString(char16_t ch, int count);

    static CUnicodeString FromUtf8(std::string_view utf8);
    std::string ToUtf8() const;
    // Appends one code point in UTF-8.
    static void AppendUtf8(std::string& out, char32_t codePoint);

    int Length() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const char16_t* Ptr() const { return m_text.c_str(); }
    const std::u16string& Str() const { return m_text; }
    std::u16string& Str() { return m_text; }
    std::u16string_view View() const { return m_text; }

    char16_t operator[](int index) const { return m_text[static_cast<size_t>(index)]; }
    char16_t& operator[](int index) { return m_text[static_cast<size_t>(index)]; }
    void SetAt(int index, char16_t ch) { m_text[static_cast<size_t>(index)] = ch; }
    char16_t Last() const { return m_text.empty() ? u'\0' : m_text.back(); }

    CUnicodeString Left(int count) const;
    CUnicodeString Right(int count) const;
    // Substring from `first`; a negative count takes the rest.
    CUnicodeString Mid(int first, int count = -1) const;

    // Positions are code-unit indices; -1 when not found.
    int Find(char16_t ch, int from = 0) const;
    int Find(const CUnicodeString& what, int from = 0) const;
    int FindNoCase(const CUnicodeString& what, int from = 0) const;
    int FindLast(char16_t ch) const;
    int FindLast(const CUnicodeString& what) const;
    int FindOneOf(const CUnicodeString& chars, int from = 0) const;
    bool StartsWith(const CUnicodeString& prefix) const;
    bool EndsWith(const CUnicodeString& suffix) const;

    // Replaces every occurrence; returns how many were replaced.
    int Replace(const CUnicodeString& what, const CUnicodeString& with);
    int Replace(char16_t what, char16_t with);
    void Insert(int index, const CUnicodeString& text);
    void Delete(int index, int count = 1);

    // Trimming without arguments removes white space (Unicode-aware).
    CUnicodeString& TrimLeft();
    CUnicodeString& TrimRight();
    CUnicodeString& Trim();
    CUnicodeString& TrimLeft(const CUnicodeString& chars);
    CUnicodeString& TrimRight(const CUnicodeString& chars);
    CUnicodeString Trimmed() const;

    CUnicodeString& MakeLower();
    CUnicodeString& MakeUpper();
    CUnicodeString Lower() const;
    CUnicodeString Upper() const;

    int Compare(const CUnicodeString& other) const { return m_text.compare(other.m_text); }
    // Case-insensitive comparison by Unicode case folding.
    int CompareNoCase(const CUnicodeString& other) const;
    bool EqualsNoCase(const CUnicodeString& other) const { return CompareNoCase(other) == 0; }
    // Comparison functions for sorting and hash tables.
    static int Cmp(const CUnicodeString& a, const CUnicodeString& b) { return a.Compare(b); }
    static int CmpNoCase(const CUnicodeString& a, const CUnicodeString& b) { return a.CompareNoCase(b); }
    static size_t HashKey(const CUnicodeString& s) { return std::hash<std::u16string>()(s.m_text); }

    CUnicodeString& operator+=(const CUnicodeString& other) { m_text += other.m_text; return *this; }
    CUnicodeString& operator+=(char16_t ch) { m_text += ch; return *this; }
    friend CUnicodeString operator+(CUnicodeString a, const CUnicodeString& b) { a += b; return a; }
    friend CUnicodeString operator+(CUnicodeString a, char16_t b) { a += b; return a; }
    friend CUnicodeString operator+(const char16_t* a, const CUnicodeString& b) { return CUnicodeString(a) + b; }
    friend CUnicodeString operator+(const char* a, const CUnicodeString& b) { return CUnicodeString(a) + b; }
    friend bool operator==(const CUnicodeString& a, const CUnicodeString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CUnicodeString& a, const char16_t* b) { return a.m_text == b; }
    friend bool operator<(const CUnicodeString& a, const CUnicodeString& b) { return a.m_text < b.m_text; }
    friend auto operator<=>(const CUnicodeString& a, const CUnicodeString& b) { return a.m_text <=> b.m_text; }

    // Decimal numbers. The strict conversions accept optional surrounding white space and a sign,
    // and refuse anything else: empty text, stray characters and values out of range.
    static CUnicodeString FromInt(int64_t value);
    static CUnicodeString FromUInt(uint64_t value);
    // Shortest text that reads back to the same double.
    static CUnicodeString FromDouble(double value);
    bool ToInt(int& value) const;
    bool ToInt64(int64_t& value) const;
    bool ToUInt(unsigned& value) const;
    bool ToDouble(double& value) const;

private:
    std::u16string m_text;
};

// How many code units one text has to change, insert or drop to read the other.
int EditDistance(std::u16string_view a, std::u16string_view b);

} // namespace TObj

template <>
struct std::hash<TObj::CUnicodeString> {
    size_t operator()(const TObj::CUnicodeString& s) const noexcept { return std::hash<std::u16string>()(s.Str()); }
};
