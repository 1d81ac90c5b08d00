/*
 * Turns the text of a code section into a list of errors, a runnable program, or a parse result
 * that answers for colours, members and named elements. Each of these starts in CheckSection,
 * which builds the section's context, parses the text and checks the tree; context, code and facts
 * then travel together. Compile and Prepare rewrite the caller's error list from the faults found
 * and refuse the section when one is more than a warning. Parse has no such gate, so tokens and
 * member lists can be had for code that does not compile.
 */
#include "CLayoutCompiler.h"

#include "CLayoutProgram.h"
#include "CodeBuiltins.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/ObjectFactory.h"

#include <set>

using namespace MorvathStudio;

TOBJ_REGISTER_OBJECT(MorvathStudio::ON_LayoutCompiler, CLayoutCompiler);

namespace {

class CCodeToken : public ICodeToken {
public:
    CCodeToken(int begin, int end, int kind) : m_begin(begin), m_end(end), m_kind(kind) {}
    int GetBegin() const override { return m_begin; }
    int GetEnd() const override { return m_end; }
    int GetKind() const override { return m_kind; }

private:
    int m_begin, m_end, m_kind;
};

class CCodeMember : public ICodeMember {
public:
    CCodeMember(std::u16string name, int kind) : m_name(std::move(name)), m_kind(kind) {}
    void GetName(TObj::CUnicodeString& name) const override { name = TObj::CUnicodeString(m_name); }
    int GetKind() const override { return m_kind; }

private:
    std::u16string m_name;
    int m_kind;
};

class CCodeObjects : public ITemplateObjects {
public:
    int GetCount() const override { return m_objects.Size(); }
    // An index outside the list gives null, so a caller must test the result and not rely on a
    // fault.
    ITemplateObject* GetItem(int index) const override
    {
        return index >= 0 && index < m_objects.Size() ? m_objects[index].Ptr() : nullptr;
    }
    void Add(const ITemplateObject* object) { m_objects.Add(TObj::CPtr<ITemplateObject>(const_cast<ITemplateObject*>(object))); }

private:
    TObj::CArray<TObj::CPtr<ITemplateObject>> m_objects;
};

// Sections of these two kinds hold a single expression, not statements. CLayoutProgram::Run tests
// the same two kinds, so a kind added here has to be added there as well.
bool isExpressionSection(int kind)
{
    return kind == SSK_RegionExpression || kind == CodeSectionConstantValue;
}

// The list is emptied first, so errors of an earlier compilation do not linger. Warnings are
// listed too: a list that is not empty does not mean the section failed.
void reportFaults(const CCheckedSection& checked, const ICodeSectionSupport* section, TObj::CArray<TObj::CPtr<ICompilationError>>& errors)
{
    errors.DeleteAll();
    for (const CCodeFault& fault : checked.Code->Faults)
        errors.Add(TObj::CPtr<ICompilationError>(new CCompilationError(TObj::CUnicodeString(fault.Text), fault.Severity, fault.Begin, section)));
}

bool hasErrors(const CCheckedSection& checked)
{
    for (const CCodeFault& fault : checked.Code->Faults)
        if (fault.Severity != ES_Warning) return true;
    return false;
}

} // namespace

CCheckedSection CheckSection(const ICodeSectionSupport* section, const TObj::CUnicodeString& text)
{
    CCheckedSection checked;
    // The context has to come first: its section kind decides whether the text is parsed as an
    // expression or as statements, and the symbols used by the check are looked up in it.
    checked.Context = std::make_shared<CCodeContext>(BuildCodeContext(section));
    checked.Code = ParseCode(text.Str(), isExpressionSection(checked.Context->SectionKind));
    CCodeSymbols symbols(*checked.Context);
    CheckCode(*checked.Code, symbols, checked.Facts);
    return checked;
}

bool CLayoutCompiler::Compile(const ICodeSectionSupport* section, const TObj::CUnicodeString& text,
    TObj::CArray<TObj::CPtr<ICompilationError>>& errors)
{
    const CCheckedSection checked = CheckSection(section, text);
    reportFaults(checked, section, errors);
    return !hasErrors(checked);
}

ICodeParseResult* CLayoutCompiler::Parse(const ICodeSectionSupport* section, const TObj::CUnicodeString& text)
{
    return new CCodeParseResult(CheckSection(section, text));
}

