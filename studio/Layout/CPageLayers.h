#pragma once
// The window-free half of a page in the image view: its coordinates, its six layer slots, the
// count of its active boxes, and the searches over them (box collection, hit testing, the box
// under the mouse, keyboard walking). The page presentation adds the engine page, rendering and
// painting on top of it.
#include <vector>

#include "Layout/CLayoutPresentation.h"
#include "Shared/PageCoordinates.h"
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/LayoutRecords.h"
#include "TemplateGeneration/IDraft.h"

// What the page needs of the view that shows it.
class IPageView {
public:
    // Repaint a rectangle in document pixels.
    virtual void InvalidateDocumentRect(const TObj::CRect& rect) = 0;
    virtual void OnBoxActiveChanged(CBoxPresentation* box) = 0;
    // 0 matched, 1 reference, 2 difference, 3 element test, 4 draft.
    virtual int GetViewMode() const { return 1; }
    // Copies of the relations the relation editors are editing; null when none.
    virtual const TObj::CArray<CRelation>* GetHighlightedRelations() const { return nullptr; }
    // The hypothesis the view shows; its search area is drawn on the pages. Null when none.
    virtual MorvathStudio::IHypothesis* GetShownHypothesis() const { return nullptr; }
    // The view's one switch of the relations layers, which pages built later follow too.
    virtual bool AreRelationsShown() const { return false; }
    // The template object the view shows selected; null when none.
    virtual MorvathStudio::ITemplateObject* GetSelectedTemplateObject() const { return nullptr; }
    // The training draft the view shows selected; null when none.
    virtual TemplateGeneration::IDraftElement* GetSelectedDraft() const { return nullptr; }
    // The page is about to drop layers: whatever holds their boxes for a mouse gesture lets go.
    virtual void OnLayersDropped(CPageLayers*) {}

protected:
    ~IPageView() = default;
};

// Layer flags of DropLayers, CollectBoxes and HitTestBoxes (each reads them its own way).
enum TLayerFlags { LF_Blocks = 1, LF_Elements = 2, LF_ImageObjects = 4, LF_Hypotheses = 8, LF_All = 15 };

class CPageLayers {
public:
    enum TSlot { LS_Hypotheses, LS_Elements, LS_Blocks, LS_ImageObjects, LS_Draft, LS_Count };

    explicit CPageLayers(int dpi) : m_coordinates(dpi) {}
    virtual ~CPageLayers();
    CPageLayers(const CPageLayers&) = delete;
    CPageLayers& operator=(const CPageLayers&) = delete;

    CPageCoordinates& Coordinates() { return m_coordinates; }
    const CPageCoordinates& Coordinates() const { return m_coordinates; }
    // Moves the page; every box recomputes its view outline.
    void SetRect(const TObj::CRect& rect);
    const TObj::CRect& GetRect() const { return m_coordinates.GetRect(); }
    // The batch's number of the page shown.
    virtual int GetPageNumber() const { return -1; }
    // The page image, in image pixels from (0, 0).
    const TObj::CRect& GetImageRect() const { return m_imageRect; }
    // The printed ink of each image row of `area` (image pixels), top to bottom: how many dark
    // pixels the row has there. Empty when the page has no image to read it from.
    virtual std::vector<int> GetInkRows(const TObj::CRect& area) const { (void)area; return {}; }
    void SetImageRect(const TObj::CRect& rect) { m_imageRect = rect; }

    void AttachView(IPageView* view);
    void DetachView() { m_view = nullptr; }
    IPageView* GetView() const { return m_view; }

    CLayoutPresentation* GetLayer(TSlot slot) const { return m_layers[slot]; }
    // Takes ownership; a filled slot's layer is deleted first.
    void SetLayer(TSlot slot, CLayoutPresentation* layer);
    void ActivateAll(bool activate);
    // Bit 8 hypotheses, 1 blocks, 2 elements and draft, 4 image objects.
    virtual void DropLayers(int flags);
    bool AreLayersBuilt() const { return m_layersBuilt; }
    void SetLayersBuilt(bool built) { m_layersBuilt = built; }

    int GetActiveBoxCount() const { return m_activeBoxes; }
    bool IsBusy() const { return m_activeBoxes != 0; }
    void OnBoxActivated(bool active) { m_activeBoxes += active ? 1 : -1; }

    // Bit 2: elements, hypotheses, draft; 4: image objects; 1: blocks.
    void CollectBoxes(TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes, int flags) const;
    // Asked in the order image objects (4), elements (2), hypotheses (8), blocks and draft (1).
    void HitTestBoxes(TObj::CPoint point, TObj::CSize tolerance, TObj::CArray<TObj::CPtr<CBoxPresentation>>& hits, int flags) const;
    // The one box to act on at a point in layout dots: an outline near the point before an inside,
    // then the smallest box (the later one of equal areas).
    CBoxPresentation* FindBoxAt(TObj::CPoint point, TObj::CSize hitTolerance, int flags) const;

    // Where the view's edited relations together allow the element, in layout dots: each
    // relation's band at the first visible element box it refers to, each later one tightening
    // the side it bounds. Empty without edited relations or boxes they refer to.
    TObj::CRect GetRelationArea() const;

    CBoxPresentation* FirstVisibleBox() const;
    CBoxPresentation* LastVisibleBox() const;
    CBoxPresentation* NextVisibleBox(const CBoxPresentation* box) const;
    CBoxPresentation* PrevVisibleBox(const CBoxPresentation* box) const;

protected:
    // A template-object box's relation handle under the point; the template-object boxes answer.
    virtual bool HitsRelationHandle(const CBoxPresentation&, TObj::CPoint, TObj::CSize) const { return false; }

private:
    CPageCoordinates m_coordinates;
    TObj::CRect m_imageRect;
    IPageView* m_view = nullptr;
    CLayoutPresentation* m_layers[LS_Count] = {};
    bool m_layersBuilt = false;
    int m_activeBoxes = 0;

    CLayoutPresentation* shownLayer(std::initializer_list<TSlot> order) const;
    CLayoutPresentation* nextShownLayer(const CLayoutPresentation* layer, bool forward) const;
    CBoxPresentation* walk(const CBoxPresentation* from, bool forward) const;
};
