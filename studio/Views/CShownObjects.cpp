/*
 * Keeps the template object, the hypothesis and the draft shown as selected, and carries each
 * change to the pages of the strip. A change is stored first and then pushed to the pages, because
 * a page that builds its layers on the way asks for the current state. Showing another hypothesis
 * drops the selected object, and so does clearing the hypothesis. Pages are reached by strip index
 * while documents and hypotheses give page numbers, so the strip's selection translates between
 * the two.
 */
#include "Views/CShownObjects.h"

#include <unordered_set>

#include "Layout/CPageStrip.h"
#include "Layout/PageLoading.h"
#include "Project/CImageViewUpdateLock.h"
#include "Project/CObjectTreePres.h"
#include "Shell/IStudioShell.h"
#include "Views/CObjectsTreeView.h"

using TObj::CArray;

void CShownObjects::SelectCurrentTreeObject()
{
    CObjectsTreeView* tree = GetStudioShell() ? GetStudioShell()->GetObjectsTreeView() : nullptr;
    // The tree object can exist before its window does, so the handle is tested before the
    // selection is asked for.
    CTemplateObjectPres* node = tree && tree->GetSafeHwnd() ? tree->GetSelectedPresentation() : nullptr;
    if (node && node->GetObject()) SelectTemplateObject(node->GetObject(), false);
}

// A null object ends after the old boxes are reset, without scrolling or invalidating the view
// here.
void CShownObjects::SelectTemplateObject(MorvathStudio::ITemplateObject* object, bool scroll)
{
    m_host.DeactivateAllBoxes();
    m_selectedObject = object;
    // The boxes of the object selected before go back to what the show mode has them.
    if (m_host.GetShowMode() != 3)
        for (CPagePresentation* page : m_host.GetStrip().Presentations())
            if (page && page->AreLayersBuilt()) page->ApplyShowMode(m_host.GetShowMode());
    if (!object) return;
    // The pages of the selected pages' documents first, then every other page.
    std::unordered_set<int> handled(31);
    // The set holds page numbers already shown, so the closing loop over the whole strip skips the
    // pages done in the first pass.
    const auto show = [&](int index) {
        CPagePresentation* page = m_host.GetStrip().FindPresentation(index);
        if (page && handled.insert(page->GetPageNumber()).second) page->ShowTemplateObject(object);
    };
    for (int index : m_host.GetStrip().Selection().GetSelected()) {
        CPagePresentation* page = m_host.GetStrip().FindPresentation(index);
        if (!page) continue;
        const MorvathStudio::CPageDocument document = page->GetDocumentRange(m_host.GetViewMode());
        // With both values -1 there is no document range to walk, so the page is shown alone.
        if (document.Document == -1 && document.FirstPage == -1) {
            show(index);
            continue;
        }
        // A document may have pages the strip lacks. With pages 4 to 6 and a strip holding 4 and
        // 6, page 5 is skipped before IndexOf is asked for it.
        for (int number = document.FirstPage; number <= document.LastPage; number++)
            if (m_host.GetStrip().Selection().Holds(number)) show(m_host.GetStrip().Selection().IndexOf(number));
    }
    // Scrolling comes between the two passes, while the object has been shown only on the selected
    // documents' pages; after the last loop, boxes on other pages could draw the view away.
    if (scroll) m_host.ScrollActiveBoxesIntoView();
    for (int i = 0; i < m_host.GetStrip().GetPageCount(); i++) show(i);
    m_host.InvalidateView();
}

