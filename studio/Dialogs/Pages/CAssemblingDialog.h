#pragma once
// How the selected pages become documents: one per source document, or runs of a fixed number
// of pages (1 to the number of selected pages, kept in range while it is typed), and whether the
// new documents keep their header and footer marks.
#include "ostra/CDialog.h"
#include "Dialogs/Controls/DialogControls.h"

class CAssemblingDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // `pageCount`: the number of selected pages, the largest document.
    CAssemblingDialog(Ostra::CWindow* parent, int pageCount);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnDocumentKind();
    void OnPagesChanged();

    // After OK.
    bool IsByPageCount() const { return m_byPageCount; }
    int GetPagesPerDocument() const { return m_pagesPerDocument; }
    bool KeepHeaders() const { return m_keepHeaders; }
    bool KeepFooters() const { return m_keepFooters; }

private:
    int m_pageCount;
    bool m_keepHeaders = true;
    bool m_keepFooters = true;
    int m_pagesPerDocument = 1;
    bool m_byPageCount = false;
    CCountSpin m_pagesSpin;
};
