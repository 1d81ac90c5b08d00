#include "Dialogs/Elements/CPropertiesDialog.h"

#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "Dialogs/Relations/Relations.h"
#include "Shell/IStudioShell.h"
#include "Project/CTemplateObjectPres.h"
#include "Shell/IStudioPanes.h"
#include "ostra/CIcon.h"


CPropertiesDialog::CPropertiesDialog(CPropertyPresentation* presentation, IPropertySheetHost* host,
    Ostra::CWindow* parent)
    : Ostra::CPropertySheet(GetPropertiesDialogCaption(*presentation), parent), m_presentation(presentation), m_host(host)
{
    presentation->CreatePropertyPages(m_pages);
    for (int i = 0; i < m_pages.Size(); i++) AddPage(m_pages[i]);
}

CPropertiesDialog::~CPropertiesDialog()
{
    // Deleted by its owner while its window still exists (a window that failed to build): the
    // window's end must not delete the object a second time.
    m_modeless = false;
    if (GetSafeHwnd()) DestroyWindow();
}

bool CPropertiesDialog::CreateModeless(Ostra::CWindow* parent)
{
    m_psh.dwFlags |= PSH_MODELESS;
    m_modeless = true;
    if (!Create(parent)) return false;
    m_host->RegisterPropertySheet(m_presentation.Ptr(), this);
    m_registered = true;
    UpdateIcon();
    return true;
}

bool CPropertiesDialog::OnApply()
{
    if (!Ostra::CPropertySheet::OnApply()) return false;
    m_presentation->Update();
    return true;
}

int CPropertiesDialog::RunModal() { return DoModal(); }

bool CPropertiesDialog::HasPendingChanges() const
{
    for (int i = 0; i < m_pages.Size(); i++)
        if (m_pages[i]->IsModified()) return true;
    return false;
}

void CPropertiesDialog::ReloadPages()
{
    for (int i = 0; i < m_pages.Size(); i++) {
        if (!m_pages[i]->GetSafeHwnd()) continue;
        // Template-object pages fill without marking themselves modified.
        if (auto* page = dynamic_cast<CTemplateObjectPP*>(m_pages[i])) page->LoadData();
        else m_pages[i]->UpdateData(false);
    }
    // A relations page also keeps editors and rows outside its controls: the editors show their
    // offsets in the units now in force, rows of elements that left the layout go.
    for (int i = 0; i < m_pages.Size(); i++) {
        if (auto* relations = dynamic_cast<CRelationsPP*>(m_pages[i])) {
            relations->RefreshEditorUnits();
            relations->RefreshRelationList();
        }
    }
}

void CPropertiesDialog::PostNcDestroy()
{
    if (m_registered) m_host->OnPropertySheetDestroyed(this);
    m_registered = false;
    if (m_modeless) delete this;
}

void CPropertiesDialog::UpdateIcon()
{
    auto* node = dynamic_cast<CTemplateObjectPres*>(m_presentation.Ptr());
    IStudioShell* shell = GetStudioShell();
    if (node == nullptr || shell == nullptr || GetSafeHwnd() == nullptr) return;
    const int image = node->GetImage();
    if (image == m_iconImage) return;
    IObjectsTreePane* tree = shell->GetObjectsTreePane();
    Ostra::CIcon icon;
    if (tree == nullptr || !tree->GetIcon(image, icon)) return;
    if (SetIcon(icon)) m_iconImage = image;
}

bool CPropertiesDialog::PreTranslateMessage(Ostra::MSG* msg)
{
    if (msg->message == WM_KEYDOWN && GetSafeHwnd() && !IsWindowEnabled()) return true;
    // The sheet's own keys: Esc cancels from anywhere, Enter in a field presses OK.
    if (SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<Ostra::LPARAM>(msg)) != 0) return true;
    // A key that closed the sheet meanwhile goes nowhere else.
    if (GetSafeHwnd() == nullptr) return true;
    return Ostra::CPropertySheet::PreTranslateMessage(msg);
}

void CPropertiesDialog::OnIdleUpdate()
{
    UpdateIcon();
    Ostra::CPropertySheet::OnIdleUpdate();
}
