#include "Layout/CTemplateObjectBox.h"

#include "Layout/CLayoutPresentation.h"
#include "Layout/CPageLayers.h"
#include "Shared/CShellSettings.h"

CTemplateObjectBox::CTemplateObjectBox(MorvathStudio::IBox* box, CLayoutPresentation* layer, TObj::COLORREF color, bool withSearchArea)
    : CBoxPresentation(box, layer)
{
    SetColor(box->IsNotPresent() ? GetShellSettings().NotFoundHypothesisColor : color);
    if (withSearchArea) {
        auto* owner = TObj::CheckedCast<MorvathStudio::IBoxWithSearchArea>(box);
        if (const Image::IRegion* area = owner->GetSearchArea()) m_searchArea = area->Clone();
    }
    convertSearchArea();
}

bool CTemplateObjectBox::IsSearchAreaShown() const
{
    return m_searchArea && GetShellSettings().ShouldShowSearchArea;
}

void CTemplateObjectBox::RecalcViewRegion()
{
    CBoxPresentation::RecalcViewRegion();
    if (!m_searchArea) return;
    // The engine's current area, converted afresh: scaling the converted one again would drift.
    auto* owner = TObj::CheckedCast<MorvathStudio::IBoxWithSearchArea>(GetEngineBox());
    m_searchArea->Assign(owner->GetSearchArea());
    convertSearchArea();
}

// Image pixels to layout dots to view pixels, as the page converts rectangles.
void CTemplateObjectBox::convertSearchArea()
{
    if (!m_searchArea || m_searchArea->IsEmpty()) return;
    const CPageCoordinates& page = GetPage()->Coordinates();
    TObj::CArray<TObj::CRect> rects;
    m_searchArea->GetRects(rects);
    page.ImageRectsToLayout(rects);
    page.LayoutRectsToView(rects);
    m_searchArea->SetRects(rects);
}
