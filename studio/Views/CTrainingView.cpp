/*
 * Holds the reference drafts and the field drafts in two lists of a splitter, and ties them to the
 * image view. The rules for navigation, tools, renaming and deletion are in TrainingDrafts; this
 * class passes itself to several of them and offers the image view's page, boxes and tools through
 * its own methods. Create must come first, then SetDraftPresentation, before drafts are created or
 * selected by name. Changes to draft boxes come in through the draft layer listener, which is set
 * at the end of Create and cleared on destruction.
 */
#include "Views/CTrainingView.h"

#include "CommandIds.h"
#include "Layout/CDraftLayout.h"
#include "Shell/IStudioShell.h"
#include "Views/CImageView.h"
#include "ostra/CCmdUI.h"
#include "ostra/CWaitCursor.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TemplateGeneration;

namespace {
// Pane ids of the two lists.
constexpr UINT PANE_REFERENCES = 8, PANE_FIELDS = 9;
constexpr UINT ID_NEW_FIELD_DRAFT = 40901, ID_NEW_STATIC_TEXT_DRAFT = 40902, ID_NEW_SEPARATOR_DRAFT = 40912, ID_NEW_BARCODE_DRAFT = 41265,
               ID_SHOW_TRAINING_NAVIGATION = 41267;
const UINT RegisteredCommands[] = {ID_SHOW_TRAINING_NAVIGATION, ID_NEW_FIELD_DRAFT, ID_NEW_STATIC_TEXT_DRAFT, ID_NEW_SEPARATOR_DRAFT,
    ID_NEW_BARCODE_DRAFT, 0};
} // namespace

// Each range spans a single id: the range form passes the command id to the handler, so one
// OnCreateDraft can serve four commands whose ids are not consecutive.
BEGIN_MESSAGE_MAP(CTrainingView, CSplitterWindow)
    ON_COMMAND_RANGE(ID_NEW_FIELD_DRAFT, ID_NEW_FIELD_DRAFT, &CTrainingView::OnCreateDraft)
    ON_COMMAND_RANGE(ID_NEW_STATIC_TEXT_DRAFT, ID_NEW_STATIC_TEXT_DRAFT, &CTrainingView::OnCreateDraft)
    ON_COMMAND_RANGE(ID_NEW_SEPARATOR_DRAFT, ID_NEW_SEPARATOR_DRAFT, &CTrainingView::OnCreateDraft)
    ON_COMMAND_RANGE(ID_NEW_BARCODE_DRAFT, ID_NEW_BARCODE_DRAFT, &CTrainingView::OnCreateDraft)
    ON_UPDATE_COMMAND_UI(ID_NEW_FIELD_DRAFT, &CTrainingView::OnUpdateTrainingCommand)
    ON_UPDATE_COMMAND_UI(ID_NEW_STATIC_TEXT_DRAFT, &CTrainingView::OnUpdateTrainingCommand)
    ON_UPDATE_COMMAND_UI(ID_NEW_SEPARATOR_DRAFT, &CTrainingView::OnUpdateTrainingCommand)
    ON_UPDATE_COMMAND_UI(ID_NEW_BARCODE_DRAFT, &CTrainingView::OnUpdateTrainingCommand)
    ON_COMMAND(ID_SHOW_TRAINING_NAVIGATION, &CTrainingView::OnShowNavigation)
    ON_UPDATE_COMMAND_UI(ID_SHOW_TRAINING_NAVIGATION, &CTrainingView::OnUpdateShowNavigation)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTrainingView::CTrainingView() = default;

CTrainingView::~CTrainingView()
{
    // Cleared here as well as in OnDestroy, so that no listener pointer outlives the object when
    // no destroy message came.
    SetDraftLayerListener(nullptr);
}

bool CTrainingView::Create(CWindow* parent, UINT id)
{
    TOBJ_PRESUME(parent);
    if (!CreateSplitter(parent, SPLIT_ONE_ABOVE_OTHER, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), id)) return false;
    SetWindowText(TObj::CMessage("MSG_SH_TRAINING_VIEW_CAPTION").UnicodeStr());
    SetSplitRatio(TObj::rational(1, 3));
    if (!m_references.Create(this, PANE_REFERENCES) || !m_fields.Create(this, PANE_FIELDS)) return false;
    SetPanes(&m_references, &m_fields);
    // A view without a shell has nowhere to receive menu commands from, so it registers none.
    if (GetStudioShell()) m_commands = std::make_unique<CCommandReceiverRegistration>(this, RegisteredCommands);
    // Set last, so a Create that fails earlier leaves no listener behind.
    SetDraftLayerListener(this);
    return true;
}

void CTrainingView::OnDestroy()
{
    m_commands.reset();
    SetDraftLayerListener(nullptr);
    CSplitterWindow::OnDestroy();
}

void CTrainingView::SetDraftPresentation(CDraftPresentation* drafts)
{
    TOBJ_PRESUME(drafts);
    m_drafts = drafts;
    drafts->GetReferenceDrafts()->AttachView(&m_references);
    drafts->GetFieldDrafts()->AttachView(&m_fields);
}

