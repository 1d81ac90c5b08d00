/*
 * Holds the source text of one code section and hands compiling and parsing to a layout compiler
 * created for the call. The section passes itself along as context, while the text to work on
 * comes in as an argument, so a text can be checked without being stored. Storing a different text
 * through SetText notifies the owner.
 */
#include "CCodeSection.h"

#include "CModelObject.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ILayoutCompiler.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;

namespace {

// Keys of the section captions, by TSearchSectionKind.
const char* const CaptionKeys[] = {
    "MSG_KVT_SECTION_REGION_EXPRESSION",
    "MSG_KVT_SECTION_PRESEARCH",
    "MSG_KVT_SECTION_POSTSEARCH",
    "MSG_KVT_SECTION_PRESEARCH_FOR_ALL_INSTANCES",
    "MSG_KVT_SECTION_POSTSEARCH_FOR_ALL_INSTANCES",
    "MSG_KVT_SECTION_EXTERNAL_VARIABLES",
    "MSG_KVT_SECTION_EXTERNAL_VARIABLES_FOR_ALL_INSTANCES",
    "MSG_KVT_SECTION_CONSTANT_VALUE",
};

} // namespace

CCodeSection::CCodeSection(CModelObject* owner, int kind, int alternative)
    : m_owner(owner), m_kind(kind), m_alternative(alternative)
{
    // The kind is used as an index into CaptionKeys by GetCaption, so it has to lie between 0 and
    // 7.
    TOBJ_PRESUME(kind >= 0 && kind < static_cast<int>(std::size(CaptionKeys)));
}

void CCodeSection::SetText(const TObj::CUnicodeString& text)
{
    // An equal text returns before the owner is told, so it does not count as a change.
    if (m_text == text) return;
    m_text = text;
    if (m_owner) m_owner->Changed();
}

bool CCodeSection::Compile(const TObj::CUnicodeString& text, TObj::CArray<TObj::CPtr<ICompilationError>>& errors) const
{
    // Errors of an earlier call are dropped even when the text turns out to be blank.
    errors.DeleteAll();
    // Nothing to compile: an empty section needs no compiler.
    if (TObj::CUnicodeString(text).Trim().IsEmpty()) return true;
    auto compiler = TObj::CreateObject<ILayoutCompiler>(ON_LayoutCompiler);
    return compiler->Compile(this, text, errors);
}

ICodeParseResult* CCodeSection::Parse(const TObj::CUnicodeString& text) const
{
    auto compiler = TObj::CreateObject<ILayoutCompiler>(ON_LayoutCompiler);
    return compiler->Parse(this, text);
}

ITemplateObject* CCodeSection::GetOwner() const
{
    return m_owner;
}

TObj::CUnicodeString CCodeSection::GetCaption() const
{
    TObj::CUnicodeString caption = TObj::CMessage(CaptionKeys[m_kind]).UnicodeStr();
    // Alternatives count from 0 but are shown from 1: index 0 adds " (1)", while the default -1
    // adds nothing.
    if (m_alternative >= 0) caption += u" (" + TObj::CUnicodeString::FromInt(m_alternative + 1) + u")";
    return caption;
}
