#include "Views/CShownObjects.h"

#include <unordered_set>

#include "Layout/PageLoading.h"
#include "Project/CImageViewUpdateLock.h"
#include "Project/CObjectTreePres.h"
#include "Shell/IStudioShell.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"

using TObj::CArray;

void CShownObjects::SelectCurrentTreeObject()
{
    CObjectsTreeView* tree = GetStudioShell() ? GetStudioShell()->GetObjectsTreeView() : nullptr;
    CTemplateObjectPres* node = tree && tree->GetSafeHwnd() ? tree->GetSelectedPresentation() : nullptr;
    if (node && node->GetObject()) SelectTemplateObject(node->GetObject(), false);
}

void CShownObjects::SelectTemplateObject(MorvathStudio::ITemplateObject* object, bool scroll)
{
    m_view.DeactivateAllBoxes();
    m_view.m_selectedObject = object;
    // The boxes of the object selected before go back to what the show mode has them.
    if (m_view.m_showMode != 3)
        for (CPagePresentation* page : m_view.m_strip.Presentations())
            if (page && page->AreLayersBuilt()) page->ApplyShowMode(m_view.m_showMode);
    if (!object) return;
    // The pages of the selected pages' documents first, then every other page.
    std::unordered_set<int> handled(31);
    const auto show = [&](int index) {
        CPagePresentation* page = m_view.m_strip.FindPresentation(index);
        if (page && handled.insert(page->GetPageNumber()).second) page->ShowTemplateObject(object);
    };
    for (int index : m_view.m_strip.Selection().GetSelected()) {
        CPagePresentation* page = m_view.m_strip.FindPresentation(index);
        if (!page) continue;
        const MorvathStudio::CPageDocument document = page->GetDocumentRange(m_view.m_viewMode);
        if (document.Document == -1 && document.FirstPage == -1) {
            show(index);
            continue;
        }
        for (int number = document.FirstPage; number <= document.LastPage; number++)
            if (m_view.m_strip.Selection().Holds(number)) show(m_view.m_strip.Selection().IndexOf(number));
    }
    if (scroll) m_view.ScrollActiveBoxesIntoView();
    for (int i = 0; i < m_view.m_strip.GetPageCount(); i++) show(i);
    if (m_view.GetSafeHwnd()) m_view.Invalidate();
}

void CShownObjects::ShowHypothesis(MorvathStudio::IHypothesis* hypothesis)
{
    TOBJ_PRESUME(hypothesis);
    const int first = hypothesis->GetFirstPage(), last = hypothesis->GetLastPage();
    const bool known = first != -1 && last != -1;
    // The first page of the range that the view shows becomes current: the range may begin on a
    // page that is not among the shown ones.
    const auto selectFirstShown = [&] {
        for (int number = first; known && number <= last; number++)
            if (m_view.m_strip.Selection().Holds(number)) {
                const int index = m_view.m_strip.Selection().IndexOf(number);
                const CArray<int> before = m_view.m_strip.Selection().GetSelected();
                if (m_view.m_strip.Selection().SelectPage(index, 0)) m_view.afterSelectionChange(before);
                return;
            }
    };
    if (hypothesis == m_view.m_shownHypothesis) {
        // Under an element test the graph's current row may have changed with the same hypothesis.
        if (m_view.m_viewMode == 3)
            for (CPagePresentation* page : m_view.m_strip.Presentations())
                if (page && page->AreLayersBuilt()) page->RefreshLayers(LF_Hypotheses);
        for (int number = first; known && number <= last; number++)
            if (m_view.m_strip.Selection().Holds(number))
                if (CPagePresentation* page = m_view.m_strip.FindPresentation(m_view.m_strip.Selection().IndexOf(number));
                    page && page->GetLayer(CPageLayers::LS_Hypotheses))
                    page->SelectHypothesisBoxes(hypothesis);
        selectFirstShown();
    } else {
        m_view.m_shownHypothesis = hypothesis;
        m_view.m_selectedObject.Release();
        for (int number = first; known && number <= last; number++)
            if (m_view.m_strip.Selection().Holds(number))
                if (CPagePresentation* page = m_view.m_strip.FindPresentation(m_view.m_strip.Selection().IndexOf(number));
                    page && !page->AreLayersBuilt() && !CImageViewUpdateLock::IsLocked())
                    page->BuildLayers(m_view.m_viewMode, m_view.m_showMode);
        selectFirstShown();
        for (CPagePresentation* page : m_view.m_strip.Presentations()) {
            if (!page || !page->AreLayersBuilt()) continue;
            if (CLayoutPresentation* elements = page->GetLayer(CPageLayers::LS_Elements)) elements->ShowAll(false);
            page->RefreshLayers(LF_Hypotheses);
        }
    }
    m_view.ScrollActiveBoxesIntoView();
    if (m_view.GetSafeHwnd()) m_view.Invalidate();
}

void CShownObjects::ClearShownHypothesis()
{
    if (!m_view.m_shownHypothesis) return;
    m_view.m_shownHypothesis.Release();
    m_view.m_selectedObject.Release();
    // The element boxes hidden for the hypothesis come back as the show mode has them.
    for (CPagePresentation* page : m_view.m_strip.Presentations())
        if (page && page->AreLayersBuilt()) {
            page->RefreshLayers(LF_Hypotheses);
            page->ApplyShowMode(m_view.m_showMode);
        }
    if (m_view.GetSafeHwnd()) m_view.Invalidate();
}

void CShownObjects::SelectDraftElement(TemplateGeneration::IDraftElement* draft)
{
    TOBJ_PRESUME(draft);
    m_view.DeactivateAllBoxes();
    m_view.m_selectedDraft = draft;
    if (CPagePresentation* page = m_view.GetCurrentPage()) {
        if (!page->AreLayersBuilt()) page->BuildLayers(m_view.m_viewMode, m_view.m_showMode);
        page->ShowDraftElement(draft);
        m_view.PublishCurrentPresentation();
    }
    m_view.ScrollActiveBoxesIntoView();
    for (CPagePresentation* page : m_view.m_strip.Presentations())
        if (page && page->AreLayersBuilt()) page->ShowDraftElement(draft);
    if (m_view.GetSafeHwnd()) m_view.Invalidate();
}

void CShownObjects::DeleteDraftElementBoxes(TemplateGeneration::IDraftElement* draft)
{
    TOBJ_PRESUME(draft);
    for (CPagePresentation* page : m_view.m_strip.Presentations())
        if (page) page->DeleteDraftBoxes(draft);
    if (m_view.m_selectedDraft == draft) m_view.m_selectedDraft.Release();
    if (m_view.GetSafeHwnd()) m_view.Invalidate();
}