void CTrainingView::ReleaseDraftPresentation()
{
    // The lists let go of their presentations before the draft presentation they came from is
    // released.
    m_references.ReleasePresentation();
    m_fields.ReleasePresentation();
    m_drafts.Release();
}

// The reference list is asked first, so its selection wins if both lists have one. Only the first
// selected item counts, and null means that neither list gives a draft.
IDraftElement* CTrainingView::GetSelectedDraft() const
{
    for (const CDraftElementsView* list : {&m_references, &m_fields}) {
        CListItems selected;
        list->GetSelectedItems(selected);
        if (!selected.IsEmpty())
            if (auto* row = dynamic_cast<CDraftElement*>(selected[0].Ptr())) return row->GetDraftElement();
    }
    return nullptr;
}

void CTrainingView::SelectDraftByName(const TObj::CUnicodeString& name)
{
    TOBJ_PRESUME(m_drafts);
    CDraftElement* row = TrainingDrafts::FindDraftRow(m_references.GetPresentation(), m_fields.GetPresentation(), name);
    TOBJ_PRESUME(row);
    // The name search covers both lists without telling which one matched, so the row's draft is
    // looked up among the references; if it is not there, it belongs to the fields.
    CDraftElementsView& list = m_references.GetPresentation()->FindRow(row->GetDraftElement()) ? m_references : m_fields;
    list.SelectItem(row);
}

IDraftElement* CTrainingView::CreateFieldDraft(const TObj::CUnicodeString& name)
{
    TOBJ_PRESUME(m_drafts);
    IDraftElement* draft = m_drafts->GetDraftSet()->CreateFieldDraft();
    TOBJ_PRESUME(draft);
    // An empty name leaves the draft with whatever name it was created with.
    if (!name.IsEmpty()) draft->SetInitialName(name);
    m_fields.AddDraftRow(draft);
    return draft;
}

IDraftElement* CTrainingView::CreateReferenceDraft(const TObj::CUnicodeString& name, int kind)
{
    // The kind must lie between the static text and barcode references; a field draft is made by
    // CreateFieldDraft instead.
    TOBJ_PRESUME(m_drafts && kind >= DK_StaticTextReference && kind <= DK_BarcodeReference);
    IDraftElement* draft = m_drafts->GetDraftSet()->CreateReferenceDraft(kind);
    TOBJ_PRESUME(draft);
    if (!name.IsEmpty()) draft->SetInitialName(name);
    m_references.AddDraftRow(draft);
    return draft;
}

void CTrainingView::ApplyNavigationMode(bool fromStart)
{
    TrainingDrafts::ApplyNavigationMode(m_references, m_fields, *this, GetShellSettings().TrainingNavigationMode, fromStart, GetSelectedDraft());
}

// A draft must be selected: DeleteDraftRow and OnDraftBoxesChanged test for one before they call
// this.
void CTrainingView::ChooseToolForSelectedDraft()
{
    IDraftElement* draft = GetSelectedDraft();
    TOBJ_PRESUME(draft);
    TrainingDrafts::ChooseToolForDraft(*this, draft);
}

bool CTrainingView::CanMarkSelectedDraftNotPresent() { return TrainingDrafts::CanMarkNotPresent(*this, GetSelectedDraft()); }

// The order is that of the screen: references first, then fields, each as its list currently shows
// its rows.
void CTrainingView::GetDraftNamesInDisplayOrder(TObj::CArray<TObj::CUnicodeString>& names) const
{
    names.DeleteAll();
    for (const CDraftElementsView* list : {&m_references, &m_fields}) {
        std::vector<CDraftElement*> rows;
        list->GetRowsInDisplayOrder(rows);
        for (CDraftElement* row : rows) names.Add(row->GetColumnText(0));
    }
}

void CTrainingView::MarkSelectedDraftNotPresent()
{
    IDraftElement* draft = GetSelectedDraft();
    CImageView* image = imageView();
    TOBJ_PRESUME(draft && image && image->GetCurrentPage() && CanMarkSelectedDraftNotPresent());
    image->GetCurrentPage()->MarkDraftElementNotPresent(draft);
    // Passing false continues from the draft just marked instead of starting the navigation over.
    ApplyNavigationMode(false);
}

void CTrainingView::DeselectOtherList(CDraftElementsView* list)
{
    CDraftElementsView& other = GetOtherList(list);
    other.ClearSelection();
    // Focus moves only when the other list had it, so selecting a draft from elsewhere does not
    // pull the focus into the lists.
    if (CWindow::GetFocus() == &other) list->SetFocus();
}

bool CTrainingView::RenameDraft(CDraftElement* row, const TObj::CUnicodeString& name)
{
    return TrainingDrafts::RenameDraft(row, m_references.GetPresentation(), m_fields.GetPresentation(), name);
}

