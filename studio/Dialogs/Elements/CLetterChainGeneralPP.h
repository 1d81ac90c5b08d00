#pragma once
// The type page of a letter chain (a character string): alphabet parts or a regular
// expression, the chain length and word count as fuzzy intervals, the largest gap in a line,
// whole words and the word detection.
#include "Dialogs/Editors/CAlphabetPartsEditorDlg.h"
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "Dialogs/Controls/ListButtonImages.h"
#include "ostra/CEdit.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/LayoutRecords.h"

class CLetterChainGeneralPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CLetterChainGeneralPP(CPresentationHolder* holder);

    MorvathStudio::ILetterChainElement* GetLetterChain() const;
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;

    // In expression mode the engine must accept the expression; fails the exchange on it otherwise.
    void ValidateRegularExpression(Ostra::CDataExchange* dx);
    // Shows the first pair of parts sharing a letter and answers false; true when none do.
    bool CheckAlphabetPartsIntersection();

    void OnAddAlphabetPart();
    void OnEditAlphabetPart();
    void OnDeleteAlphabetParts();
    void OnMoveAlphabetPartUp();
    void OnMoveAlphabetPartDown();
    void OnEditChainLength();
    void OnEditWordsCount();
    // The menu of expression elements beside the expression, and its commands.
    void OnInsertRegexElementMenu();
    void OnInsertRegexElement(Ostra::UINT command);
    void OnListDoubleClick(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnListKeyDown(Ostra::NMHDR* header, Ostra::LRESULT* result);

    CAlphabetPartsList& GetPartsList() { return m_partsList; }
    // Runs the editor of a part over the page (tests replace it).
    virtual bool EditAlphabetPart(CAlphabetPartsEditorDlg& editor);
    virtual bool EditInterval(CFuzzyInterval& interval);

    int MaxGapInLine = 0;
    int DivisionMode = 0;
    TObj::CArray<CAlphabetPart> AlphabetParts;
    double NonAlphabetPart = 0;
    CFuzzyInterval ChainLength;
    CFuzzyInterval WordsCount;
    bool RegularExpressionUsed = false;
    TObj::CUnicodeString RegularExpression;
    bool WholeWords = false;
    bool ManualWordDetection = false;
    int MinInterwordSpace = 0;

private:
    CAlphabetPartsList m_partsList;
    CFloatEdit m_nonAlphabetEdit;
    CUserUnitsEdit m_gapEdit, m_interwordEdit;
    Ostra::CEdit m_expressionEdit;
    CListButtonImages m_moveImages;

    void OnDestroy();

    void editInterval(Ostra::UINT id, const CFuzzyInterval& member);
    void moveSelected(bool up);
    void refill(int select);
    void exchangeFuzzy(Ostra::CDataExchange* dx, Ostra::UINT id, CFuzzyInterval& interval);
};
