#include "Project/CPage.h"

#include "MorvathStudio/Types.h"
#include "teppaobj/CException.h"

using namespace TObj;
using namespace MorvathStudio;

void CPage::Attach(CPageItem* row, IPage* page)
{
    if (row == nullptr || page == nullptr || row->GetEnginePageItem()->GetPage() != page) TOBJ_INTERNAL_ERROR();
    m_row = row;
    m_page = page;
}

void CPage::Save()
{
    TOBJ_PRESUME(m_page && m_row);
    m_page->Save();
    m_row->Update();
}

bool CPage::HasMatchingData() const
{
    const IPageItem* item = m_page ? m_page->GetPageItem() : nullptr;
    return item != nullptr && (item->HasPageData(PDK_MatchingResult) || item->HasPageData(PDK_MatchingResultData));
}

// A page shows the sheet and rows of its row.
void CPage::CreatePropertyPages(CPointerArray<Ostra::CPropertyPage>& pages)
{
    if (m_row) m_row->CreatePropertyPages(pages);
}

void CPage::FillPropertyList(CPropertyRowList& rows)
{
    if (m_row) m_row->FillPropertyList(rows);
}