void CTrainingView::DeleteDraftRow(CDraftElementsView* list, CDraftElement* row)
{
    TOBJ_PRESUME(list && row && list->GetPresentation());
    // The row is still used after it has left the list, so a reference keeps it alive until the
    // end.
    const TObj::CPtr<CDraftElement> keep(row);
    // The neighbour to select is found while the row is still in place. Of rows A, B and C,
    // deleting B selects C and deleting C selects B; deleting the only row leaves null.
    CListItem* next = list->GetNextItem(row);
    if (!next) next = list->GetPrevItem(row);
    const TObj::CPtr<CListItem> following(next);
    {
        // The block ends the wait cursor before the tool is chosen and the lists' change is
        // announced.
        CWaitCursor wait;
        // A draft a generated element uses stays, with every number as it was.
        if (row->GetDraftElement()->IsInUse()) {
            // This path returns early, so the boxes, the selection and the tool stay as they are
            // and OnDraftListsChanged is not called.
            TrainingDrafts::DeleteDraft(*list->GetPresentation(), row);
            return;
        }
        // The boxes go first, while the draft that identifies them is still in its set.
        if (CImageView* image = imageView()) image->DeleteDraftElementBoxes(row->GetDraftElement());
        TrainingDrafts::DeleteDraft(*list->GetPresentation(), row);
        list->SelectItem(following);
        list->UpdateAllItems();
    }
    if (CImageView* image = imageView(); image && image->GetCurrentPage()) {
        // With a draft left selected the tool suits that draft; with none, the tool for creating
        // elements takes over.
        if (GetSelectedDraft()) ChooseToolForSelectedDraft();
        else image->SelectTool(TT_CreateElement);
    }
    OnDraftListsChanged();
}

TemplateGeneration::IBox* CTrainingView::FindDraftBoxOnCurrentPage(IDraftElement* draft)
{
    // FindDraftBox presumes a current page, so the test here turns a missing page into null.
    return HasCurrentPage() ? FindDraftBox(draft) : nullptr;
}

void CTrainingView::RedrawIfNeeded()
{
    if (!m_redrawNeeded) return;
    // The flag is cleared before the window is tested, so a request that finds no window is
    // dropped, not kept for later.
    m_redrawNeeded = false;
    if (!GetSafeHwnd()) return;
    m_references.UpdateAllItems();
    m_fields.UpdateAllItems();
}

// ---- The image view as the rules see it ----

CImageView* CTrainingView::imageView() const { return GetStudioShell() ? GetStudioShell()->GetImageView() : nullptr; }

bool CTrainingView::HasCurrentPage()
{
    CImageView* image = imageView();
    return image && image->GetCurrentPage();
}

IBox* CTrainingView::FindDraftBox(IDraftElement* draft)
{
    CImageView* image = imageView();
    TOBJ_PRESUME(image && image->GetCurrentPage());
    CDraftBox* box = image->GetCurrentPage()->FindDraftBox(draft);
    // Null means that the current page has no box for this draft.
    return box ? box->GetDraftBox() : nullptr;
}

int CTrainingView::GetCurrentToolId()
{
    CImageView* image = imageView();
    TOBJ_PRESUME(image);
    return image->GetCurrentToolId();
}

void CTrainingView::SelectTool(int commandId)
{
    CImageView* image = imageView();
    TOBJ_PRESUME(image);
    image->SelectTool(commandId);
}

void CTrainingView::SetCreateElementMode(bool references)
{
    CImageView* image = imageView();
    TOBJ_PRESUME(image);
    image->SetCreateElementMode(references);
}

void CTrainingView::OnDraftBoxesChanged(bool deleted)
{
    // The lists are only marked here; RedrawIfNeeded repaints them once, however many box changes
    // came before it.
    SetRedrawNeeded();
    // Deleting a box can change which tool suits the selected draft, so the tool is chosen again,
    // provided a page is there to work on.
    if (deleted && GetSelectedDraft() && HasCurrentPage()) ChooseToolForSelectedDraft();
}

// ---- Commands ----

void CTrainingView::OnCreateDraft(UINT id)
{
    if (id == ID_NEW_FIELD_DRAFT) CreateFieldDraft({});
    else CreateReferenceDraft({}, TrainingDrafts::GetDraftKindOfCommand(id));
    // The box tool needs a page to draw on; in an empty image view the draft is created and the
    // tool stays.
    if (CImageView* image = imageView(); image && image->GetPageCount() > 0) image->SelectTool(TT_CreateDraftBox);
}

void CTrainingView::OnUpdateTrainingCommand(CCmdUI* cmdUI) { cmdUI->Enable(IsShellInTrainingMode() && m_drafts); }

void CTrainingView::OnShowNavigation()
{
    // OnUpdateShowNavigation disables the command while the navigation is set to show, so arriving
    // here in that state is an internal error.
    if (GetShellSettings().ShouldShowTrainingNavigation) TOBJ_INTERNAL_ERROR();
    if (m_showNavigation) m_showNavigation();
}

void CTrainingView::OnUpdateShowNavigation(CCmdUI* cmdUI)
{
    cmdUI->Enable(IsShellInTrainingMode() && !GetShellSettings().ShouldShowTrainingNavigation);
}
