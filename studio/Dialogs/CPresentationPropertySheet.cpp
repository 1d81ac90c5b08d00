#include "Dialogs/CPresentationPropertySheet.h"

#include "Frame/CPropertySheetHost.h"

CPresentationPropertySheet::CPresentationPropertySheet(CPropertyPresentation* presentation, CPropertySheetHost* host)
    : Ostra::CPropertySheet(GetPropertiesDialogCaption(*presentation)), m_presentation(presentation), m_host(host)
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
    if (!Create(parent)) return false;
    m_host->RegisterPropertySheet(m_presentation.Ptr(), this);
    m_registered = true;
    return true;
}

bool CPresentationPropertySheet::OnApply()
{
    if (!Ostra::CPropertySheet::OnApply()) return false;
    m_presentation->Update();
    return true;
}

void CPresentationPropertySheet::PostNcDestroy()
{
    if (m_registered) m_host->OnPropertySheetDestroyed(this);
    m_registered = false;
    delete this;
}
