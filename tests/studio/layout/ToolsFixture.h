/*
 * Answers the tools' questions from plain public fields and appends what they ask for to arrays,
 * so a test sets a field, sends mouse events and compares lists. The view's box queries walk its
 * list of pages, and changes to boxes go through the real layers down to the fake engine boxes,
 * where the fixture reads rectangles and write counts back. Set-up registers the shell settings,
 * builds a layer for each page and attaches the view; tear-down undoes this and clears the
 * settings pointer last.
 */
#pragma once
// Two pages of editable reference boxes behind a view of the tools' own: the tools and their
// operations run on it as they run in the image view, and the test reads what they asked for.
#include <gtest/gtest.h>

#include "FakeEngineBoxes.h"
#include "Layout/CAlterableTemplateObjectsLayout.h"
#include "Layout/CPageLayers.h"
#include "Layout/IToolView.h"
#include "Layout/SelectionOperations.h"
#include "MorvathStudio/Types.h"
#include "Shared/CShellSettings.h"

class CFakeMeasureWindow : public IMeasureWindow {
public:
    TObj::CArray<TObj::CRect> Shown;
    bool AutoCopy = false;
    void SetMeasuredRect(const TObj::CRect& rect) override { Shown.Add(rect); }
    bool IsAutoCopy() const override { return AutoCopy; }
};

// One recorded request, with its rectangle in image pixels: a drag on page 2 from view (3100,
// 1000) to (3200, 1050) is stored as (500, 500, 550, 525), the left edge 2100 taken off and the
// rest halved. Both pointers are plain and keep nothing alive; Object is null for suggestions,
// blocks and logo samples.
struct CAddedBox {
    CPageLayers* Page;
    const MorvathStudio::ITemplateObject* Object;
    TObj::CRect Rect;
};

class CFakeToolView : public IToolView, public IPageView {
public:
    TObj::CArray<CPageLayers*> Pages;
    // An index into Pages, used unchecked, so it must be in range whenever Pages is not empty.
    int Current = 0;
    int Mode = 1;
    bool Classifier = false;
    bool Training = false;
    bool Adjuster = true;
    bool CreateElementMode = true;
    bool ClipboardWorks = true;
    unsigned Mask = 0;
    TObj::CPoint Cursor;
    TObj::CSize Scrolled;
    MorvathStudio::ITemplateObject* TreeSelection = nullptr;
    TObj::CArray<CAddedBox> Added;
    TObj::CArray<CAddedBox> Suggested;
    TObj::CArray<CAddedBox> Blocks;
    TObj::CArray<int> Refreshed;
    TObj::CArray<int> SelectedTools;
    TObj::CArray<std::pair<int, int>> Offsets;
    TObj::CArray<TObj::CUnicodeString> Copied;
    TObj::CArray<CRelation> Relations;
    CFakeMeasureWindow Window;
    int WindowOpens = 0;
    bool Requester = false;
    int RequestsEnded = 0;
    TObj::CArray<CAddedBox> Samples;
    bool WindowOpen = false;

    // IPageView: the boxes hear of the relations from here too.
    void InvalidateDocumentRect(const TObj::CRect&) override {}
    void OnBoxActiveChanged(CBoxPresentation*) override {}

