/*
 * Pairs the field drafts and the reference drafts of a draft set with list panes, one row object
 * per draft. Attaching the training pane builds both lists, and each list fills itself from the
 * set before a pane knows it. Later rows join through Attach and leave through Delete, which keep
 * the list and its pane in step. Lists hold counted references to their rows, while rows and lists
 * keep plain pointers back to their owners.
 */
#include "Project/CDraftPresentation.h"

#include <string>

#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TemplateGeneration;
using TObj::CPtr;
using TObj::CUnicodeString;

CDraftPresentation::CDraftPresentation(IDraftSet* drafts) : m_drafts(drafts)
{
    if (drafts == nullptr) TOBJ_INTERNAL_ERROR();
}

void CDraftPresentation::AttachView(ITrainingDraftsView* view)
{
    if (view == nullptr) TOBJ_INTERNAL_ERROR();
    // The lists are filled before the view hears of them, so both getters already return complete
    // lists inside SetDraftPresentation. A second attach replaces both lists with fresh ones.
    m_referenceDrafts = new CDraftElementsPres(this, DLK_ReferenceDrafts);
    m_fieldDrafts = new CDraftElementsPres(this, DLK_FieldDrafts);
    m_view = view;
    view->SetDraftPresentation(this);
}

void CDraftPresentation::DetachView()
{
    if (!m_fieldDrafts || !m_referenceDrafts) TOBJ_INTERNAL_ERROR();
    // The lists let go of their panes before the training pane is released. The list objects
    // themselves stay, so their rows outlive the view.
    m_fieldDrafts->DetachView();
    m_referenceDrafts->DetachView();
    if (m_view != nullptr) m_view->ReleaseDraftPresentation();
    m_view = nullptr;
}

CUnicodeString CDraftPresentation::GetCaption() const
{
    CUnicodeString caption = TObj::CMessage("MSG_SH_TRAINING_CAPTION").UnicodeStr();
    if (m_drafts->IsModified()) caption += u" - [*]";
    return caption;
}

CDraftElementsPres::CDraftElementsPres(CDraftPresentation* drafts, int kind) : m_drafts(drafts), m_kind(kind)
{
    if (drafts == nullptr || (kind != DLK_FieldDrafts && kind != DLK_ReferenceDrafts)) TOBJ_INTERNAL_ERROR();
    Fill();
}

void CDraftElementsPres::Fill()
{
    m_rows.DeleteAll();
    IDraftSet* set = m_drafts->GetDraftSet();
    IDraftElements* drafts = m_kind == DLK_FieldDrafts ? set->GetFieldDrafts() : set->GetReferenceDrafts();
    // A null collection gives an empty list.
    for (int i = 0; drafts != nullptr && i < drafts->GetCount(); i++) {
        CPtr<CDraftElement> row = new CDraftElement(drafts->GetItem(i));
        // During construction m_view is still null, so attaching adds and numbers the row without
        // touching a pane.
        row->Attach(this);
    }
}

void CDraftElementsPres::AttachView(IDraftElementsView* view)
{
    if (view == nullptr) TOBJ_INTERNAL_ERROR();
    m_view = view;
    view->SetPresentation(this);
}

void CDraftElementsPres::DetachView()
{
    if (m_view == nullptr) return;
    m_view->DeleteAllItems();
    m_view->ReleasePresentation();
    m_view = nullptr;
}

void CDraftElementsPres::Add(CDraftElement* row)
{
    if (row == nullptr) TOBJ_INTERNAL_ERROR();
    m_rows.Add(CPtr<CDraftElement>(row));
}

void CDraftElementsPres::Remove(CDraftElement* row)
{
    for (int i = 0; i < m_rows.Size(); i++)
        if (m_rows[i].Ptr() == row) {
            m_rows.DeleteAt(i);
            return;
        }
    TOBJ_INTERNAL_ERROR();
}

CDraftElement* CDraftElementsPres::FindRow(const IDraftElement* draft) const
{
    for (int i = 0; i < m_rows.Size(); i++)
        if (m_rows[i]->GetDraftElement() == draft) return m_rows[i];
    return nullptr;
}

CDraftElement::CDraftElement(IDraftElement* draft) : m_draft(draft)
{
    if (draft == nullptr) TOBJ_INTERNAL_ERROR();
}

void CDraftElement::Attach(CDraftElementsPres* list)
{
    if (list == nullptr) TOBJ_INTERNAL_ERROR();
    m_list = list;
    list->Add(this);
    // Counted after Add, so numbers start at 1: a row joining two others gets 3.
    m_number = list->GetRowCount();
    if (IDraftElementsView* view = list->GetView()) view->InsertItem(this);
}

void CDraftElement::Delete()
{
    if (m_draft->IsInUse()) TOBJ_INTERNAL_ERROR();
    // The list may hold the last reference to this row. Without this one, Remove could destroy the
    // object while Delete is still running.
    const CPtr<CDraftElement> keep(this);
    m_draft->Delete();
    if (m_list != nullptr) {
        if (IDraftElementsView* view = m_list->GetView()) view->DeleteItem(this);
        m_list->Remove(this);
    }
}

int CDraftElement::GetImage() const
{
    // The icons the objects tree gives static texts, separators and barcodes.
    switch (m_draft->GetKind()) {
    case DK_Field: return 0;
    case DK_StaticTextReference: return 23;
    case DK_SeparatorReference: return 24;
    case DK_BarcodeReference: return 26;
    default: TOBJ_INTERNAL_ERROR();
    }
}

int CDraftElement::GetColumnImage(int column) const
{
    if (column == 0) return GetImage();
    if (column == 1) return -1;
    TOBJ_INTERNAL_ERROR();
}

CUnicodeString CDraftElement::GetName() const { return m_draft->GetName(); }

CUnicodeString CDraftElement::GetColumnText(int column) const
{
    if (column == 0) return GetName();
    if (column == 1) return CUnicodeString(std::to_string(m_number));
    TOBJ_INTERNAL_ERROR();
}
