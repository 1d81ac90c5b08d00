#pragma once
// The box of a block or an element in a page layout, drawn in its layer's colour (or the
// not-found colour when the engine marks the object absent), with the element's search area
// kept in view pixels beside it.
#include "Image/IRegion.h"
#include "Layout/CBoxPresentation.h"

class CTemplateObjectBox : public CBoxPresentation {
public:
    CTemplateObjectBox(MorvathStudio::IBox* box, CLayoutPresentation* layer, TObj::COLORREF color, bool withSearchArea);

    int GetKind() const override { return BK_TemplateObject; }
    void RecalcViewRegion() override;
    // The search area in view pixels; null when the box has none.
    Image::IRegion* GetSearchArea() const { return m_searchArea; }
    bool IsSearchAreaShown() const;

private:
    TObj::CPtr<Image::IRegion> m_searchArea;

    void convertSearchArea();
};
