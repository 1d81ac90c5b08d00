#pragma once
// The line-oriented text form of layouts and classifiers: each line is a keyword followed by
// values (bare words or quoted texts) and, when the object has parts, an opening brace; a
// closing brace stands alone on its line. Texts are quoted with backslash escapes, so that
// every value stays on one line. See docs/layout-description.md.
#include "CModelError.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/QuotedText.h"

#include <string>
#include <vector>

// One value of a line.
struct CTextToken {
    TObj::CUnicodeString Text;
    bool Quoted = false;
};

// One line with the lines of its braces.
struct CTextNode {
    TObj::CUnicodeString Keyword;
    std::vector<CTextToken> Values;
    std::vector<CTextNode> Children;
    int Line = 0;
};

// A fault of a text at a line; reading stops at the first one. The key is a text key with
// the line as its first parameter and `Detail` as its second.
struct CTextFailure {
    int Line;
    const char* Key;
    TObj::CUnicodeString Detail;
};

// An error of a layout text, with the line it was found at.
class CLayoutTextError : public CModelError {
public:
    explicit CLayoutTextError(const CTextFailure& failure);
    int GetLine() const { return m_line; }

private:
    int m_line;
};

// Text keys of the failures.
extern const char* const ERR_TEXT_SYNTAX;            // %1 line, %2 what was found
extern const char* const ERR_TEXT_UNKNOWN_KEYWORD;   // %1 line, %2 keyword
extern const char* const ERR_TEXT_BAD_VALUE;         // %1 line, %2 keyword
extern const char* const ERR_TEXT_UNKNOWN_REFERENCE; // %1 line, %2 name
extern const char* const ERR_TEXT_NOT_DESCRIPTION;   // %1 line, %2 kind expected
extern const char* const ERR_TEXT_NEWER_FORMAT;      // %1 line, %2 version
extern const char* const ERR_TEXT_DUPLICATE_COLUMN;  // %1 line, %2 name

// Splits a text into its lines' tree; raises CTextFailure on a syntax fault.
std::vector<CTextNode> ParseLayoutText(const TObj::CUnicodeString& text);

// Writes lines with indentation by depth.
class CTextLines {
public:
    // A line of a keyword and its values; `open` ends it with a brace and indents what follows.
    void Add(const char16_t* keyword, const std::vector<TObj::CUnicodeString>& values = {}, bool open = false);
    void Close();
    TObj::CUnicodeString Text() const { return m_text; }

private:
    TObj::CUnicodeString m_text;
    int m_depth = 0;
};

// Value forms. Texts are quoted as every text file of the studio quotes them.
using TObj::QuoteText;
TObj::CUnicodeString FormatDouble(double value);
TObj::CUnicodeString FormatBool(bool value);

// Value readers: each takes the token at `index` of `node` and raises the bad-value failure
// for the node when it is missing or malformed.
class CValueReader {
public:
    explicit CValueReader(const CTextNode& node) : m_node(node) {}
    bool AtEnd() const { return m_index >= static_cast<int>(m_node.Values.size()); }
    int Remaining() const { return static_cast<int>(m_node.Values.size()) - m_index; }
    const CTextToken& Peek() const;
    TObj::CUnicodeString Text();     // a quoted text
    TObj::CUnicodeString Word();     // a bare word
    int Int();
    double Double();
    bool Bool();
    // A word that must be one of `names`; answers its index.
    int Choice(const char16_t* const* names, int count);
    // Every value was used.
    void End() const;
    [[noreturn]] void Fail() const;

private:
    const CTextNode& m_node;
    int m_index = 0;
};
