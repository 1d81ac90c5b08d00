/*
 * Tracks the active boxes of the view and runs the operations on them as a group. A box's change
 * of state comes back through OnBoxActiveChanged, which alone adds entries, so the other methods
 * change the boxes and let the list follow. Because the list shrinks during such calls, they drain
 * it from the front or work on a copy. The host supplies the page strip and carries out page
 * changes, scrolling and redrawing.
 */
#include "Views/CActiveBoxes.h"

#include "Image/IRegion.h"
#include "Layout/CHypothesesLayout.h"
#include "Layout/CPageStrip.h"
#include "Layout/PageStrip.h"
#include "Layout/SelectionOperations.h"
#include "MorvathStudio/ObjectNames.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Shell/IStudioShell.h"
#include "ostra/MessageBox.h"
#include "teppaobj/ObjectFactory.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CPtr;

void CActiveBoxes::OnBoxActiveChanged(CBoxPresentation* box)
{
    TOBJ_PRESUME(box);
    if (box->IsActive()) {
        // A found image object is looked at alone: everything else lets go first.
        if (box->GetKind() == BK_ImageObject) DeactivateAll();
        // Added after the others have let go; earlier, DeactivateAll would have deactivated this
        // box too.
        m_boxes.Add(CPtr<CBoxPresentation>(box));
        return;
    }
    const int at = m_boxes.Find(CPtr<CBoxPresentation>(box));
    TOBJ_PRESUME(at >= 0);
    m_boxes.DeleteAt(at);
}

// Each deactivation takes its box out of the list through OnBoxActiveChanged: the loop takes
// the first entry again until the list is empty.
void CActiveBoxes::DeactivateAll()
{
    while (!m_boxes.IsEmpty()) {
        // The counted pointer keeps the box alive while its entry leaves the list.
        CPtr<CBoxPresentation> first = m_boxes[0];
        first->SetActive(false);
        // A box whose page no longer reports to the view cannot take itself out.
        if (!m_boxes.IsEmpty() && m_boxes[0] == first) m_boxes.DeleteAt(0);
    }
    // Reached even when the list was empty from the start.
    m_host.OnAllBoxesDeactivated();
}

TObj::CUnicodeString CActiveBoxes::GetObjectName() const
{
    if (m_boxes.Size() != 1) return {};
    MorvathStudio::IBox* box = m_boxes[0]->GetEngineBox();
    MorvathStudio::ITemplateObject* object = box != nullptr ? box->GetTemplateObject() : nullptr;
    return object != nullptr ? object->GetName() : TObj::CUnicodeString();
}

void CActiveBoxes::Activate(CBoxPresentation* box)
{
    TOBJ_PRESUME(box);
    if (m_boxes.Size() == 1 && m_boxes[0] == box) return;
    DeactivateAll();
    CPageStrip& strip = m_host.GetStrip();
    // The page is changed only when the strip holds it and it is not already current.
    if (const int index = strip.IndexOf(box->GetPage()); index >= 0 && index != strip.Selection().GetCurrent()) m_host.SelectPage(index, 0);
    box->SetVisible(true);
    // This call puts the box into the list, by way of OnBoxActiveChanged.
    box->SetActive(true);
    // The relations shown are those of the selected object.
    if (MorvathStudio::ITemplateObject* object = box->GetEngineBox()->GetTemplateObject())
        for (CPagePresentation* page : strip.Presentations())
            if (page && page->GetRelationsLayer()) page->GetRelationsLayer()->Highlight(object);
}

void CActiveBoxes::HideAll()
{
    while (!m_boxes.IsEmpty()) {
        CPtr<CBoxPresentation> first = m_boxes[0];
        if (first->CanBeHidden()) first->SetVisible(false);
        else first->SetActive(false);
        // Removes the entry if the call above left it in place; otherwise the loop would take the
        // same box forever.
        if (!m_boxes.IsEmpty() && m_boxes[0] == first) m_boxes.DeleteAt(0);
    }
    m_host.InvalidateView();
}

void CActiveBoxes::DeleteAll()
{
    // A deleted box leaves the list itself; the copy keeps the rest in reach.
    const CList active = m_boxes;
    DeleteEditableBoxes(active);
    m_host.UpdateCaption();
    m_host.InvalidateView();
}

void CActiveBoxes::ScrollIntoView()
{
    CRect all;
    // Grows to enclose every active box: (0,0,10,10) and (20,5,30,15) give (0,0,30,15).
    for (CBoxPresentation* box : m_boxes) all.UnionRect(all, box->GetBoundingRect());
    if (!all.IsRectEmpty()) m_host.ScrollDocumentRectIntoView(all);
}

void CActiveBoxes::PublishCurrentPresentation()
{
    CProject* project = GetCurrentProject();
    if (!project) return;
    const CList active = m_boxes;
    CPagePresentation* current = m_host.GetStrip().GetCurrent();
    // One active box on the current page is published itself, and with no active box the batch's
    // current page is. Several boxes, or a single one on another page, leave the project's
    // presentation unchanged.
    if (active.Size() == 1 && current && active[0]->GetPage() == current) {
        if (auto* box = dynamic_cast<CHypothesisBox*>(active[0].Ptr()); box && box->GetHypothesis())
            m_host.OnHypothesisBoxCurrent(box->GetHypothesis());
        project->SetCurrentPresentation(active[0], false);
    } else if (active.IsEmpty() && project->GetBatch() && project->GetBatch()->GetCurrentPage()) {
        project->SetCurrentPresentation(project->GetBatch()->GetCurrentPage(), false);
    }
}

void CActiveBoxes::AddBoxToCurrentPage(const CElementReference& reference, const TObj::CRect& imageRect, int flags)
{
    CPagePresentation* page = m_host.GetStrip().GetCurrent();
    TOBJ_PRESUME(page);
    CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(MorvathStudio::ON_Region);
    region->SetRect(imageRect);
    // Done before the box is added, so the former selection is gone even when the page refuses a
    // duplicate.
    DeactivateAll();
    if (!page->AddReferenceBox(reference, region, flags)) {
        MessageBox(GetShellWindow(), TObj::CMessage("MSG_SH_IMAGE_VIEW_REFERENCE_BOX_ALREADY_EXISTS").UnicodeStr(), TObj::CUnicodeString(),
            MB_ICONEXCLAMATION);
        m_host.InvalidateView();
        return;
    }
    m_host.UpdateCaption();
}
