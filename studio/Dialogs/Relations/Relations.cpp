/*
 * Runs the property page that lists an element's relations and edits its nearest condition. The
 * page works on its own list rows and on m_condition, which are filled from the element at the
 * start and written back in OnApply. Relation editors register here under the relation they edit
 * and report back through AddRelation and OnRelationEdited. While the page is the image view's
 * relation holder, the selected rows are copied to m_shown and handed to the view, and a dragged
 * offset returns as an index into that copy. OnDestroy closes the editors before the page goes.
 */
#include "Dialogs/Relations/Relations.h"

#include <climits>
#include <set>

#include "Dialogs/Relations/ElementReferenceExchange.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/TreeElementChoice.h"
#include "Dialogs/Controls/UserUnitsExchange.h"
#include "Shell/IStudioPanes.h"
#include "Shell/IStudioShell.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IKeyValueManager.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/EngineAccess.h"
#include "Project/RelationFormats.h"
#include "Project/RepeatableElementSupport.h"
#include "Shared/CShellSettings.h"
#include "ostra/CDataExchange.h"
#include "ostra/CPropertySheet.h"
#include "ostra/MessageBox.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CArray;
using TObj::CMessage;
using TObj::CUnicodeString;

namespace {

// Indexed by the NK_ value itself in OnInitDialog, so the order here must follow those values.
const char* const NearestKindKeys[] = {"MSG_SH_NEAREST_ELEMENT", "MSG_SH_NEAREST_X", "MSG_SH_NEAREST_Y", "MSG_SH_NEAREST_POINT",
    "MSG_SH_NEAREST_TOP", "MSG_SH_NEAREST_BOTTOM", "MSG_SH_NEAREST_LEFT", "MSG_SH_NEAREST_RIGHT"};

// NK_Point counts as using both coordinates, while kinds such as NK_Top use neither.
bool usesX(int kind) { return kind == NK_X || kind == NK_Point; }
bool usesY(int kind) { return kind == NK_Y || kind == NK_Point; }

} // namespace

BEGIN_MESSAGE_MAP(CRelationsPP, CTemplateObjectPP)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_RELATIONS_ADD, &CRelationsPP::OnAdd)
    ON_BN_CLICKED(IDC_RELATIONS_EDIT, &CRelationsPP::OnEdit)
    ON_BN_CLICKED(IDC_RELATIONS_DELETE, &CRelationsPP::OnDelete)
    ON_BN_CLICKED(IDC_RELATIONS_DUPLICATE, &CRelationsPP::OnDuplicate)
    ON_BN_CLICKED(IDC_RELATIONS_OFFSET_HINT, &CRelationsPP::OnOffsetHint)
    ON_BN_CLICKED(IDC_NEAREST_CHOOSE_ELEMENT, &CRelationsPP::OnChooseElement)
    ON_BN_CLICKED(IDC_NEAREST_ENABLED, &CRelationsPP::OnControlChanged)
    ON_CBN_SELCHANGE(IDC_NEAREST_KIND, &CRelationsPP::OnControlChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_RELATIONS_LIST, &CRelationsPP::OnListItemChanged)
    ON_NOTIFY(LVN_ITEMACTIVATE, IDC_RELATIONS_LIST, &CRelationsPP::OnListItemActivate)
END_MESSAGE_MAP()

CRelationsPP::CRelationsPP(CPresentationHolder* holder)
    : CTemplateObjectPP(holder, "IPP_SH_RELATIONS"),
      m_element(EngineObjectAs<IElement>(GetTemplateObject())),
      m_list(m_element)
{
    IPresetManager* presets = m_element->GetPresetManager();
    // A collapsed key-value element keeps its condition in its manager; a manager that is not
    // there makes it an ordinary element rather than a crash.
    m_keyValue = m_element->GetBaseElementType() == 1 && presets != nullptr && !presets->IsPresetApplicable() &&
                 dynamic_cast<IKeyValueManager*>(presets) != nullptr;
    // These element types take no nearest condition of their own, but a key-value element gets one
    // from its manager whatever its type.
    static const int noNearest[] = {ET_And, ET_Or, ET_FirstFound, ET_Table, ET_Repeatable};
    const int type = m_element->GetElementType();
    m_nearestApplicable = m_keyValue || std::find(std::begin(noNearest), std::end(noNearest), type) == std::end(noNearest);
    if (m_nearestApplicable) {
        const CNearestCondition* condition = m_keyValue ? keyValueManager()->GetNearestCondition() : m_element->GetNearestCondition();
        // Without a held condition m_condition keeps the values it was constructed with.
        if (condition) m_condition = *condition;
    }
    m_list.SetOwnerWindow(this);
}

