#include "Layout/CreateOperations.h"

#include "Image/IRegion.h"
#include "Layout/CToolSet.h"

using TObj::CRect;
using TObj::CSize;

namespace {
// The image object under a double click and its page; null for none or the pre-recognition area.
CBoxPresentation* ImageObjectAt(IToolView* view, TObj::CPoint point)
{
    CBoxPresentation* box = view->BoxAtPoint(point, LF_ImageObjects);
    return box && box->GetKind() != BK_PrerecognitionArea ? box : nullptr;
}

CRect EngineBounds(CBoxPresentation* box) { return box->GetEngineBox()->GetRegion()->GetBoundingRect(); }

void AddReferenceBox(IToolView* view, CPageLayers* page, const CRect& rect)
{
    const int mode = view->GetViewMode();
    TOBJ_PRESUME(mode == 1 || mode == 4);
    // The draft mode boxes the training pane's selected draft.
    if (mode == 4) {
        if (view->HasSelectedTrainingDraft()) view->AddDraftBoxToPage(page, rect);
        return;
    }
    if (MorvathStudio::ITemplateObject* object = view->GetTreeSelection()) view->AddBoxToPage(page, CElementReference(object), rect);
}

void CreateFromRectangle(IToolView* view, CPageLayers* page, const CRect& rect)
{
    TOBJ_PRESUME(view->HasTemplateAdjuster());
    if (view->GetViewMode() == 4) {
        view->CreateDraftFromRectangle(page, rect);
        // The draft's row took the focus for its name; the next rectangle is drawn with this tool.
        view->SelectTool(TOOL_CREATE_ELEMENT);
        return;
    }
    if (view->IsCreateElementMode() || view->IsClassifierProject()) view->SuggestElementType(page, rect);
    else view->CreateBlockFromRectangle(page, rect);
}
} // namespace

void CCreateBoxOperation::Finish()
{
    if (!m_page) return;
    const CRect r = GetImageRect();
    const CSize t = GetImageTolerance(*m_page);
    if (t.cx >= r.Width() || t.cy >= r.Height()) return;
    AddReferenceBox(m_view, m_page, r);
}

void CCreateBoxClickOperation::Finish()
{
    CBoxPresentation* box = ImageObjectAt(m_view, m_point);
    if (!box) return;
    // The object's own page: the double click may lie on a page that is not the current one.
    AddReferenceBox(m_view, box->GetPage(), EngineBounds(box));
}

int CCreateElementOperation::GetCursor() const
{
    if (m_view->IsCreateElementMode()) return 449;
    return m_view->IsClassifierProject() ? 449 : 450;
}

void CCreateElementOperation::Finish()
{
    const CRect r = GetImageRect();
    if (!m_page || r.IsRectEmpty()) return;
    CreateFromRectangle(m_view, m_page, r);
    // The new object and the page's image objects are shown anew.
    m_view->RefreshPageLayers(m_page, LF_ImageObjects);
}

void CCreateElementClickOperation::Finish()
{
    CBoxPresentation* box = ImageObjectAt(m_view, m_point);
    if (!box) return;
    CreateFromRectangle(m_view, box->GetPage(), EngineBounds(box));
}