    int GetPageCount() const override { return Pages.Size(); }
    int GetViewMode() const override { return Mode; }
    bool IsClassifierProject() const override { return Classifier; }
    bool IsTrainingMode() const override { return Training; }
    CPageLayers* GetCurrentPageLayers() override { return Pages.IsEmpty() ? nullptr : Pages[Current]; }
    // Null between and outside the pages: with the fixture's layout a point at x 2050 lies in the
    // gap from 2000 to 2100.
    CPageLayers* GetPageLayersAt(TObj::CPoint point) override
    {
        for (CPageLayers* page : Pages)
            if (page->GetRect().PtInRect(point)) return page;
        return nullptr;
    }
    CBoxPresentation* BoxAtPoint(TObj::CPoint point, int flags) override
    {
        CPageLayers* page = GetPageLayersAt(point);
        return page ? page->FindBoxAt(page->Coordinates().ViewToLayout(point), GetHitTolerance(*page), flags) : nullptr;
    }
    // Filters by page only: a page that meets the rectangle gives all its boxes matching the
    // flags, even those far from it. The caller has to test each box against the rectangle itself.
    void CollectBoxesInRect(const TObj::CRect& rect, int flags, TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes) override
    {
        boxes.DeleteAll();
        for (CPageLayers* page : Pages) {
            TObj::CRect common, r = rect;
            // A band dragged straight along one axis has no width or height, and an empty
            // rectangle intersects nothing; one more pixel each way lets it still find its page.
            r.right++, r.bottom++;
            if (!common.IntersectRect(page->GetRect(), r)) continue;
            TObj::CArray<TObj::CPtr<CBoxPresentation>> some;
            page->CollectBoxes(some, flags);
            boxes.Add(some);
        }
    }
    void GetActiveBoxes(TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes) override
    {
        boxes.DeleteAll();
        for (CPageLayers* page : Pages) {
            TObj::CArray<TObj::CPtr<CBoxPresentation>> some;
            page->CollectBoxes(some, LF_All);
            for (const auto& box : some)
                if (box->IsActive()) boxes.Add(box);
        }
    }
    void ActivateBox(CBoxPresentation* box) override
    {
        DeactivateAllBoxes();
        box->SetVisible(true);
        box->SetActive(true);
    }
    void DeactivateAllBoxes() override
    {
        // The active boxes are gathered before the first one changes, so the walk does not depend
        // on state it is altering.
        TObj::CArray<TObj::CPtr<CBoxPresentation>> active;
        GetActiveBoxes(active);
        for (const auto& box : active) box->SetActive(false);
    }
    void DeleteActiveBoxes() override
    {
        TObj::CArray<TObj::CPtr<CBoxPresentation>> active;
        GetActiveBoxes(active);
        DeleteEditableBoxes(active);
    }
    // Compares identity against what the layers hold now, so a box kept alive only by an
    // operation's pointer after its layer was dropped counts as not shown.
    bool IsBoxShown(const CBoxPresentation* box) override
    {
        for (CPageLayers* page : Pages) {
            TObj::CArray<TObj::CPtr<CBoxPresentation>> some;
            page->CollectBoxes(some, LF_All);
            for (const auto& shown : some)
                if (shown == box) return true;
        }
        return false;
    }
    // The union of the pages grown by 20 on each side. The fixture's pages give (-20, -20, 4120,
    // 2020), which is why a drag to x 5000 stops at 4120.
    TObj::CRect GetStripBounds() override
    {
        TObj::CRect all;
        for (CPageLayers* page : Pages) all |= page->GetRect();
        all.InflateRect(20, 20);
        return all;
    }
    void ScrollDocumentBy(TObj::CSize offset) override { Scrolled = TObj::CSize(Scrolled.cx + offset.cx, Scrolled.cy + offset.cy); }
    TObj::CPoint GetCursorDocumentPoint() override { return Cursor; }
    unsigned GetImageObjectMask() const override { return Mask; }
    void SetImageObjectMask(unsigned mask) override { Mask = mask; }
    bool IsCreateElementMode() const override { return CreateElementMode; }
    void SelectTool(int id) override { SelectedTools.Add(id); }
    // Logged as 0 to tell it apart from a selection by id.
    void SelectDefaultTool() override { SelectedTools.Add(0); }
    MorvathStudio::ITemplateObject* GetTreeSelection() override { return TreeSelection; }
    void AddBoxToPage(CPageLayers* page, const CElementReference& reference, const TObj::CRect& rect) override
    {
        Added.Add({page, reference.Element.Ptr(), rect});
    }
    bool HasTemplateAdjuster() override { return Adjuster; }
    void SuggestElementType(CPageLayers* page, const TObj::CRect& rect) override { Suggested.Add({page, nullptr, rect}); }
    void CreateBlockFromRectangle(CPageLayers* page, const TObj::CRect& rect) override { Blocks.Add({page, nullptr, rect}); }
    void RefreshPageLayers(CPageLayers*, int flags) override { Refreshed.Add(flags); }
    const TObj::CArray<CRelation>* GetHighlightedRelations() const override { return &Relations; }
    // Only records the pair; Relations keeps its old offset, so the band does not move after the
    // release.
    void ApplyRelationOffset(int index, int offset) override { Offsets.Add({index, offset}); }
    // The window belongs to the view and is reused, so rectangles from earlier openings remain in
    // Shown.
    IMeasureWindow* OpenMeasureWindow() override
    {
        WindowOpens++;
        WindowOpen = true;
        return &Window;
    }
    void CloseMeasureWindow() override { WindowOpen = false; }
    bool HasLogoSampleRequester() const override { return Requester; }
    void DeliverLogoSample(CPageLayers* page, const TObj::CRect& rect) override { Samples.Add({page, nullptr, rect}); }
    // Clearing Requester makes a repeated call harmless to the count: one request ends once.
    void EndLogoSampleRequest() override
    {
        if (Requester) RequestsEnded++;
        Requester = false;
    }
    bool CopyTextToClipboard(const TObj::CUnicodeString& text) override
    {
        if (ClipboardWorks) Copied.Add(text);
        return ClipboardWorks;
    }
};