CRelationsPP::~CRelationsPP() = default;

IKeyValueManager* CRelationsPP::keyValueManager() const
{
    // Null means that the nearest condition is held by the element itself; callers choose where to
    // read and write by this result.
    return m_keyValue ? dynamic_cast<IKeyValueManager*>(m_element->GetPresetManager()) : nullptr;
}

bool CRelationsPP::OnInitDialog()
{
    if (IKeyValueManager* manager = keyValueManager()) {
        manager->BeginEdit();
        // Remembers that an edit was begun, so that OnDestroy ends it exactly once, and not at all
        // if the dialog was never initialised.
        m_editing = true;
    }
    if (!m_kind.SubclassDlgItem(IDC_NEAREST_KIND, this)) TOBJ_INTERNAL_ERROR();
    // The kind travels as item data, so selectedKind does not depend on the position of a text in
    // the combo box.
    for (int kind = NK_Element; kind <= NK_Right; kind++)
        m_kind.SetItemData(m_kind.AddString(CMessage(NearestKindKeys[kind]).UnicodeStr()), static_cast<DWORD_PTR>(kind));
    if (!m_x.SubclassDlgItem(IDC_NEAREST_X, this) || !m_y.SubclassDlgItem(IDC_NEAREST_Y, this)) TOBJ_INTERNAL_ERROR();
    m_list.Attach(IDC_RELATIONS_LIST, this);
    m_list.Initialize();
    IRelations* relations = m_element->GetRelations();
    // An element without a relations collection simply gives an empty list.
    for (int i = 0; relations && i < relations->GetCount(); i++) m_list.AddRelation(*relations->GetAt(i));
    return CTemplateObjectPP::OnInitDialog();
}

int CRelationsPP::selectedKind() const
{
    const int index = m_kind.GetCurSel();
    // With nothing selected in the combo box, the kind already held in m_condition stays in force.
    return index < 0 ? m_condition.Kind : static_cast<int>(m_kind.GetItemData(index));
}

void CRelationsPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    const ITemplateObject* owner = GetTemplateObject();
    // The exchange has three modes: filling the controls, validating them without storing, and
    // saving. Each of them also refreshes the relation list.
    if (dx->IsFilling()) {
        CheckDlgButton(IDC_NEAREST_ENABLED, m_condition.Enabled ? 1 : 0);
        DDX_CBItemData(dx, IDC_NEAREST_KIND, m_condition.Kind);
        DDX_UserUnits(dx, IDC_NEAREST_X, m_condition.X, INT_MIN, INT_MAX);
        DDX_UserUnits(dx, IDC_NEAREST_Y, m_condition.Y, INT_MIN, INT_MAX);
        DdxElementReference(dx, IDC_NEAREST_REFERENCE, m_condition.Element, owner);
        RefreshRelationList();
        return;
    }
    const bool enabled = IsDlgButtonChecked(IDC_NEAREST_ENABLED) != 0;
    const int kind = selectedKind();
    if (dx->GetStatus() == CDataExchange::Validate) {
        if (enabled) {
            // Validation reads into throwaway variables, so a failed check leaves m_condition
            // untouched. Only fields in use are checked: with NK_X a bad Y text passes, and with
            // the condition switched off nothing is checked.
            int scratch = 0;
            if (usesX(kind)) DDX_UserUnits(dx, IDC_NEAREST_X, scratch, INT_MIN, INT_MAX);
            if (usesY(kind)) DDX_UserUnits(dx, IDC_NEAREST_Y, scratch, INT_MIN, INT_MAX);
            CElementReference reference;
            if (kind == NK_Element) DdxElementReference(dx, IDC_NEAREST_REFERENCE, reference, owner);
        }
        RefreshRelationList();
        return;
    }
    m_condition.Kind = kind;
    m_condition.Enabled = enabled;
    // A coordinate the condition does not use is kept when it reads, else it becomes 0.
    const struct {
        UINT Id;
        int* Value;
        bool Used;
    } coordinates[] = {{IDC_NEAREST_X, &m_condition.X, usesX(kind)}, {IDC_NEAREST_Y, &m_condition.Y, usesY(kind)}};
    // Example: for an enabled NK_X condition, X goes through the full exchange with its checks. If
    // the Y box holds "abc", it is parsed quietly, fails, and both the value and the box become 0.
    for (const auto& c : coordinates) {
        if (enabled && c.Used) {
            DDX_UserUnits(dx, c.Id, *c.Value, INT_MIN, INT_MAX);
        } else if (!GetShellSettings().ParseUserUnits(GetDlgItemText(c.Id), *c.Value)) {
            *c.Value = 0;
            SetDlgItemText(c.Id, u"0");
        }
    }
    if (enabled && kind == NK_Element) {
        DdxElementReference(dx, IDC_NEAREST_REFERENCE, m_condition.Element, owner);
    } else {
        CElementReference reference;
        ITemplate* root = dynamic_cast<ITemplate*>(owner->GetRoot());
        // A reference that is not in use raises no message. It is kept if its text still resolves
        // under the root template and the owner may refer to it, otherwise an empty reference is
        // stored.
        const bool resolved = root && ParseElementReference(GetDlgItemText(IDC_NEAREST_REFERENCE), reference, root) &&
                              owner->CanReference(reference, nullptr);
        m_condition.Element = resolved ? reference : CElementReference();
    }
    RefreshRelationList();
}

