#pragma once
// An engine page opened for display: the batch opens one per page while the pages are shown and
// lets each save its changes before the project saves.
#include "MorvathStudio/IPage.h"
#include "Project/CPageItem.h"
#include "Project/CPropertyPresentation.h"

class CPage : public CPropertyPresentation {
public:
    // Binds the page to its row; the row's engine item must report this very page.
    void Attach(CPageItem* row, MorvathStudio::IPage* page);
    // The engine page saves its changes, then the row shows them.
    void Save();
    // The page holds a matching result.
    bool HasMatchingData() const;

    MorvathStudio::IPage* GetEnginePage() const { return m_page; }
    CPageItem* GetPageItem() const { return m_row; }

    void CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>& pages) override;
    void FillPropertyList(CPropertyRowList& rows) override;

private:
    TObj::CPtr<MorvathStudio::IPage> m_page;
    TObj::CPtr<CPageItem> m_row;
};
