/*
 * Reads and writes the line-based text form of a layout. For reading, each line is split into
 * tokens, and ParseLayoutText nests the lines into nodes by their braces; CValueReader then takes
 * the values of one node in order and checks their form. For writing, CTextLines puts out indented
 * lines whose values the caller has already formatted. Failures on the reading side are thrown as
 * CTextFailure with a line number, which CLayoutTextError turns into a model error.
 */
#include "CLayoutText.h"

#include "CModelObject.h"

#include "MorvathStudio/Types.h"
#include "teppaobj/CMessage.h"

#include <charconv>
#include <cmath>

using TObj::CUnicodeString;

// These keys travel in CTextFailure and name the message that CLayoutTextError fills with the line
// and the detail.
const char* const ERR_TEXT_SYNTAX = "ERR_KVT_TEXT_SYNTAX";
const char* const ERR_TEXT_UNKNOWN_KEYWORD = "ERR_KVT_TEXT_UNKNOWN_KEYWORD";
const char* const ERR_TEXT_BAD_VALUE = "ERR_KVT_TEXT_BAD_VALUE";
const char* const ERR_TEXT_UNKNOWN_REFERENCE = "ERR_KVT_TEXT_UNKNOWN_REFERENCE";
const char* const ERR_TEXT_NOT_DESCRIPTION = "ERR_KVT_TEXT_NOT_DESCRIPTION";
const char* const ERR_TEXT_NEWER_FORMAT = "ERR_KVT_TEXT_NEWER_FORMAT";
const char* const ERR_TEXT_DUPLICATE_COLUMN = "ERR_KVT_TEXT_DUPLICATE_COLUMN";

// The line is kept as a number too, apart from its place in the message text.
CLayoutTextError::CLayoutTextError(const CTextFailure& failure)
    : CModelError(TObj::CError(failure.Key).SubstParam(CUnicodeString::FromInt(failure.Line), failure.Detail),
          MorvathStudio::ES_Error),
      m_line(failure.Line)
{
}

namespace {

// An object at the model's deepest level still opens a brace for its parameter parts.
const size_t MaxDepth = CModelObject::MaxDepth + 1;

bool isSpace(char16_t ch)
{
    // The carriage return counts as a space, so lines ending in CR LF read the same as those
    // ending in LF.
    return ch == u' ' || ch == u'\t' || ch == u'\r';
}

// The tokens of one line; a brace is a bare word of its own.
std::vector<CTextToken> splitLine(const std::u16string& line, int lineNumber)
{
    std::vector<CTextToken> tokens;
    size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            i++;
            continue;
        }
        // A comment runs to the end of the line.
        if (line[i] == u'#') break;
        CTextToken token;
        if (line[i] == u'"') {
            // Remembered because quotes change the meaning: a quoted brace is a value, and Text
            // and Word each accept one kind.
            token.Quoted = true;
            switch (TObj::ReadQuotedText(line, i, token.Text, true)) {
            case TObj::QTE_None: break;
            case TObj::QTE_BadUnicodeEscape: throw CTextFailure{lineNumber, ERR_TEXT_SYNTAX, u"\\u"};
            // Relies on the index having been left at the character after the backslash, so the
            // message can show it.
            case TObj::QTE_UnknownEscape: throw CTextFailure{lineNumber, ERR_TEXT_SYNTAX, CUnicodeString(u"\\") + line[i]};
            default: throw CTextFailure{lineNumber, ERR_TEXT_SYNTAX, u"\""};
            }
        } else if (line[i] == u'{' || line[i] == u'}') {
            // A brace ends the word before it, so "Name{" gives two tokens.
            token.Text = CUnicodeString(std::u16string(1, line[i++]));
        } else {
            // A # inside a word is kept, as in a#b; it opens a comment just where a token would
            // start.
            while (i < line.size() && !isSpace(line[i]) && line[i] != u'"' && line[i] != u'{' && line[i] != u'}')
                token.Text += line[i++];
        }
        tokens.push_back(token);
    }
    return tokens;
}

bool isBrace(const CTextToken& token, char16_t brace)
{
    return !token.Quoted && token.Text.Length() == 1 && token.Text[0] == brace;
}

} // namespace

