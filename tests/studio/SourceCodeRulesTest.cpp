#include <gtest/gtest.h>

#include <string>

#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Shared/SourceCodeRules.h"
#include "StudioProjectSupport.h"
#include "teppaobj/CException.h"

using namespace TObj;
using namespace MorvathStudio;
using namespace SourceCodeRules;

namespace {

class CToken : public ICodeToken {
public:
    CToken(int begin, int end, int kind) : m_begin(begin), m_end(end), m_kind(kind) {}
    int GetBegin() const override { return m_begin; }
    int GetEnd() const override { return m_end; }
    int GetKind() const override { return m_kind; }

private:
    int m_begin, m_end, m_kind;
};

struct CRange {
    int begin, end, kind;
};

// The styles as one digit per character, '|' for each line break's two characters.
std::string StylesOf(const char* text, std::initializer_list<CRange> ranges)
{
    CArray<CPtr<ICodeToken>> tokens;
    for (const CRange& r : ranges) tokens.Add(CPtr<ICodeToken>(new CToken(r.begin, r.end, r.kind)));
    const CUnicodeString joined(text);
    const std::vector<unsigned char> styles = TokenStyles(joined, tokens);
    std::string out;
    for (int i = 0; i < joined.Length(); i++) out += joined[i] == u'\r' || joined[i] == u'\n' ? '|' : char('0' + styles[i]);
    return out;
}

TEST(SourceTokenStyles, TheLowestRankWinsAndRunsToItsEndOrTheLineEnd)
{
    // A comment over a keyword is drawn as a comment; of two tokens of one rank the earlier one
    // wins; plain tokens (ranks 4) never win.
    EXPECT_EQ(StylesOf("if x", {{0, 2, 3}, {0, 4, 7}}), "7777");
    EXPECT_EQ(StylesOf("abcd", {{0, 4, 6}, {0, 4, 3}}), "6666");
    EXPECT_EQ(StylesOf("abcd", {{0, 4, 8}, {1, 2, 0}}), "0000");
    // A run goes on to the end of the winning token whatever starts inside it, and stops at
    // the line's end: a token across a line break starts again on the next line.
    EXPECT_EQ(StylesOf("ab cd", {{0, 5, 1}, {2, 3, 7}}), "11111");
    EXPECT_EQ(StylesOf("/* a\r\nb */ c", {{0, 10, 7}}), "7777||777700");
    // Uncovered characters and the line breaks stay plain.
    EXPECT_EQ(StylesOf("a.b\r\n", {{1, 2, 5}}), "050||");
}

TEST(SourceTokenStyles, AKindAboveNineIsAnInternalError)
{
    EXPECT_THROW(StylesOf("ab", {{0, 1, 10}}), CInternalException);
}

// The colours of a parse by the engine: a pre-search section of an element beside "Total".
TEST(SourceTokenStyles, ColoursOfAnEngineParse)
{
    StudioProjects::RegisterEngineModules();
    CPtr<ITemplate> layout = CreateEngineObject<ITemplate>(ON_Template);
    auto* compound = dynamic_cast<ICompoundElement*>(layout.Ptr());
    ASSERT_NE(compound, nullptr);
    if (layout->GetAlternativeCount() == 0) compound->CreateSubElement(ET_And, false, u"Layout", 0);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    root->CreateSubElement(ET_Currency, false, u"Total", -1);
    IElement* date = root->CreateSubElement(ET_Date, false, u"Date", -1);
    const ICodeSectionSupport* section = date->GetPreSearchCode();

    const CUnicodeString text(u"// below\r\nSearchArea.Below(Total, 5mm);\r\nvar s = \"x\";");
    CPtr<ICodeParseResult> parse(section->Parse(text));
    CArray<CPtr<ICodeToken>> tokens;
    parse->GetTokens(tokens);
    const std::vector<unsigned char> styles = TokenStyles(text, tokens);
    ASSERT_EQ(static_cast<int>(styles.size()), text.Length());
    auto styleAt = [&](const char16_t* word) { return int(styles[static_cast<size_t>(text.Find(word))]); };
    EXPECT_EQ(styleAt(u"// below"), STK_Comment);
    EXPECT_EQ(int(styles[text.Find(u"below") + 4]), STK_Comment) << "the comment runs to its line's end";
    EXPECT_EQ(int(styles[text.Find(u"\r\n")]), STK_Plain);
    EXPECT_EQ(styleAt(u"SearchArea"), STK_Keyword);
    EXPECT_EQ(styleAt(u"Below"), STK_Method);
    EXPECT_EQ(styleAt(u"5mm"), STK_Literal);
    EXPECT_EQ(styleAt(u"(Total"), STK_Symbol);
    EXPECT_EQ(styleAt(u"Total"), STK_Plain) << "element names are drawn plain";
    EXPECT_EQ(styleAt(u"var"), STK_Keyword);
    EXPECT_EQ(styleAt(u"\"x\""), STK_String);

    // A misspelt name is drawn as an error where it stands.
    const CUnicodeString wrong(u"SearchArea.Below(Totl, 5mm);");
    CPtr<ICodeParseResult> wrongParse(section->Parse(wrong));
    CArray<CPtr<ICodeToken>> wrongTokens;
    wrongParse->GetTokens(wrongTokens);
    EXPECT_EQ(int(TokenStyles(wrong, wrongTokens)[static_cast<size_t>(wrong.Find(u"Totl"))]), STK_Error);
}

TEST(SourceFind, SearchesLineByLineInBothDirections)
{
    const CUnicodeString text(u"Abc abc\r\nxabc\r\nab\r\nc");
    struct CCase {
        const char* what;
        int from;
        bool matchCase, down;
        int start;
    } cases[] = {
        {"abc", 0, false, true, 0},   // case ignored: the first word
        {"abc", 0, true, true, 4},    // case matched: the second
        {"abc", 1, false, true, 4},   // from inside the first match
        {"abc", 7, false, true, 10},  // from the line's end into the next line
        {"abc", 14, false, false, 10},// upwards: the last match before the point on its line
        {"abc", 10, false, false, 4}, // upwards from the match's start: the previous line's last
        {"abc", 15, false, true, -1}, // "ab\r\nc" is no match: never across a line break
        {"abc", 3, false, false, 0},
        {"zz", 0, false, true, -1},
        {"", 0, false, true, -1},
    };
    for (const CCase& c : cases) {
        const CMatch m = FindInText(text, CUnicodeString(c.what), c.from, c.matchCase, c.down);
        EXPECT_EQ(m.start, c.start) << c.what << " from " << c.from << (c.down ? " down" : " up");
        if (m.Found()) {
            EXPECT_EQ(m.end, m.start + 3);
        }
    }
}

TEST(SourceTextLimit, TheShellSettingIsKeptInASaneRange)
{
    EXPECT_EQ(ClampTextLimit(65536), 65536);
    EXPECT_EQ(ClampTextLimit(0), MinTextLimit);
    EXPECT_EQ(ClampTextLimit(-5), MinTextLimit);
    EXPECT_EQ(ClampTextLimit(2147483647), MaxTextLimit);
}

} // namespace