// Two 150-dpi pages at a zoom of 1 (a view pixel is a layout dot, two to an image pixel), side by
// side. Page 1 has two element boxes: image (100, 100, 200, 150) and (600, 100, 700, 150), that is
// view (200, 200, 400, 300) and (1200, 200, 1400, 300). Page 2 has one at the same place as the
// first, shifted by the page's left edge at 2100.
class ToolsFixture : public ::testing::Test {
protected:
    CShellSettings settings;
    CPageLayers page1{150};
    CPageLayers page2{150};
    // All three boxes refer to this one object, so a relation to it applies to each of them; a
    // test that wants a single band hides the others.
    TObj::CPtr<CFakeObject> element{new CFakeObject(MorvathStudio::TOT_Element, nullptr)};
    TObj::CPtr<CFakeBoxes> boxes1{new CFakeBoxes};
    TObj::CPtr<CFakeBoxes> boxes2{new CFakeBoxes};
    CAlterableTemplateObjectsLayout* layer1 = nullptr;
    CAlterableTemplateObjectsLayout* layer2 = nullptr;
    CFakeToolView view;

    // To run this again within a test, call TearDown, replace both engine box lists and empty
    // view.Pages first, because everything here is appended.
    void SetUp() override
    {
        SetShellSettings(&settings);
        int left = 0;
        for (auto [page, boxes, layer] : {std::tuple{&page1, boxes1.Ptr(), &layer1}, std::tuple{&page2, boxes2.Ptr(), &layer2}}) {
            page->SetImageRect({0, 0, 1000, 1000});
            page->SetRect({left, 0, left + 2000, 2000});
            left += 2100;
            boxes->Boxes.Add(TObj::CPtr<CFakeBox>(new CFakeBox({{100, 100, 200, 150}}, element)));
            // Only page 1 gets a second box, so index 1 is valid for boxes1 but not for boxes2.
            if (page == &page1) boxes->Boxes.Add(TObj::CPtr<CFakeBox>(new CFakeBox({{600, 100, 700, 150}}, element)));
            *layer = new CAlterableTemplateObjectsLayout(page, 0x00ff00);
            page->SetLayer(CPageLayers::LS_Elements, *layer);
            (*layer)->Build(boxes);
            (*layer)->SetVisibleAll(true);
            page->AttachView(&view);
            view.Pages.Add(page);
        }
    }
    void TearDown() override
    {
        page1.SetLayer(CPageLayers::LS_Elements, nullptr);
        page2.SetLayer(CPageLayers::LS_Elements, nullptr);
        page1.DetachView();
        page2.DetachView();
        // The registered pointer is to a member of this fixture and would dangle once the fixture
        // is destroyed.
        SetShellSettings(nullptr);
    }
    CBoxPresentation* Box(int i) { return layer1->GetAt(i); }
    TObj::CArray<TObj::CRect> EngineRects(int i) { return static_cast<CListRegion*>(boxes1->Boxes[i]->GetRegion())->Rects; }
    // Stays at 0 while a drag is only being tracked, which shows that the engine is written on
    // release.
    int Writes(int i) { return boxes1->Boxes[i]->RegionWrites; }
};
