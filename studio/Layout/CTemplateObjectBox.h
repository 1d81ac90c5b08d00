#pragma once
// The box of a block or an element in a page layout, drawn in its layer's colour (or the
// not-found colour when the engine marks the object absent), with the element's search area
// kept in view pixels beside it.
#include "Image/IRegion.h"
#include "Layout/CBoxPresentation.h"
#include "MorvathStudio/LayoutRecords.h"

class CTemplateObjectBox : public CBoxPresentation {
public:
    CTemplateObjectBox(MorvathStudio::IBox* box, CLayoutPresentation* layer, TObj::COLORREF color, bool withSearchArea);

    int GetKind() const override { return BK_TemplateObject; }
    void RecalcViewRegion() override;
    // Beside the outline: the relation bands of the edited relations (active box: only their
    // handles) in the matched and reference modes.
    bool HitTest(TObj::CPoint point, TObj::CSize tolerance) const override;
    // With the search area and the relation bands when they are drawn.
    TObj::CRect GetBoundingRect() const override;
    void FillPropertyList(CPropertyRowList& rows) override;

    // A relation targets the box when it refers to the box's template object.
    bool IsTargetedBy(const CRelation& relation) const;
    // The part of the page the relation allows, in layout dots; the edge the offset moves is the
    // right one for type 0, left 1, bottom 2, top 3.
    TObj::CRect GetRelationBand(const CRelation& relation) const;
    // Index into the edited list of the relation whose band edge is under the point; -1 for none.
    int HitTestRelation(TObj::CPoint point, TObj::CSize tolerance) const;
    // The offset that puts the band's moving edge where the dragged band has it. An edge left
    // where it was keeps the old offset (unbounded stays unbounded).
    int ApplyRelationRect(const CRelation& relation, const TObj::CRect& band) const;
    // The edited relations that target this box, drawn in the matched and reference modes.
    void GetShownRelations(TObj::CArray<const CRelation*>& relations) const;
    // The search area in view pixels; null when the box has none.
    Image::IRegion* GetSearchArea() const { return m_searchArea; }
    bool IsSearchAreaShown() const;

private:
    TObj::CPtr<Image::IRegion> m_searchArea;

    void convertSearchArea();
};
