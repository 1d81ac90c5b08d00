#pragma once
// The property sheet of a template object: the sheet of its presentation plus a last tab, the
// errors page, present exactly while the object or the code sections its pages show have
// errors or warnings. Its tab picture tells errors from warnings only. Every apply, and every
// close by the title bar, marks the object modified, collects its engine errors again and
// refreshes what shows it. Other presentations get the same sheet without an errors page.
#include "Dialogs/Elements/CElementErrorsPP.h"
#include "Dialogs/Elements/CPropertiesDialog.h"
#include "ostra/CImageList.h"

class CPropertiesDialogWithErrors : public CPropertiesDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Builds the pages, collects the object's errors and compiles the pages' code sections
    // before any window exists. A check that throws leaves nothing registered anywhere.
    CPropertiesDialogWithErrors(CPropertyPresentation* presentation, IPropertySheetHost* host,
        Ostra::CWindow* parent = nullptr);
    ~CPropertiesDialogWithErrors() override;

    // Hands a record to the errors page and has the tab follow (an internal error without
    // an errors page).
    void AddError(const CElementError& error);
    // Drops the records of `page` (null: the object's own errors).
    void ClearPageErrors(const CTemplateObjectPP* page);
    // Drops the page's records and checks its code sections again; for null, collects the
    // object's own engine errors again.
    void RecheckPage(CTemplateObjectPP* page);
    // Null for a presentation that is not a template object.
    CElementErrorsPP* GetErrorsPage() const { return m_errorsPage.Ptr(); }
    bool IsErrorsPageShown() const;

    // After a change went to the engine: marks the object modified, collects its errors again,
    // puts the errors tab right and refreshes the presentation. With `changed` false (an apply
    // or a close that wrote nothing) all but the mark.
    virtual void RefreshAfterApply(bool changed = true);
    bool OnApply() override;
    void OnInitialized() override;
    // Adds or removes the errors tab as the records say, and sets its picture.
    Ostra::LRESULT OnChangeErrorPageStatus(Ostra::WPARAM wParam = 0, Ostra::LPARAM lParam = 0);
    void OnClose();

private:
    void postStatus();
    void updateErrorsTabIcon();

    TObj::CPtrOwner<CElementErrorsPP> m_errorsPage;
    Ostra::CImageList m_tabImages;
    bool m_statusPosted = false;
};
