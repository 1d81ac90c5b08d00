/*
 * Ties each presentation to the owner that points at the current one and to the routine that
 * refills the properties pane. Both are module-wide pointers that may be null, in which case
 * nothing is current or nothing is refreshed. A presentation that dies while current is first
 * forgotten by the owner, and then the pane is refilled.
 */
#include "Project/CPropertyPresentation.h"

#include "teppaobj/CException.h"
#include "Project/DestructorWarning.h"

namespace {

ICurrentPresentationOwner* g_owner = nullptr;
TPropertiesPaneRefresh g_refresh = nullptr;

const TObj::CMessage MSG_SH_PROPERTIES_DIALOG_CAPTION("MSG_SH_PROPERTIES_DIALOG_CAPTION");
const TObj::CMessage MSG_SH_EMPTY_PROPERTIES_DIALOG_CAPTION("MSG_SH_EMPTY_PROPERTIES_DIALOG_CAPTION");

} // namespace

void SetCurrentPresentationOwner(ICurrentPresentationOwner* owner) { g_owner = owner; }
ICurrentPresentationOwner* GetCurrentPresentationOwner() { return g_owner; }
void SetPropertiesPaneRefresh(TPropertiesPaneRefresh refresh) { g_refresh = refresh; }

void RefreshPropertiesPane()
{
    if (g_refresh != nullptr) g_refresh();
}

CPropertyPresentation::~CPropertyPresentation()
{
    if (!IsCurrent()) return;
    // An exception must not leave a destructor, so a failed refresh becomes a warning. The owner
    // forgets the object first; otherwise the refill could reach a presentation that is already
    // being destroyed.
    try {
        g_owner->OnPresentationDestroyed(this);
        RefreshPropertiesPane();
    } catch (const TObj::CException& e) {
        WarnWithoutThrowing(e);
    }
}

bool CPropertyPresentation::IsCurrent() const
{
    return g_owner != nullptr && g_owner->GetCurrentPresentation() == this;
}

void CPropertyPresentation::Update()
{
    if (IsCurrent()) RefreshPropertiesPane();
}

TObj::CUnicodeString CPropertyPresentation::GetDescription() const { return {}; }

bool CCurrentPresentation::Set(CPropertyPresentation* presentation, bool force)
{
    // Clearing when nothing is current also answers false, unless forced.
    if (presentation == m_current && !force) return false;
    m_current = presentation;
    return true;
}

void CCurrentPresentation::OnPresentationDestroyed(CPropertyPresentation* presentation)
{
    // A presentation other than the current one may die without disturbing it.
    if (m_current == presentation) m_current = nullptr;
}

TObj::CUnicodeString GetPropertiesDialogCaption(const CPropertyPresentation& presentation)
{
    const TObj::CUnicodeString description = presentation.GetDescription();
    if (description.IsEmpty()) return MSG_SH_EMPTY_PROPERTIES_DIALOG_CAPTION.UnicodeStr();
    return MSG_SH_PROPERTIES_DIALOG_CAPTION.UnicodeStr() + description;
}