ILayoutProgram* CLayoutCompiler::Prepare(const ICodeSectionSupport* section, const TObj::CUnicodeString& text,
    TObj::CArray<TObj::CPtr<ICompilationError>>& errors)
{
    CCheckedSection checked = CheckSection(section, text);
    reportFaults(checked, section, errors);
    // Warnings alone still give a program. The program shares the parsed code and the context
    // through shared pointers, so both outlive the local result of the check.
    if (hasErrors(checked)) return nullptr;
    return new CLayoutProgram(checked.Code, checked.Context);
}

ITemplateObjects* CCodeParseResult::GetReferencedObjects() const
{
    auto* objects = new CCodeObjects;
    for (const ITemplateObject* object : m_checked.Facts.References) objects->Add(object);
    return objects;
}

void CCodeParseResult::GetTokens(TObj::CArray<TObj::CPtr<ICodeToken>>& tokens) const
{
    static const char16_t* const Keywords[] = {u"var", u"if", u"else", u"and", u"or", u"not"};
    for (const CLexeme& word : m_checked.Code->Words) {
        int kind = STK_Plain;
        switch (word.Kind) {
        case TLexeme::Comment: kind = STK_Comment; break;
        case TLexeme::String: kind = STK_String; break;
        case TLexeme::Number: kind = STK_Literal; break;
        case TLexeme::Symbol: kind = STK_Symbol; break;
        case TLexeme::Invalid: kind = STK_Error; break;
        // Keywords are recognised first and win. Other names take the kind the checker noted for
        // the offset they begin at, and stay STK_Other if it noted none.
        case TLexeme::Name: {
            kind = STK_Other;
            for (const char16_t* keyword : Keywords)
                if (SameCodeName(word.Text, keyword)) kind = STK_Keyword;
            const auto known = m_checked.Facts.NameKinds.find(word.Begin);
            if (kind == STK_Other && known != m_checked.Facts.NameKinds.end()) kind = known->second;
            break;
        }
        }
        tokens.Add(TObj::CPtr<ICodeToken>(new CCodeToken(word.Begin, word.End, kind)));
    }
    // Errors lie over the words they concern; their rank puts them above any colour. A
    // character that cannot be read is an error token already.
    std::set<std::pair<int, int>> marked;
    for (const CLexeme& word : m_checked.Code->Words)
        if (word.Kind == TLexeme::Invalid) marked.emplace(word.Begin, word.End);
    // Faults without a length have nothing to mark and are skipped. Two faults over the same
    // range, say 10 to 14, give one error token, because the second insertion into the set fails.
    for (const CCodeFault& fault : m_checked.Code->Faults)
        if (fault.Severity != ES_Warning && fault.End > fault.Begin && marked.emplace(fault.Begin, fault.End).second)
            tokens.Add(TObj::CPtr<ICodeToken>(new CCodeToken(fault.Begin, fault.End, STK_Error)));
}

void CCodeParseResult::GetMembers(int dotOffset, TObj::CArray<TObj::CPtr<ICodeMember>>& members) const
{
    const auto dot = m_checked.Facts.Dots.find(dotOffset);
    // An offset the checker recorded no dot for leaves the caller's list as it was.
    if (dot == m_checked.Facts.Dots.end()) return;
    const TType type = dot->second.Type;
    if ((type == TType::Element || type == TType::Layout) && dot->second.Element) {
        TObj::CPtr<ITemplateObjects> items(dot->second.Element->GetItems());
        for (int i = 0; items && i < items->GetCount(); i++) {
            const ITemplateObject* item = items->GetItem(i);
            if (item && item->GetType() == TOT_Element) members.Add(TObj::CPtr<ICodeMember>(new CCodeMember(item->GetName().Str(), 0)));
        }
    }
    // The instance specifiers make sense just for an element inside a repeatable group, so they
    // are left out of the list for other elements and for other types.
    const bool repeatable = type == TType::Element && !RepeatableGroupsOf(dot->second.Element).empty();
    for (int id = 0; id < M_Count_; id++) {
        const CMember& member = GetMember(id);
        if (!(member.Owners & TypeBit(type))) continue;
        const bool specifier = id == M_CurrentInstance || id == M_LastFound || id == M_AllInstances || id == M_Instance;
        if (specifier && !repeatable) continue;
        members.Add(TObj::CPtr<ICodeMember>(new CCodeMember(member.Name, member.Method ? 1 : 0)));
    }
}
