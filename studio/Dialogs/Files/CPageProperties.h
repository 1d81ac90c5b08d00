#pragma once
// The page of common facts of one or more pages, with their comment: what all the pages share
// is shown, what differs stays empty, and an applied comment goes to every page at once.
#include "Project/CPageItem.h"
#include "Project/CPropertyRowList.h"
#include "ostra/CEdit.h"
#include "ostra/CPropertyPage.h"

class CPageProperties : public Ostra::CPropertyPage {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Takes the holders over (the caller's array is left empty); each holds a CPageItem. An
    // empty array is an internal error.
    explicit CPageProperties(TObj::CPointerArray<CPresentationHolder>& pages);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnSetActive() override;
    bool OnApply() override;

    int GetPageCount() const { return m_pages.Size(); }
    CPageItem* GetPage(int index) const;
    const TObj::CUnicodeString& GetComment() const { return m_comment; }

    void OnCommentChanged();

private:
    void focusComment();

    TObj::CUnicodeString m_comment;
    TObj::CPointerArray<CPresentationHolder> m_pages;
    Ostra::CEdit m_commentEdit;
    // Set while the page writes its own controls, whose change notes are no edit of the user's.
    bool m_filling = false;
};
