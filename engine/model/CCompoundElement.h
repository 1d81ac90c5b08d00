/*
 * Declares groups as elements that create, move and copy their own sub-elements, and repeatable
 * groups as groups with repetition limits. The limits live in the parameter set inherited from
 * CElement, whereas the code for all instances sits in separate section objects. A negative index
 * given to the sub-element methods reaches the item list as -1.
 */
#pragma once
// Groups of elements: AND, OR and first-found groups, and repeatable groups.
#include "CElement.h"

class CCompoundElement : public CElement, public MorvathStudio::ICompoundElement {
public:
    explicit CCompoundElement(int elementType);

    // A new AND group starts at 0, the other three kinds at 1.
    MODEL_PARAM(int, GetMinSubElementsCount, SetMinSubElementsCount, P_MinSubElementsCount)
    MorvathStudio::IElement* CreateSubElement(int elementType, bool labeled, const TObj::CUnicodeString& name, int index) override;
    void MoveSubElement(MorvathStudio::IElement* element, int index) override;
    // Works on a clone, so the element passed in stays where it is, and the copy may be renamed to
    // be unique.
    MorvathStudio::IElement* CopySubElement(MorvathStudio::IElement* element, int index) override;
};

class CRepeatableElement : public CCompoundElement, public MorvathStudio::IRepeatableElement {
public:
    CRepeatableElement();
    ~CRepeatableElement() override;

    // Both overloads return the same section; text set through the non-const one is announced to
    // this group.
    const MorvathStudio::ICodeSectionSupport* GetPreSearchCodeForAllInstances() const override { return m_preSearchAll; }
    MorvathStudio::ICodeSectionSupport* GetPreSearchCodeForAllInstances() override { return m_preSearchAll; }
    const MorvathStudio::ICodeSectionSupport* GetPostSearchCodeForAllInstances() const override { return m_postSearchAll; }
    MorvathStudio::ICodeSectionSupport* GetPostSearchCodeForAllInstances() override { return m_postSearchAll; }
    const MorvathStudio::ICodeSectionSupport* GetExternalVariablesCodeForAllInstances() const override { return m_externalVariablesAll; }
    MorvathStudio::ICodeSectionSupport* GetExternalVariablesCodeForAllInstances() override { return m_externalVariablesAll; }
    // Built from the current limits at each call, not stored.
    TObj::CUnicodeString GetAutoPreSearchContainerText() const override;
    TObj::CUnicodeString GetAutoPostSearchContainerText() const override;
    MODEL_PARAM(int, GetMinRepetitions, SetMinRepetitions, P_MinRepetitions)
    MODEL_PARAM(int, GetMaxRepetitions, SetMaxRepetitions, P_MaxRepetitions)
    MODEL_PARAM(bool, HasMinRepetitionsPerPage, SetHasMinRepetitionsPerPage, P_HasMinRepetitionsPerPage)
    MODEL_PARAM(int, GetMinRepetitionsPerPage, SetMinRepetitionsPerPage, P_MinRepetitionsPerPage)
    MODEL_PARAM(int, GetMaxRepetitionsPerPage, SetMaxRepetitionsPerPage, P_MaxRepetitionsPerPage)

protected:
    // Runs from CElement::Clone after the common settings have been copied.
    void CopyKindInto(CElement& copy) const override;

private:
    // The three sections are created with the group and not replaced later, so a pointer from a
    // getter keeps naming the current section.
    TObj::CPtr<CCodeSection> m_preSearchAll;
    TObj::CPtr<CCodeSection> m_postSearchAll;
    TObj::CPtr<CCodeSection> m_externalVariablesAll;
};