void CRelationsPP::DoUpdateUI()
{
    // The page the user works in shows its relations, unless an editor of it has the focus.
    CWindow* focus = CWindow::GetFocus();
    CWindow* sheet = GetTopLevelParent();
    // The holder test comes last so that an update does not send the same selection to the view
    // again while the page already holds it.
    if (focus && sheet && (focus == sheet || sheet->IsChild(focus)) && GetSheet() && GetSheet()->GetActivePage() == this &&
        !IsRelationHolder())
        BecomeRelationHolder();
    const int selected = static_cast<int>(m_list.GetSelectedCount());
    GetDlgItem(IDC_RELATIONS_EDIT)->EnableWindow(selected == 1);
    GetDlgItem(IDC_RELATIONS_DELETE)->EnableWindow(selected > 0);
    GetDlgItem(IDC_RELATIONS_DUPLICATE)->EnableWindow(selected > 0);
    // False also when the element takes no nearest condition, which disables all the nearest
    // controls at once, whatever the check box shows.
    const bool ticked = m_nearestApplicable && IsDlgButtonChecked(IDC_NEAREST_ENABLED) != 0;
    const int kind = selectedKind();
    // One row per control with the label that follows its state, 0 meaning no label. For a ticked
    // NK_Point condition, X and Y are enabled while the reference and its button are disabled.
    const struct {
        UINT Control;
        UINT Label;
        bool Enabled;
    } controls[] = {
        {IDC_NEAREST_ENABLED, 0, m_nearestApplicable},
        {IDC_NEAREST_KIND, IDC_NEAREST_KIND_LABEL, ticked},
        {IDC_NEAREST_X, IDC_NEAREST_X_LABEL, ticked && usesX(kind)},
        {IDC_NEAREST_Y, IDC_NEAREST_Y_LABEL, ticked && usesY(kind)},
        {IDC_NEAREST_REFERENCE, IDC_NEAREST_REFERENCE_LABEL, ticked && kind == NK_Element},
        {IDC_NEAREST_CHOOSE_ELEMENT, 0, ticked && kind == NK_Element},
    };
    for (const auto& c : controls) {
        if (CWindow* w = GetDlgItem(c.Control)) w->EnableWindow(c.Enabled);
        if (CWindow* label = c.Label ? GetDlgItem(c.Label) : nullptr) label->EnableWindow(c.Enabled);
    }
}

// ---- Relations and the image view ----

void CRelationsPP::GetRelations(CArray<CRelation>& relations)
{
    // Returns copies of the selected rows, or an empty array while the list has no window.
    relations.DeleteAll();
    if (!m_list.GetSafeHwnd()) return;
    CArray<CRelation*> selected;
    m_list.GetSelectedRelations(selected);
    for (CRelation* relation : selected) relations.Add(*relation);
}

bool CRelationsPP::IsRelationHolder() const
{
    IImagePane* view = GetShellImagePane();
    // Without an image pane nobody is the holder, so the answer is false.
    return view && view->GetRelationHolder() == static_cast<const IRelationHolder*>(this);
}

