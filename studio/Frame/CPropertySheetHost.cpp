/*
 * Opens, finds, closes, applies and reloads property sheets through one registry keyed by the
 * object each sheet shows. A new sheet is given this host, whose register and destroyed callbacks
 * keep the registry up to date. Operations on several sheets walk a collected list, optionally
 * narrowed by a filter on the object. Commands that must not go on are stopped by a user
 * exception, after the sheet concerned has been given the focus, so callers need no result to
 * test.
 */
#include "Frame/CPropertySheetHost.h"

#include <memory>
#include <vector>

#include "Dialogs/Elements/CPropertiesDialogWithErrors.h"
#include "MorvathStudio/ITableElement.h"
#include "Project/CTemplateObjectPres.h"
#include "ostra/CCmdTarget.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;

CPropertySheet* CPropertySheetHost::ShowPropertiesDialog(CPropertyPresentation* presentation)
{
    if (presentation == nullptr) TOBJ_INTERNAL_ERROR();
    if (CPropertySheet* open = m_registry.Find(presentation)) {
        open->SetFocus();
        return open;
    }
    // This comes before the sheet is built, so a refusal leaves nothing to undo. A sheet that is
    // already open was returned above and is not checked again.
    refuseWhileTableBlockEdited(presentation);
    // The sheet is registered only once it is built and its window exists: a construction that
    // throws (a failing check, a refused table block) leaves no entry behind.
    auto sheet = std::make_unique<CPropertiesDialogWithErrors>(presentation, this);
    // The unique_ptr still owns the sheet here and destroys it on this return.
    if (!sheet->HasPages()) return nullptr;
    if (!sheet->CreateModeless(m_frame)) TOBJ_INTERNAL_ERROR();
    CPropertiesDialogWithErrors* created = sheet.release(); // the window owns it now
    const CRect placed = created->GetWindowRect();
    // The new sheet is already counted, so more than one means that another was open before it. A
    // lone sheet stays where it was created.
    if (m_registry.GetCount() > 1 && m_frame != nullptr) {
        const auto cascaded = CascadeSheetPosition(m_frame->GetWindowRect(), GetSystemMetrics(SM_CYCAPTION),
            placed.Size(), m_registry.LastPosition);
        if (cascaded) created->SetWindowPos(nullptr, cascaded->x, cascaded->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    // Read afresh rather than taken from `placed`, since the cascade may have moved the window;
    // the next sheet is offset from this corner.
    m_registry.LastPosition = created->GetWindowRect().TopLeft();
    return created;
}

void CPropertySheetHost::RegisterPropertySheet(const TObj::IObject* object, CPropertySheet* sheet)
{
    m_registry.Register(object, sheet);
}

void CPropertySheetHost::UnregisterPropertySheet(const TObj::IObject* object) { m_registry.Unregister(object); }

void CPropertySheetHost::OnPropertySheetDestroyed(const CPropertySheet* sheet) { m_registry.OnSheetDestroyed(sheet); }

CPropertySheet* CPropertySheetHost::FindPropertySheet(const TObj::IObject* object) const { return m_registry.Find(object); }

void CPropertySheetHost::CloseAllPropertySheets(const std::function<bool(const TObj::IObject*)>& filter)
{
    // Pending changes are dropped without a question; QueryCloseSheets is the way to ask first.
    for (CPropertySheet* sheet : m_registry.Collect(filter)) sheet->CloseDialog(IDCANCEL);
}

namespace {

const TObj::CMessage MSG_SH_BLOCK_DIALOG_CLOSE_REQUEST("MSG_SH_BLOCK_DIALOG_CLOSE_REQUEST");
const TObj::CMessage MSG_SH_APPLY_PENDING_PROPERTIES("MSG_SH_APPLY_PENDING_PROPERTIES");
const TObj::CMessage MSG_SH_GLOBAL_OPTIONS_CAPTION("MSG_SH_GLOBAL_OPTIONS_CAPTION");
const TObj::CMessage MSG_SH_WARN_APPLY_THIS_TABLE_BLOCK_ON_THAT_REFERS_TABLE_ELEMENT(
    "MSG_SH_WARN_APPLY_THIS_TABLE_BLOCK_ON_THAT_REFERS_TABLE_ELEMENT");

// Null for a sheet of another class, which callers then treat as having no pending changes and
// nothing to reload.
CPropertiesDialog* presentationSheet(CPropertySheet* sheet)
{
    return dynamic_cast<CPropertiesDialog*>(sheet);
}

} // namespace

void CPropertySheetHost::refuseWhileTableBlockEdited(CPropertyPresentation* presentation)
{
    // A table element's sheet would show the block's columns as they were before the pending
    // changes of the block's own sheet.
    auto* node = dynamic_cast<CTemplateObjectPres*>(presentation);
    auto* table = node ? dynamic_cast<MorvathStudio::ITableElement*>(node->GetObject()) : nullptr;
    const MorvathStudio::IBlock* block = table ? table->GetTableBlock() : nullptr;
    // Covers a presentation of another kind, an object that is not a table element and a table
    // without a block. It also keeps a null `block` out of the filter, where it would match sheets
    // of objects that are not blocks.
    if (block == nullptr) return;
    RefuseWhileEdited(
        [block](const TObj::IObject* object) {
            auto* edited = dynamic_cast<const CTemplateObjectPres*>(object);
            return edited != nullptr && dynamic_cast<const MorvathStudio::IBlock*>(edited->GetObject()) == block;
        },
        MSG_SH_WARN_APPLY_THIS_TABLE_BLOCK_ON_THAT_REFERS_TABLE_ELEMENT, MB_ICONEXCLAMATION, true);
}

bool CPropertySheetHost::HasSheetWithPendingChanges(const std::function<bool(const TObj::IObject*)>& filter) const
{
    for (CPropertySheet* sheet : m_registry.Collect(filter)) {
        CPropertiesDialog* own = presentationSheet(sheet);
        if (own != nullptr && own->HasPendingChanges()) return true;
    }
    return false;
}

bool CPropertySheetHost::QueryCloseSheets(const std::function<bool(const TObj::IObject*)>& filter)
{
    // The question appears only if some matching sheet has changes; otherwise the sheets close at
    // once.
    if (HasSheetWithPendingChanges(filter) &&
        TObj::ShowMessage(MSG_SH_BLOCK_DIALOG_CLOSE_REQUEST.UnicodeStr(), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return false;
    CloseAllPropertySheets(filter);
    return true;
}

void CPropertySheetHost::QueryApplyPendingSheets()
{
    std::vector<CPropertiesDialog*> pending;
    for (CPropertySheet* sheet : m_registry.Collect())
        if (CPropertiesDialog* own = presentationSheet(sheet); own != nullptr && own->HasPendingChanges()) pending.push_back(own);
    if (pending.empty()) return;
    switch (TObj::ShowMessage(MSG_SH_APPLY_PENDING_PROPERTIES.UnicodeStr(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // Sheets are applied in order and the first refusal ends the loop. With three pending and
        // the second refusing, the first stays applied and the third is left untouched.
        for (CPropertiesDialog* sheet : pending) {
            if (sheet->OnApply()) continue;
            // The page has shown why; the user mends the value or cancels the sheet.
            sheet->SetFocus();
            TObj::ThrowUserException();
        }
        break;
    // Nothing is discarded here: the changes stay in the open sheets and are lost only when the
    // caller closes them.
    case IDNO: break;
    default:
        pending.front()->SetFocus();
        TObj::ThrowUserException();
    }
}

void CPropertySheetHost::RefuseWhileEdited(const std::function<bool(const TObj::IObject*)>& filter,
    const TObj::CMessage& text, unsigned flags, bool onlyPending)
{
    for (CPropertySheet* sheet : m_registry.Collect(filter)) {
        CPropertiesDialog* own = presentationSheet(sheet);
        // With `onlyPending` a sheet that is not a CPropertiesDialog is passed over; without it,
        // such a sheet refuses the command as well.
        if (onlyPending && (own == nullptr || !own->HasPendingChanges())) continue;
        TObj::ShowMessage(text.UnicodeStr(), flags);
        sheet->SetFocus();
        TObj::ThrowUserException();
    }
}

void CPropertySheetHost::ReloadAllPropertySheets()
{
    for (CPropertySheet* sheet : m_registry.Collect())
        if (CPropertiesDialog* own = presentationSheet(sheet)) own->ReloadPages();
}

int CPropertySheetHost::RunGlobalOptions(CPropertyPresentation* options)
{
    if (options == nullptr) TOBJ_INTERNAL_ERROR();
    // A local object is enough because RunModal returns only when the dialog has ended, whereas a
    // modeless sheet must outlive the call that opens it.
    CPropertiesDialog sheet(options, this, m_frame);
    if (!sheet.HasPages()) TOBJ_INTERNAL_ERROR();
    sheet.SetTitle(MSG_SH_GLOBAL_OPTIONS_CAPTION.UnicodeStr());
    const int result = sheet.RunModal();
    if (result != IDCANCEL) {
        RefreshPropertiesPane();
        ReloadAllPropertySheets();
    }
    return result;
}

CPropertyPresentation* GetFocusedPresentation()
{
    static const UINT getPropPages = RegisterWindowMessage("WMF_GETPROPPAGES");
    CPropertyPresentation* presentation = nullptr;
    for (CWindow* window = CWindow::GetFocus(); window != nullptr; window = window->GetParent()) {
        // The window answers by writing through the pointer in WPARAM. SendMessage returns only
        // after the message is handled, so the local variable is still alive then.
        window->SendMessage(getPropPages, reinterpret_cast<WPARAM>(&presentation), 0);
        if (presentation != nullptr) break;
        // Past the top-level window lie other windows' owners, not this window's panes.
        if (window == window->GetTopLevelParent()) break;
    }
    return presentation;
}
