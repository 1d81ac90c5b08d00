#pragma once
// The editor of one alphabet part: its letters picked in the symbols grid from a code page or
// a Unicode subrange, or typed, and its share of the chain as a percentage. Also the list that
// shows the parts of an element on the letter-chain page.
#include "Dialogs/Editors/CSymbolsWnd.h"
#include "Dialogs/Controls/NumericEdits.h"
#include "MorvathStudio/LayoutRecords.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"
#include "ostra/CFont.h"
#include "ostra/CListCtrl.h"
#include "teppaobj/CArray.h"

class CAlphabetPartsEditorDlg : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CAlphabetPartsEditorDlg();

    // The letters in normal form; refills the edit and the grid selection when open.
    void SetLetters(const TObj::CUnicodeString& letters);
    const TObj::CUnicodeString& GetLetters() const { return m_letters; }
    double m_part = 1.0;
    TObj::CUnicodeString m_caption;

    // Creates the dialog over the parent and runs it; IDOK when the user confirmed.
    int DoModal(Ostra::CWindow* parent);
    using CDialog::DoModal;

    char16_t GetCurrentChar() const { return m_currentChar; }
    CSymbolsWnd* GetGrid() const { return m_grid; }
    // Chooses a code page or a subrange by its position in the combo's real entries, as the
    // user does.
    void ChooseCodePage(int index);
    void ChooseSubrange(int index);

    // From the grid.
    void OnGridFocusChanged(int index);
    void OnGridSelectionChanged();

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnIdleUpdate() override;
    void OnCodePageChanged();
    void OnSubrangeChanged();
    void OnLettersChange();
    void OnLettersKillFocus();
    void OnClear();

private:
    TObj::CUnicodeString m_letters;
    TObj::CUnicodeString m_fontFace;
    int m_fontSize = 0;
    TObj::CArray<int> m_codePages;
    int m_currentCodePage;
    TObj::CArray<int> m_subranges;
    char16_t m_currentChar = u' ';
    bool m_synchronise = true;
    CSymbolsDlgMainWnd* m_grid = nullptr;
    CCurCharWnd* m_charWnd = nullptr;
    CLettersRichEdit m_lettersEdit;
    Ostra::CFont m_lettersFont;
    CFloatEdit m_partEdit;
    Ostra::CComboBox m_codePageCombo, m_subrangeCombo;

    void fillGrid();
    void synchroniseSelection(const TObj::CUnicodeString& text);
    void updateCounter();
    void setPrompt(Ostra::CComboBox& combo, const char* key, int realCount);
    void removePrompt(Ostra::CComboBox& combo, int realCount);
    int realSelection(const Ostra::CComboBox& combo, int realCount) const;
};

// The parts of one element in a report list: letters and share, item data = the array index.
class CAlphabetPartsList : public Ostra::CListCtrl {
public:
    bool Setup(Ostra::UINT id, Ostra::CWindow* parent);
    void Fill(const TObj::CArray<CAlphabetPart>& parts);
    // The selected rows' item data, in row order.
    TObj::CArray<int> GetSelectedIndices() const;
    void SelectOnly(int row);
};