void CShownObjects::ShowHypothesis(MorvathStudio::IHypothesis* hypothesis)
{
    TOBJ_PRESUME(hypothesis);
    const int first = hypothesis->GetFirstPage(), last = hypothesis->GetLastPage();
    // An end of -1 means the range is unknown: the loops below then do nothing, and no page is
    // made current.
    const bool known = first != -1 && last != -1;
    // The first page of the range that the view shows becomes current: the range may begin on a
    // page that is not among the shown ones.
    const auto selectFirstShown = [&] {
        // For a range of 3 to 6 with only 5 and 6 in the strip, page 5 becomes current.
        for (int number = first; known && number <= last; number++)
            if (m_host.GetStrip().Selection().Holds(number)) {
                const int index = m_host.GetStrip().Selection().IndexOf(number);
                // Copied before SelectPage alters the selection, since the host needs the old one
                // to update what changed.
                const CArray<int> before = m_host.GetStrip().Selection().GetSelected();
                if (m_host.GetStrip().Selection().SelectPage(index, 0)) m_host.AfterPageSelectionChange(before);
                return;
            }
    };
    // The same hypothesis again leaves the selected object and the element boxes alone and just
    // selects its boxes anew.
    if (hypothesis == m_shownHypothesis) {
        // Under an element test the graph's current row may have changed with the same hypothesis.
        if (m_host.GetViewMode() == 3)
            for (CPagePresentation* page : m_host.GetStrip().Presentations())
                if (page && page->AreLayersBuilt()) page->RefreshLayers(LF_Hypotheses);
        for (int number = first; known && number <= last; number++)
            if (m_host.GetStrip().Selection().Holds(number))
                if (CPagePresentation* page = m_host.GetStrip().FindPresentation(m_host.GetStrip().Selection().IndexOf(number));
                    page && page->GetLayer(CPageLayers::LS_Hypotheses))
                    page->SelectHypothesisBoxes(hypothesis);
        selectFirstShown();
    } else {
        m_shownHypothesis = hypothesis;
        m_selectedObject.Release();
        // Pages of the range get their layers here so that there is something to draw on, unless
        // image updates are locked. Pages outside the range are not built for it.
        for (int number = first; known && number <= last; number++)
            if (m_host.GetStrip().Selection().Holds(number))
                if (CPagePresentation* page = m_host.GetStrip().FindPresentation(m_host.GetStrip().Selection().IndexOf(number));
                    page && !page->AreLayersBuilt() && !CImageViewUpdateLock::IsLocked())
                    page->BuildLayers(m_host.GetViewMode(), m_host.GetShowMode());
        selectFirstShown();
        for (CPagePresentation* page : m_host.GetStrip().Presentations()) {
            if (!page || !page->AreLayersBuilt()) continue;
            // Element boxes are hidden on every built page, not just those of the range;
            // ClearShownHypothesis brings them back through ApplyShowMode.
            if (CLayoutPresentation* elements = page->GetLayer(CPageLayers::LS_Elements)) elements->ShowAll(false);
            page->RefreshLayers(LF_Hypotheses);
        }
    }
    m_host.ScrollActiveBoxesIntoView();
    m_host.InvalidateView();
}

void CShownObjects::ClearShownHypothesis()
{
    if (!m_shownHypothesis) return;
    m_shownHypothesis.Release();
    m_selectedObject.Release();
    // The element boxes hidden for the hypothesis come back as the show mode has them.
    for (CPagePresentation* page : m_host.GetStrip().Presentations())
        if (page && page->AreLayersBuilt()) {
            page->RefreshLayers(LF_Hypotheses);
            page->ApplyShowMode(m_host.GetShowMode());
        }
    m_host.InvalidateView();
}

void CShownObjects::SelectDraftElement(TemplateGeneration::IDraftElement* draft)
{
    TOBJ_PRESUME(draft);
    m_host.DeactivateAllBoxes();
    m_selectedDraft = draft;
    if (CPagePresentation* page = m_host.GetStrip().GetCurrent()) {
        // Only the current page is built on demand; the loop after the scroll takes the other
        // pages as they are.
        if (!page->AreLayersBuilt()) page->BuildLayers(m_host.GetViewMode(), m_host.GetShowMode());
        page->ShowDraftElement(draft);
        m_host.PublishCurrentPresentation();
    }
    m_host.ScrollActiveBoxesIntoView();
    for (CPagePresentation* page : m_host.GetStrip().Presentations())
        if (page && page->AreLayersBuilt()) page->ShowDraftElement(draft);
    m_host.InvalidateView();
}

void CShownObjects::DeleteDraftElementBoxes(TemplateGeneration::IDraftElement* draft)
{
    TOBJ_PRESUME(draft);
    for (CPagePresentation* page : m_host.GetStrip().Presentations())
        if (page) page->DeleteDraftBoxes(draft);
    // Another selected draft stays selected; only a reference to the deleted one is let go.
    if (m_selectedDraft == draft) m_selectedDraft.Release();
    m_host.InvalidateView();
}
