#pragma once
// The modeless find and replace over the code sections of every element and block below a search
// root: the list of occurrences, Replace All, and a row's way to the code editor of its section.
// The walk, the replacements and the row texts are the window-free Project/GlobalFindReplace.h's;
// the dialog keeps the controls, the settings and the rows.
#include "Project/GlobalFindReplace.h"
#include "ostra/CDialog.h"
#include "ostra/CListCtrl.h"

class CObjectTreePres;

class CGlobalFindReplaceDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Searches below the tree's root until told otherwise; the object deletes itself with its window.
    explicit CGlobalFindReplaceDialog(CObjectTreePres* tree);

    bool Create(Ostra::CWindow* parent);
    // A null root is an internal error.
    void SetSearchRoot(MorvathStudio::ITemplateObject* root);
    MorvathStudio::ITemplateObject* GetSearchRoot() const { return m_searchRoot; }
    // Find (`replace` false) or Replace All, as the buttons run them.
    void RunSearch(bool replace);
    // Goes to the section of the result in `row`; a result whose object is gone is dropped with a word.
    void ActivateResult(int row);
    int GetResultCount() const { return m_results.Size(); }
    const CSearchOccurrence& GetResult(int index) const { return m_results[index]; }
    Ostra::CListCtrl& GetResultList() { return m_list; }

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnOK() override { RunSearch(false); }
    void OnCancel() override { DestroyWindow(); }
    void PostNcDestroy() override;

    void OnFind() { RunSearch(false); }
    void OnReplaceAll() { RunSearch(true); }
    void OnFindTextChanged();
    void OnGetDispInfo(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnItemActivate(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnDestroy();

private:
    CObjectTreePres* m_tree;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_searchRoot;
    TObj::CArray<CSearchOccurrence> m_results;
    // The order number each row shows: rows keep theirs when a stale one is dropped.
    TObj::CArray<int> m_numbers;
    TObj::CUnicodeString m_findText;
    TObj::CUnicodeString m_replaceText;
    bool m_matchCase = false;
    unsigned m_searchFlags = SF_All;
    Ostra::CListCtrl m_list;
    CFindDialogResizing m_resizing;

    void addRow(const CSearchOccurrence& occurrence);
    void dropRow(int row);
    void updateCaption();
    void updateButtons();
};