void CRelationsPP::BecomeRelationHolder()
{
    if (GetShellImagePane() == nullptr || !GetSafeHwnd()) return;
    showSelectedOnImage();
}

void CRelationsPP::showSelectedOnImage()
{
    IImagePane* view = GetShellImagePane();
    if (view == nullptr) return;
    // m_shown must be refilled whenever the view gets new relations, because the view's later
    // index is looked up in it.
    GetRelations(m_shown);
    view->SetHighlightedRelations(m_shown, this);
}

void CRelationsPP::releaseHolder()
{
    if (IImagePane* view = GetShellImagePane()) view->ReleaseRelationHolder(this);
}

void CRelationsPP::SetRelationOffsetFromImage(int index, int offset)
{
    if (index < 0 || index >= m_shown.Size()) TOBJ_INTERNAL_ERROR();
    // The argument refers into m_shown, which SetRelationOffset refills through
    // showSelectedOnImage, so it must not be read after that call.
    SetRelationOffset(m_shown[index], offset);
}

void CRelationsPP::SetRelationOffset(const CRelation& relation, int offset)
{
    if (!IsRelationHolder()) TOBJ_INTERNAL_ERROR();
    CArray<CRelation*> selected;
    m_list.GetSelectedRelations(selected);
    CRelation* row = nullptr;
    // The row is searched among the selected ones by content, since the caller passes a copy. If
    // several match, the first takes the offset and the others stay as they are.
    for (CRelation* candidate : selected)
        if (!row && IsSameRelation(*candidate, relation)) row = candidate;
    if (row == nullptr) TOBJ_INTERNAL_ERROR();
    // An unchanged offset returns early, so a drag that ends where it began does not mark the page
    // modified.
    if (row->Offset == offset) return;
    row->Offset = offset;
    RefreshRelationList();
    SetModified(true);
    // Sends the new offset to the view and renews m_shown, so that the next drag is matched
    // against current values.
    showSelectedOnImage();
}

void CRelationsPP::OnListItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // The exclusive or leaves only the bits that changed. Going from focused (1) to focused and
    // selected (3) gives 2, the selected bit, so the view is updated; a mere change of focus gives
    // 1 and is ignored.
    if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) && IsRelationHolder())
        showSelectedOnImage();
}

void CRelationsPP::OnListItemActivate(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    // A negative row means the activation hit no item. A read-only page opens no editor.
    if (row >= 0 && !IsReadOnly()) OpenEditor(m_list.GetRelation(row));
}

bool CRelationsPP::OnSetActive()
{
    const bool active = CTemplateObjectPP::OnSetActive();
    // The refresh comes before the page becomes holder, so rows whose element has gone are not
    // handed to the view.
    RefreshRelationList();
    BecomeRelationHolder();
    return active;
}

bool CRelationsPP::OnKillActive()
{
    const bool leave = CTemplateObjectPP::OnKillActive();
    // The view is released only once the base class agrees to leave; a refused page stays the
    // holder.
    if (leave) releaseHolder();
    return leave;
}

void CRelationsPP::RefreshRelationList()
{
    if (!m_list.GetSafeHwnd()) return;
    // Runs from the last row to the first because deleting shifts the later rows. Deleting row 2
    // of 0 to 3 moves row 3 to 2, and that one has already been handled.
    for (int row = m_list.GetItemCount() - 1; row >= 0; row--) {
        CRelation* relation = m_list.GetRelation(row);
        if (relation->Reference.Element && relation->Reference.Element->IsReadOnly()) {
            // Its element left the layout: the row goes without a question.
            CloseEditor(relation);
            // Must follow CloseEditor, since an open editor keeps a pointer to this row's
            // relation.
            m_list.DeleteRow(row);
        } else {
            m_list.Update(row);
        }
    }
}

// ---- Editors ----

void CRelationsPP::RegisterEditor(CRelation* relation, CRelationEditor* editor)
{
    // A relation may have just one editor. The null key is exempt, because an adding editor has no
    // relation yet.
    if (relation && m_editors.count(relation)) TOBJ_INTERNAL_ERROR();
    m_editors.emplace(relation, editor);
}

