/*
 * Builds group elements and routes their sub-element operations to the helpers shared with the
 * template, passing 0 as the first index because a group's sub-elements start at its first item. A
 * repeatable group adds repetition limits and three code sections that apply to all its instances.
 * Those sections hold a plain pointer back to the group, set in the constructor and cleared in the
 * destructor.
 */
#include "CCompoundElement.h"

#include "MorvathStudio/Types.h"

using namespace MorvathStudio;
using TObj::CUnicodeString;

CCompoundElement::CCompoundElement(int elementType) : CElement(elementType)
{
    TOBJ_PRESUME(elementType == ET_And || elementType == ET_Or || elementType == ET_FirstFound ||
                 elementType == ET_Repeatable);
    // An AND group needs all its required parts, the others one of their parts.
    m_params.Declare({{P_MinSubElementsCount, elementType == ET_And ? 0 : 1}});
}

IElement* CCompoundElement::CreateSubElement(int elementType, bool labeled, const CUnicodeString& name, int index)
{
    return CreateSubElementOf(this, 0, elementType, labeled, name, index);
}

void CCompoundElement::MoveSubElement(IElement* element, int index)
{
    MoveSubElementTo(this, 0, element, index);
}

IElement* CCompoundElement::CopySubElement(IElement* element, int index)
{
    return CopySubElementTo(this, 0, element, index);
}

CRepeatableElement::CRepeatableElement()
    : CCompoundElement(ET_Repeatable),
      m_preSearchAll(new CCodeSection(this, SSK_PreSearchForAllInstances)),
      m_postSearchAll(new CCodeSection(this, SSK_PostSearchForAllInstances)),
      m_externalVariablesAll(new CCodeSection(this, SSK_ExternalVariablesForAllInstances))
{
    m_params.Declare({
        {P_MinRepetitions, 1},
        {P_MaxRepetitions, Unlimited},
        {P_HasMinRepetitionsPerPage, false},
        {P_MinRepetitionsPerPage, 0},
        {P_MaxRepetitionsPerPage, Unlimited},
    });
}

CRepeatableElement::~CRepeatableElement()
{
    // A caller may still hold a section after the group is gone; with a null owner its SetText
    // stores the text and notifies nobody.
    m_preSearchAll->SetOwner(nullptr);
    m_postSearchAll->SetOwner(nullptr);
    m_externalVariablesAll->SetOwner(nullptr);
}

CUnicodeString CRepeatableElement::GetAutoPreSearchContainerText() const
{
    // The repetition limits, checked before the instances are searched.
    const bool perPage = HasMinRepetitionsPerPage();
    // Only one pair of limits is written, per page or overall. With the default settings the text
    // is Instances.Count(1, Unlimited); and a line break.
    const int minimum = perPage ? GetMinRepetitionsPerPage() : GetMinRepetitions();
    const int maximum = perPage ? GetMaxRepetitionsPerPage() : GetMaxRepetitions();
    CUnicodeString text = CUnicodeString(perPage ? u"Instances.PerPage(" : u"Instances.Count(") +
                          CUnicodeString::FromInt(minimum) + u", ";
    text += maximum == Unlimited ? CUnicodeString(u"Unlimited") : CUnicodeString::FromInt(maximum);
    return text + u");\r\n";
}

CUnicodeString CRepeatableElement::GetAutoPostSearchContainerText() const
{
    return CUnicodeString();
}

void CRepeatableElement::CopyKindInto(CElement& copy) const
{
    // The base step comes first and copies the state of a preset, if there is one.
    CCompoundElement::CopyKindInto(copy);
    // The static cast relies on the copy having been created with this element's type, as
    // CElement::Clone does.
    auto& target = static_cast<CRepeatableElement&>(copy);
    target.m_preSearchAll->AssignText(m_preSearchAll->GetText());
    target.m_postSearchAll->AssignText(m_postSearchAll->GetText());
    target.m_externalVariablesAll->AssignText(m_externalVariablesAll->GetText());
}
