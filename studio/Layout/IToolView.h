#pragma once
// What the mouse tools and their operations need of the view that shows the pages. Points are in
// document pixels (view pixels of the whole page strip); the view answers from its pages and
// passes requests on to the shell. Tests drive the tools through a fake of it.
#include "Layout/CPageLayers.h"
#include "Layout/PageSelection.h"
#include "MorvathStudio/ElementReference.h"
#include "teppaobj/CUnicodeString.h"

// The small window that shows what the measure tool measures.
class IMeasureWindow {
public:
    // A rectangle in layout dots.
    virtual void SetMeasuredRect(const TObj::CRect& rect) = 0;
    virtual bool IsAutoCopy() const = 0;

protected:
    ~IMeasureWindow() = default;
};

class IToolView {
public:
    // ---- Pages and boxes ----
    virtual int GetPageCount() const = 0;
    // 0 matched, 1 reference, 2 difference, 3 element test, 4 drafts.
    virtual int GetViewMode() const = 0;
    virtual bool IsClassifierProject() const = 0;
    virtual bool IsTrainingMode() const = 0;
    virtual CPageLayers* GetCurrentPageLayers() = 0;
    // The page whose rectangle (grown by the gap) holds the point; null elsewhere.
    virtual CPageLayers* GetPageLayersAt(TObj::CPoint point) = 0;
    virtual CBoxPresentation* BoxAtPoint(TObj::CPoint point, int layerFlags) = 0;
    // The boxes of the layers of the flags on every page whose frame meets the rectangle.
    virtual void CollectBoxesInRect(const TObj::CRect& rect, int layerFlags, TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes) = 0;
    virtual void GetActiveBoxes(TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes) = 0;
    virtual void ActivateBox(CBoxPresentation* box) = 0;
    virtual void DeactivateAllBoxes() = 0;
    virtual void DeleteActiveBoxes() = 0;
    // Whether a page still shows the box: a box whose layer was dropped belongs to no page.
    virtual bool IsBoxShown(const CBoxPresentation* box) = 0;
    // The union of the page rectangles grown by 20.
    virtual TObj::CRect GetStripBounds() = 0;
    virtual void ScrollDocumentBy(TObj::CSize offset) = 0;
    // The mouse position in document pixels.
    virtual TObj::CPoint GetCursorDocumentPoint() = 0;
    // Image-object kinds shown (bits of the kinds).
    virtual unsigned GetImageObjectMask() const = 0;
    virtual void SetImageObjectMask(unsigned mask) = 0;

    // ---- Tools ----
    virtual bool IsCreateElementMode() const = 0;
    virtual void SelectTool(int commandId) = 0;
    virtual void SelectDefaultTool() = 0;

    // ---- Edits that reach beyond the page ----
    // The template object selected in the objects tree; null when none.
    virtual MorvathStudio::ITemplateObject* GetTreeSelection() = 0;
    // A reference box of the object on the page, over a rectangle in image pixels.
    virtual void AddBoxToPage(CPageLayers* page, const CElementReference& reference, const TObj::CRect& imageRect) = 0;
    // Whether the project has a template adjuster, which makes elements and blocks of rectangles.
    virtual bool HasTemplateAdjuster() = 0;
    // The adjuster suggests element types for a rectangle in image pixels of the page; the user
    // chooses one, and the element is made and fitted there.
    virtual void SuggestElementType(CPageLayers* page, const TObj::CRect& imageRect) = 0;
    // The user chooses a block type; the block is made with its reference box over the rectangle.
    virtual void CreateBlockFromRectangle(CPageLayers* page, const TObj::CRect& imageRect) = 0;
    // The page builds the layers of the flags again.
    virtual void RefreshPageLayers(CPageLayers* page, int layerFlags) = 0;
    // Copies of the relations being edited elsewhere, shown as bands; null when none.
    virtual const TObj::CArray<CRelation>* GetHighlightedRelations() const = 0;
    // The relation being edited at the index gets a new offset, dragged on the page.
    virtual void ApplyRelationOffset(int index, int offset) = 0;
    // The measure window, opened when it is not open.
    virtual IMeasureWindow* OpenMeasureWindow() = 0;
    virtual void CloseMeasureWindow() = 0;
    // The logo sample requester of the view; null when none asks.
    virtual bool HasLogoSampleRequester() const = 0;
    // The requester gets the page's image with a rectangle in its image pixels.
    virtual void DeliverLogoSample(CPageLayers* page, const TObj::CRect& imageRect) = 0;
    // The requester is told its request ended, and forgotten.
    virtual void EndLogoSampleRequest() = 0;
    // False when the clipboard refused the text.
    virtual bool CopyTextToClipboard(const TObj::CUnicodeString& text) = 0;

    // ---- Training drafts (the draft mode) ----
    // Whether the training pane has a selected draft.
    virtual bool HasSelectedTrainingDraft() { return false; }
    // The selected draft gets its box over the rectangle (image pixels) on the page, and the
    // training pane moves on to the next draft to mark.
    virtual void AddDraftBoxToPage(CPageLayers*, const TObj::CRect&) {}
    // A new draft of what the rectangle (image pixels) holds: a field, or a reference when the
    // create-element sub-mode is on.
    virtual void CreateDraftFromRectangle(CPageLayers*, const TObj::CRect&) {}

protected:
    ~IToolView() = default;
};

// Half of the 6 x 6 handle size in layout dots of the page, at least 1.
TObj::CSize GetHitTolerance(const CPageLayers& page);
// The tolerance in image pixels of the page, at least 1 on each axis.
TObj::CSize GetImageTolerance(const CPageLayers& page);