void CRelationsPP::UnregisterEditor(CRelationEditor* editor)
{
    // Searches by editor rather than by key, as an adding editor's null key does not identify it.
    for (auto it = m_editors.begin(); it != m_editors.end(); ++it)
        if (it->second == editor) {
            m_editors.erase(it);
            return;
        }
    TOBJ_INTERNAL_ERROR();
}

CRelationEditor* CRelationsPP::FindEditor(const CRelation* relation) const
{
    auto found = m_editors.find(relation);
    return found == m_editors.end() ? nullptr : found->second;
}

int CRelationsPP::GetOpenEditorCount() const { return static_cast<int>(m_editors.size()); }

CRelationEditor* CRelationsPP::OpenEditor(CRelation* relation)
{
    if (relation == nullptr) TOBJ_INTERNAL_ERROR();
    // Opening a relation again brings its existing editor to the front instead of making a second
    // one that would edit the same data.
    if (CRelationEditor* open = FindEditor(relation)) {
        open->SetFocus();
        return open;
    }
    auto* editor = new CRelationEditor(m_element, relation);
    editor->Create(this);
    // A further editor opens one caption lower and to the right of the last, while it still
    // fits the main frame.
    CRect rect = editor->GetWindowRect();
    // Create has already registered the new editor, so a count above 1 means that another was open
    // before it.
    if (GetOpenEditorCount() > 1) {
        const int step = GetSystemMetrics(SM_CYCAPTION);
        // With a caption height of 23 and a last position of (100, 50), the new corner is (123,
        // 73); the size stays the same.
        CRect moved(m_lastEditorPosition.x + step, m_lastEditorPosition.y + step, m_lastEditorPosition.x + step + rect.Width(),
            m_lastEditorPosition.y + step + rect.Height());
        const CRect frame = GetShellWindow() ? GetShellWindow()->GetWindowRect() : moved;
        if (frame.PtInRect(moved.BottomRight())) {
            editor->MoveWindow(moved);
            rect = moved;
        }
    }
    // Stores where the editor really ended up. One that did not fit stays where Create put it, and
    // the cascade goes on from there.
    m_lastEditorPosition = rect.TopLeft();
    return editor;
}

CRelationEditor* CRelationsPP::OpenAddEditor()
{
    // Adding editors are keyed by null and take no part in the cascade, so m_lastEditorPosition is
    // left alone.
    auto* editor = new CRelationEditor(m_element, nullptr);
    editor->Create(this);
    return editor;
}

void CRelationsPP::CloseEditor(const CRelation* relation)
{
    if (CRelationEditor* editor = FindEditor(relation)) {
        editor->OnCancel();
        // Cancelling has to unregister the editor before it returns. The pointer is only compared
        // here, not followed, as the editor may no longer exist.
        if (FindEditor(relation) == editor) TOBJ_INTERNAL_ERROR();
    }
}

void CRelationsPP::CloseAllEditors()
{
    while (!m_editors.empty()) {
        CRelationEditor* editor = m_editors.begin()->second;
        editor->OnCancel();
        // Removes an entry that cancelling left behind, without which the loop would never end.
        // The editor is again compared by address only.
        if (!m_editors.empty() && m_editors.begin()->second == editor) m_editors.erase(m_editors.begin());
    }
}

void CRelationsPP::RefreshEditorUnits()
{
    // The handler must not open or close editors, because that would change m_editors during the
    // loop.
    for (auto& [relation, editor] : m_editors) editor->OnUserUnitsChanged();
}

// Closes the editor while the relation still exists, so no editor is left pointing at a deleted
// one.
void CRelationsPP::BeforeRelationDeleted(CRelation* relation) { CloseEditor(relation); }

void CRelationsPP::AddRelation(const CRelation& relation)
{
    CRelation* copy = m_list.AddRelation(relation);
    // The row is looked up from the returned pointer, so nothing is assumed about where the list
    // places the new relation.
    const int row = m_list.GetRow(copy);
    m_list.EnsureVisible(row, false);
    m_list.SelectRelations({copy});
    SetModified(true);
    // The editor that added it goes: the page shows its selection again.
    if (GetSheet() && GetSheet()->GetActivePage() == this) BecomeRelationHolder();
}

void CRelationsPP::OnRelationEdited(CRelation* relation)
{
    // An edit can change the relation's place in the order, so the list is sorted first and the
    // row to scroll to is looked up afterwards.
    m_list.Sort();
    m_list.SelectRelations({relation});
    m_list.EnsureVisible(m_list.GetRow(relation), false);
    SetModified(true);
    if (GetSheet() && GetSheet()->GetActivePage() == this) BecomeRelationHolder();
}

