#pragma once
// The first page of every element's sheet: what all elements share. The name (with the name
// menu), the comment, the purpose (required, optional or stop), the quality of the null
// hypothesis, the most hypotheses kept and, for groups whose count is theirs to set, the fewest
// sub-elements. The purpose follows the element's place: the root of a layout alternative and
// a header element keep theirs, every element under a first-found group is optional, and a
// footer element is never a stop element. The two null-hypothesis qualities are edited as one
// value, only while they are equal.
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "MorvathStudio/IElement.h"

class CElementGeneralPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CElementGeneralPP(CPresentationHolder* holder);

    MorvathStudio::IElement* GetElement() const;
    bool IsMinSubElementsEditable() const { return m_minSubElementsEditable; }

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;

    // The members, as read from the element and saved from the controls.
    TObj::CUnicodeString Name;
    TObj::CUnicodeString Comment;
    int Purpose = 0;
    double NullHypothesisQuality = 0;
    int MaxHypotheses = 0;
    int MinSubElements = 0;

private:
    void readDerived();
    void exchangePurpose(Ostra::CDataExchange* dx);
    // Shows `purpose` in the radio group without touching anything else.
    void showPurpose(int purpose);

    bool m_ownerIsTemplate = false;
    bool m_minSubElementsEditable = false;
    bool m_headerSnapshot = false;
    TObj::CUnicodeString m_fullName;
    bool m_qualitiesEqual = true;
    CTextEdit m_nameEdit;
    CTextEdit m_commentEdit;
    CFloatEdit m_qualityEdit;
    CIntEdit m_maxHypothesesEdit;
    CIntEdit m_minSubElementsEdit;
};
