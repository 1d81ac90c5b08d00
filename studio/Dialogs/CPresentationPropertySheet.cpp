/*
 * Shows the property pages a presentation makes for itself, modally or as a modeless sheet known
 * to a host. The constructor collects the pages, CreateModeless registers the sheet with the host,
 * and PostNcDestroy reports its end and deletes it. A modeless sheet therefore has to come from
 * new, while a modal one belongs to its caller.
 */
#include "Dialogs/CPresentationPropertySheet.h"

#include "Frame/CPropertySheetHost.h"

CPresentationPropertySheet::CPresentationPropertySheet(CPropertyPresentation* presentation, CPropertySheetHost* host,
    Ostra::CWindow* parent)
    : Ostra::CPropertySheet(GetPropertiesDialogCaption(*presentation), parent), m_presentation(presentation), m_host(host)
{
    presentation->CreatePropertyPages(m_pages);
    for (int i = 0; i < m_pages.Size(); i++) AddPage(m_pages[i]);
}

CPresentationPropertySheet::~CPresentationPropertySheet()
{
    if (GetSafeHwnd()) DestroyWindow();
}

bool CPresentationPropertySheet::CreateModeless(Ostra::CWindow* parent)
{
    m_psh.dwFlags |= PSH_MODELESS;
    m_modeless = true;
    if (!Create(parent)) return false;
    m_host->RegisterPropertySheet(m_presentation.Ptr(), this);
    // Set only once the host knows the sheet, so a failed Create is not reported to it as a
    // destroyed sheet.
    m_registered = true;
    return true;
}

bool CPresentationPropertySheet::OnApply()
{
    if (!Ostra::CPropertySheet::OnApply()) return false;
    m_presentation->Update();
    return true;
}

int CPresentationPropertySheet::RunModal() { return DoModal(); }

bool CPresentationPropertySheet::HasPendingChanges() const
{
    for (int i = 0; i < m_pages.Size(); i++)
        if (m_pages[i]->IsModified()) return true;
    return false;
}

void CPresentationPropertySheet::ReloadPages()
{
    // A sheet makes a page's window when the page is first shown, so unvisited pages have no
    // controls to refresh.
    for (int i = 0; i < m_pages.Size(); i++)
        if (m_pages[i]->GetSafeHwnd()) m_pages[i]->UpdateData(false);
}

void CPresentationPropertySheet::PostNcDestroy()
{
    if (m_registered) m_host->OnPropertySheetDestroyed(this);
    m_registered = false;
    if (m_modeless) delete this;
}