// ---- Buttons ----

void CRelationsPP::OnAdd() { OpenAddEditor(); }

void CRelationsPP::OnEdit()
{
    CArray<CRelation*> selected;
    m_list.GetSelectedRelations(selected);
    // DoUpdateUI enables the button for exactly one selected row, so any other count is an
    // internal error.
    if (selected.Size() != 1) TOBJ_INTERNAL_ERROR();
    OpenEditor(selected[0]);
}

// Sends the list its own clear command, so the button and the list share one way of deleting.
void CRelationsPP::OnDelete() { m_list.SendMessage(WM_COMMAND, MAKEWPARAM(RelationCommands::EditClear, 0)); }

void CRelationsPP::OnDuplicate()
{
    CArray<CRelation*> selected;
    m_list.GetSelectedRelations(selected);
    if (selected.IsEmpty()) TOBJ_INTERNAL_ERROR();
    // All selected relations are copied by value before the first is added, so changes to the list
    // cannot affect what is being duplicated.
    const CArray<CRelation> copies = [&] {
        CArray<CRelation> c;
        for (CRelation* r : selected) c.Add(*r);
        return c;
    }();
    // Collects the new rows so that the duplicates, not their originals, end up selected.
    std::set<const CRelation*> added;
    for (const CRelation& relation : copies) added.insert(m_list.AddRelation(relation));
    m_list.SelectRelations(added);
    SetModified(true);
}

void CRelationsPP::OnOffsetHint()
{
    MessageBox(this, CMessage("MSG_SH_OFFSET_EDIT_ON_IMAGE_HINT").UnicodeStr(), {}, MB_OK | MB_ICONINFORMATION);
}

void CRelationsPP::OnChooseElement()
{
    CElementChoiceDialog dialog(GetTemplateObject(), -1);
    dialog.Create(this);
    dialog.PreselectText(GetDlgItemText(IDC_NEAREST_REFERENCE));
    if (dialog.DoModal() != IDOK) return;
    m_condition.Element = dialog.GetResult();
    // The text has to be set along with m_condition, because the next save reads the reference
    // back from this box. Cancelling the dialog changes neither.
    SetDlgItemText(IDC_NEAREST_REFERENCE, FormatElementReference(m_condition.Element));
    SetModified(true);
}

// ---- Apply and end ----

bool CRelationsPP::OnApply()
{
    // If the base class refuses, neither the relations nor the condition are written.
    if (!CTemplateObjectPP::OnApply()) return false;
    // Must run before the rows are copied below, so that the copies carry the enabled flags it
    // brings up to date.
    m_list.SyncEnabledFlags();
    CArray<CRelation> rows;
    for (int row = 0; row < m_list.GetItemCount(); row++) rows.Add(*m_list.GetRelation(row));
    WriteRelationsMerged(m_element->GetRelations(), rows);
    if (m_nearestApplicable) {
        // The condition is written only when it differs from the one held: every write marks
        // the layout changed.
        IKeyValueManager* manager = keyValueManager();
        // The comparison reads from the same place that is written to, the manager or the element.
        // If nothing is held there, the condition is written.
        const CNearestCondition* held = manager ? manager->GetNearestCondition() : m_element->GetNearestCondition();
        if (held && held->Kind == m_condition.Kind && held->Element == m_condition.Element && held->X == m_condition.X &&
            held->Y == m_condition.Y && held->Enabled == m_condition.Enabled)
            return true;
        if (manager) {
            manager->SetNearestCondition(m_condition);
            // For a manager, setting the condition is followed by ApplyChanges within the edit
            // begun in OnInitDialog.
            manager->ApplyChanges();
        } else {
            m_element->SetNearestCondition(m_condition);
        }
    }
    return true;
}

void CRelationsPP::OnDestroy()
{
    // Editors go first, since cancelling them calls back into this page to unregister. The base
    // class comes last, when the edit has ended and the view is released.
    CloseAllEditors();
    if (m_editing) {
        if (IKeyValueManager* manager = keyValueManager()) manager->EndEdit();
        m_editing = false;
    }
    releaseHolder();
    CTemplateObjectPP::OnDestroy();
}
