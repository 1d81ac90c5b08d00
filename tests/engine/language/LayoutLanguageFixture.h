/*
 * Builds a fresh layout for each test and turns what the language reports into plain values that
 * can be compared and printed. The texts are loaded once per suite, before its first test; then
 * each test gets a new fixture object with its own layout, and SetUp fills the element pointers,
 * parent before child. A test takes a code section from one of those elements and hands it with
 * some code to a helper, which parses or compiles it and copies the result into standard vectors.
 */
#pragma once
// A small layout to write code against: an alternative with a static text "Title", an amount
// "Total", a repeatable group "Items" holding a group "Row" with an amount "Amount", a text
// block, and the language's texts loaded.
#include "CTemplate.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// Half-open range of characters: "Title" at the start of a text is {0, 5}. Ordering by Begin, then
// End, then Kind gives two tokens over the same characters a fixed order.
struct CTokenRange {
    int Begin;
    int End;
    int Kind;
    friend bool operator==(const CTokenRange&, const CTokenRange&) = default;
    friend bool operator<(const CTokenRange& a, const CTokenRange& b)
    {
        return std::tie(a.Begin, a.End, a.Kind) < std::tie(b.Begin, b.End, b.Kind);
    }
};

// GoogleTest finds this through argument-dependent lookup, so a failed comparison shows the ranges
// instead of raw bytes.
inline void PrintTo(const CTokenRange& token, std::ostream* out)
{
    *out << "{" << token.Begin << ", " << token.End << ", " << token.Kind << "}";
}

// Text is UTF-8, so that tests can search it with std::string::find.
struct CFaultSeen {
    int Position;
    int Severity;
    std::string Text;
};

class LayoutLanguageFixture : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char* source = std::getenv("PRAXEL_SOURCE_DIR");
        // Has to come before the next line: building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(TObj::AddResourceModule(TObj::CUnicodeString(std::string(source) + "/resources/texts/layoutlanguage.rsrc")));
    }

    void SetUp() override
    {
        alternative = dynamic_cast<MorvathStudio::ICompoundElement*>(layout->GetAlternative(0));
        title = alternative->CreateSubElement(MorvathStudio::ET_StaticText, false, u"Title", -1);
        total = alternative->CreateSubElement(MorvathStudio::ET_Currency, false, u"Total", -1);
        items = alternative->CreateSubElement(MorvathStudio::ET_Repeatable, false, u"Items", -1);
        row = compound(items)->CreateSubElement(MorvathStudio::ET_And, false, u"Row", -1);
        amount = compound(row)->CreateSubElement(MorvathStudio::ET_Currency, false, u"Amount", -1);
        block = dynamic_cast<MorvathStudio::IBlocks*>(layout->GetBlocks())->CreateBlock(MorvathStudio::BT_Text, false, -1);
    }

    static MorvathStudio::ICompoundElement* compound(MorvathStudio::IElement* element)
    {
        return dynamic_cast<MorvathStudio::ICompoundElement*>(element);
    }
    static MorvathStudio::ITemplateObject* object(MorvathStudio::IElement* element)
    {
        return dynamic_cast<MorvathStudio::ITemplateObject*>(element);
    }

    // Sorted, so that an expected list does not depend on the order in which GetTokens gives the
    // tokens.
    std::vector<CTokenRange> tokens(const MorvathStudio::ICodeSectionSupport* section, const TObj::CUnicodeString& text)
    {
        TObj::CPtr<MorvathStudio::ICodeParseResult> result(section->Parse(text));
        TObj::CArray<TObj::CPtr<MorvathStudio::ICodeToken>> found;
        result->GetTokens(found);
        std::vector<CTokenRange> ranges;
        for (const auto& token : found) ranges.push_back({token->GetBegin(), token->GetEnd(), token->GetKind()});
        std::sort(ranges.begin(), ranges.end());
        return ranges;
    }

    // Returns warnings along with errors, so an empty list means neither. Compile's own verdict
    // goes to ok, if given; it can be true while the list holds a warning.
    std::vector<CFaultSeen> compile(const MorvathStudio::ICodeSectionSupport* section, const TObj::CUnicodeString& text, bool* ok = nullptr)
    {
        TObj::CArray<TObj::CPtr<MorvathStudio::ICompilationError>> errors;
        const bool compiled = section->Compile(text, errors);
        if (ok) *ok = compiled;
        std::vector<CFaultSeen> seen;
        for (const auto& error : errors) {
            EXPECT_EQ(error->GetCodeSection(), section);
            seen.push_back({error->GetPosition(), error->GetSeverity(), error->GetText().ToUtf8()});
        }
        return seen;
    }

    // dot is the offset of the dot itself, 5 in "Title.". The names keep the order of GetMembers,
    // because a test checks which one comes first.
    std::vector<std::u16string> members(const MorvathStudio::ICodeSectionSupport* section, const TObj::CUnicodeString& text, int dot)
    {
        TObj::CPtr<MorvathStudio::ICodeParseResult> result(section->Parse(text));
        TObj::CArray<TObj::CPtr<MorvathStudio::ICodeMember>> found;
        result->GetMembers(dot, found);
        std::vector<std::u16string> names;
        for (const auto& member : found) {
            TObj::CUnicodeString name;
            member->GetName(name);
            names.push_back(name.Str());
        }
        return names;
    }

    // Values are code, not plain text, so a constant holding a text brings its own quotes, as in
    // u"\"x\"".
    void setConstants(const std::vector<std::pair<const char16_t*, const char16_t*>>& constants)
    {
        TObj::CPtr<MorvathStudio::IConstantsList> list;
        layout->GetConstants()->CopyConstants(list);
        for (const auto& [name, value] : constants) {
            MorvathStudio::INamedConstant* constant = list->AddConstant(-1);
            dynamic_cast<MorvathStudio::ITemplateObject*>(constant)->SetName(name);
            constant->GetValue()->SetText(value);
        }
        layout->GetConstants()->SetConstants(list);
    }

    TObj::CPtr<CTemplate> layout{new CTemplate};
    MorvathStudio::ICompoundElement* alternative = nullptr;
    MorvathStudio::IElement* title = nullptr;
    MorvathStudio::IElement* total = nullptr;
    MorvathStudio::IElement* items = nullptr;
    MorvathStudio::IElement* row = nullptr;
    MorvathStudio::IElement* amount = nullptr;
    MorvathStudio::IBlock* block = nullptr;
};
