#pragma once
// The type page of a text chain (a paragraph of lines): line geometry limits, line counts,
// interline spacing, the alignment with its indent and hanging line, and three flags. Lengths
// are held in dots and shown in user units.
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "MorvathStudio/ITextElements.h"
#include "ostra/CComboBox.h"

class CTextChainGeneralPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CTextChainGeneralPP(CPresentationHolder* holder);

    MorvathStudio::ITextChainElement* GetTextChain() const;
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;

    // Whether an alignment is chosen and the most lines may be more than one.
    bool IsMultiLineAligned() const;
    void UpdateAlignmentControls();
    void OnMaxLineCountKillFocus();

    int MaxGapInLine = 0;
    int MaxInterlineSpace = 0;
    double MaxRelInterlineSpace = 0;
    int MinLineHeight = 0, MaxLineHeight = 0;
    int MinLineWidth = 0, MaxLineWidth = 0;
    int MinLineCount = 0, MaxLineCount = 0;
    int Alignment = 0;
    int MaxAlignmentError = 0;
    bool AllowIndent = false;
    int AlignmentIndent = 0;
    bool AllowHangingLine = false;
    bool ShouldFilterStamp = false;
    bool WholeWords = false;
    bool IgnoreSeparators = false;

private:
    int readMaxLineCount() const;
    CPosIntEdit m_maxLineCountEdit;
    CPosNumberEdit m_gapEdit, m_interlineEdit, m_minHeightEdit, m_maxHeightEdit, m_minWidthEdit, m_maxWidthEdit,
        m_alignmentErrorEdit;
    CFloatEdit m_relInterlineEdit;
    CUserUnitsEdit m_indentEdit;
    Ostra::CComboBox m_alignmentCombo;
    int chosenAlignment() const;
};
