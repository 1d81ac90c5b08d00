#include "Dialogs/Elements/CPropertiesDialogWithErrors.h"

#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/EngineAccess.h"
#include "ostra/CCmdTarget.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;

namespace {

// The pictures of the errors tab: 0 errors, 1 warnings only.
constexpr UINT IDB_ERROR_IMAGES = 259;

UINT changeErrorPageStatusMessage()
{
    static const UINT message = RegisterWindowMessage("WMF_CHANGE_ERROR_PAGE_STATUS");
    return message;
}

} // namespace

BEGIN_MESSAGE_MAP(CPropertiesDialogWithErrors, CPropertiesDialog)
    ON_REGISTERED_MESSAGE("WMF_CHANGE_ERROR_PAGE_STATUS", &CPropertiesDialogWithErrors::OnChangeErrorPageStatus)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CPropertiesDialogWithErrors::CPropertiesDialogWithErrors(
    CPropertyPresentation* presentation, IPropertySheetHost* host, CWindow* parent)
    : CPropertiesDialog(presentation, host, parent)
{
    if (dynamic_cast<CTemplateObjectPres*>(presentation) == nullptr) return;
    m_errorsPage = new CElementErrorsPP(new CPresentationHolder(presentation, true));
    m_errorsPage->AddObjectErrors(this);
    // No page window exists yet: the pages compile the texts they read from the object.
    for (int i = 0; i < GetPageCount(); i++)
        if (auto* page = dynamic_cast<CTemplateObjectPP*>(GetPage(i))) page->CheckCodeSections(this);
    if (m_errorsPage->GetRecordCount() > 0) AddPage(m_errorsPage.Ptr());
}

CPropertiesDialogWithErrors::~CPropertiesDialogWithErrors()
{
    // The errors page goes first, while the sheet it is in still exists.
    m_errorsPage = nullptr;
}

bool CPropertiesDialogWithErrors::IsErrorsPageShown() const
{
    return m_errorsPage && GetPageIndex(m_errorsPage.Ptr()) >= 0;
}

void CPropertiesDialogWithErrors::postStatus()
{
    // One message answers a burst of changes.
    if (!GetSafeHwnd() || m_statusPosted) return;
    m_statusPosted = PostMessage(changeErrorPageStatusMessage());
}

void CPropertiesDialogWithErrors::AddError(const CElementError& error)
{
    if (!m_errorsPage) TOBJ_INTERNAL_ERROR();
    m_errorsPage->AddRecord(error);
    postStatus();
}

void CPropertiesDialogWithErrors::ClearPageErrors(const CTemplateObjectPP* page)
{
    if (!m_errorsPage) TOBJ_INTERNAL_ERROR();
    m_errorsPage->RemovePageRecords(page);
    postStatus();
}

void CPropertiesDialogWithErrors::RecheckPage(CTemplateObjectPP* page)
{
    ClearPageErrors(page);
    if (page != nullptr) page->CheckCodeSections(this);
    else m_errorsPage->AddObjectErrors(this);
}

void CPropertiesDialogWithErrors::updateErrorsTabIcon()
{
    const int index = m_errorsPage ? GetPageIndex(m_errorsPage.Ptr()) : -1;
    if (index < 0 || m_errorsPage->GetRecordCount() == 0) TOBJ_INTERNAL_ERROR();
    SetPageImage(index, m_errorsPage->GetMaxSeverity() == 2 ? 0 : 1);
}

LRESULT CPropertiesDialogWithErrors::OnChangeErrorPageStatus(WPARAM, LPARAM)
{
    if (!m_errorsPage) TOBJ_INTERNAL_ERROR();
    m_statusPosted = false;
    const bool shown = IsErrorsPageShown();
    const bool any = m_errorsPage->GetRecordCount() > 0;
    if (!shown && any) AddPage(m_errorsPage.Ptr());
    else if (shown && !any) RemovePage(m_errorsPage.Ptr());
    if (any) updateErrorsTabIcon();
    return 1;
}

void CPropertiesDialogWithErrors::OnInitialized()
{
    CPropertiesDialog::OnInitialized();
    if (!m_errorsPage) return;
    if (m_tabImages.Create(IDB_ERROR_IMAGES, 16, 0, RGB(255, 255, 255))) SetImageList(&m_tabImages);
    if (m_errorsPage->GetRecordCount() > 0) updateErrorsTabIcon();
}

namespace {
// The layout the presented object belongs to; null for a classifier's objects and others.
MorvathStudio::ITemplate* layoutOf(CPropertyPresentation* presentation)
{
    auto* object = dynamic_cast<CTemplateObjectPres*>(presentation);
    MorvathStudio::ITemplateObject* root = object ? object->GetObject()->GetRoot() : nullptr;
    return root != nullptr && root->GetType() == MorvathStudio::TOT_Template ? EngineObjectAs<MorvathStudio::ITemplate>(root) : nullptr;
}
} // namespace

bool CPropertiesDialogWithErrors::OnApply()
{
    // Only pages the user changed write to the engine: OK with none leaves the project unchanged.
    const bool pending = HasPendingChanges();
    // Nor do pages that write back what the layout holds (a box clicked on and off): the layout
    // is compared with itself as it was, in the form a save writes it.
    MorvathStudio::ITemplate* layout = pending ? layoutOf(GetPresentation()) : nullptr;
    const bool wasModified = layout != nullptr && layout->IsModified();
    const TObj::CUnicodeString before = layout != nullptr ? layout->GetTextForm() : TObj::CUnicodeString();
    if (!CPropertiesDialog::OnApply()) return false;
    const bool changed = pending && (layout == nullptr || (!wasModified && layout->IsModified()) || !(layout->GetTextForm() == before));
    RefreshAfterApply(changed);
    return true;
}

void CPropertiesDialogWithErrors::RefreshAfterApply(bool changed)
{
    CPropertyPresentation* presentation = GetPresentation();
    if (presentation == nullptr) return;
    if (auto* object = dynamic_cast<CTemplateObjectPres*>(presentation)) {
        if (changed) object->MarkModified();
        RecheckPage(nullptr);
        OnChangeErrorPageStatus();
    }
    presentation->Update();
    // Switching the object on or off changes its picture at once, not at the next idle turn.
    UpdateIcon();
}

void CPropertiesDialogWithErrors::OnClose()
{
    // Closing by the title bar refreshes as an apply would; nothing was applied, so nothing is
    // marked.
    RefreshAfterApply(false);
    CPropertiesDialog::OnClose();
}