// Returns the top-level nodes. The lines "A {", "B 1" and "}" give one node A with a child B that
// has the value 1.
std::vector<CTextNode> ParseLayoutText(const CUnicodeString& text)
{
    std::vector<CTextNode> top;
    // The nodes whose braces are open, innermost last.
    std::vector<CTextNode*> open;
    // Where the next node goes: the last item is the child list of the innermost open node, so
    // this stack is one longer than the other.
    std::vector<std::vector<CTextNode>*> containers{&top};
    const std::u16string& all = text.Str();
    size_t start = 0;
    int lineNumber = 0;
    // The equal sign lets an empty last line through, which is then skipped for having no tokens.
    while (start <= all.size()) {
        size_t end = all.find(u'\n', start);
        if (end == std::u16string::npos) end = all.size();
        const std::u16string line = all.substr(start, end - start);
        start = end + 1;
        lineNumber++;
        std::vector<CTextToken> tokens = splitLine(line, lineNumber);
        if (tokens.empty()) continue;
        if (isBrace(tokens[0], u'}')) {
            // A closing brace stands alone on its line and must have a partner.
            if (tokens.size() != 1 || open.empty()) throw CTextFailure{lineNumber, ERR_TEXT_SYNTAX, u"}"};
            open.pop_back();
            containers.pop_back();
            continue;
        }
        if (tokens[0].Quoted || isBrace(tokens[0], u'{')) throw CTextFailure{lineNumber, ERR_TEXT_SYNTAX, tokens[0].Text};
        CTextNode node;
        node.Keyword = tokens[0].Text;
        node.Line = lineNumber;
        bool opens = false;
        for (size_t k = 1; k < tokens.size(); k++) {
            // A brace opens a block just at the end of the line; anywhere else it is an error.
            if (isBrace(tokens[k], u'{') && k + 1 == tokens.size()) {
                opens = true;
                break;
            }
            if (isBrace(tokens[k], u'{') || isBrace(tokens[k], u'}'))
                throw CTextFailure{lineNumber, ERR_TEXT_SYNTAX, tokens[k].Text};
            node.Values.push_back(tokens[k]);
        }
        containers.back()->push_back(node);
        if (opens) {
            // Deeper nesting than any description has would only exhaust the stack later.
            if (open.size() >= MaxDepth) throw CTextFailure{lineNumber, ERR_TEXT_SYNTAX, u"{"};
            // These pointers into vectors stay valid because a list gets no new node while its
            // last one is open: lines go to the innermost list until the brace closes.
            open.push_back(&containers.back()->back());
            containers.push_back(&open.back()->Children);
        }
        if (end == all.size()) break;
    }
    // Reports the line where the innermost unclosed block began, not the end of the text.
    if (!open.empty()) throw CTextFailure{open.back()->Line, ERR_TEXT_SYNTAX, u"{"};
    return top;
}

void CTextLines::Add(const char16_t* keyword, const std::vector<CUnicodeString>& values, bool open)
{
    // The depth is raised after the line is built, so an opening line keeps its parent's indent
    // and its children get two more spaces.
    for (int i = 0; i < m_depth; i++) m_text += u"  ";
    m_text += keyword;
    for (const CUnicodeString& value : values) m_text += u" " + value;
    if (open) {
        m_text += u" {";
        m_depth++;
    }
    m_text += u"\n";
}

void CTextLines::Close()
{
    TOBJ_PRESUME(m_depth > 0);
    // Lowered before indenting, so the brace lines up with the line that opened the block.
    m_depth--;
    for (int i = 0; i < m_depth; i++) m_text += u"  ";
    m_text += u"}\n";
}


CUnicodeString FormatDouble(double value)
{
    // The shortest form that reads back to the same value.
    char buffer[64];
    // Does not depend on the locale, so the decimal sign is a point everywhere: 0.5 gives 0.5 and
    // 150 gives 150.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // No terminating zero is written, so the length comes from the end pointer.
    return CUnicodeString::FromUtf8(std::string_view(buffer, result.ptr - buffer));
}

CUnicodeString FormatBool(bool value)
{
    return value ? u"true" : u"false";
}

// Does not move on, so the same token can be read next. A missing value fails like a malformed
// one.
const CTextToken& CValueReader::Peek() const
{
    if (AtEnd()) Fail();
    return m_node.Values[m_index];
}

void CValueReader::Fail() const
{
    // Names the keyword and line of the node, not the value at fault. It always throws, which is
    // why Bool and Choice may end with it.
    throw CTextFailure{m_node.Line, ERR_TEXT_BAD_VALUE, m_node.Keyword};
}

CUnicodeString CValueReader::Text()
{
    const CTextToken& token = Peek();
    // Checked before the index moves, so a bare word is not consumed.
    if (!token.Quoted) Fail();
    m_index++;
    return token.Text;
}

CUnicodeString CValueReader::Word()
{
    const CTextToken& token = Peek();
    if (token.Quoted) Fail();
    m_index++;
    return token.Text;
}

int CValueReader::Int()
{
    const std::string text = Word().ToUtf8();
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be used up: 12x fails, as does a number too large for int.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) Fail();
    return value;
}

double CValueReader::Double()
{
    const std::string text = Word().ToUtf8();
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The finite check is needed because from_chars also accepts inf and nan.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) Fail();
    return value;
}

bool CValueReader::Bool()
{
    const CUnicodeString word = Word();
    if (word == u"true") return true;
    if (word == u"false") return false;
    Fail();
}

// Returns the position of the word in the table, so the order of names must match the values the
// caller expects.
int CValueReader::Choice(const char16_t* const* names, int count)
{
    const CUnicodeString word = Word();
    for (int i = 0; i < count; i++)
        if (word == names[i]) return i;
    Fail();
}

void CValueReader::End() const
{
    // Called after the expected values, this turns a surplus one into an error instead of ignoring
    // it.
    if (!AtEnd()) Fail();
}
