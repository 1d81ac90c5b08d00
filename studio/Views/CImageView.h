#pragma once
// The pages of the batch as a strip of page images, left to right in rows, with the layout's
// boxes drawn over them. Only pages near the visible area keep their layers built; building and
// dropping happen one page per idle step, and not at all while an update lock is held.
//
// The view is the window; it composes collaborators that each do one thing:
//   CPageStrip (Layout)    the pages, their presentations, selection, places and hit testing;
//   CPageStripScroller     zoom and fit, the strip's layout at the zoom and its scroll sizes;
//   CPagePainter           paints the strip, its layers, the active boxes and the tool feedback;
//   CImageToolHost         feeds the tool set (IToolView) and turns mouse and keys into tool events;
//   CImageViewCommands     the commands, their update-UI and the context menus;
//   CShownObjects          puts the selected template object, hypothesis or draft on the pages;
//   CActiveBoxes           the active boxes: activating, deactivating, hiding and deleting them.
// CPageStrip and CPagePainter need no view at all. CPageStripScroller, CShownObjects and
// CActiveBoxes reach the view only through the few calls of their host interface
// (IPageStripScrollerHost, IShownObjectsHost, IActiveBoxesHost), which this class implements
// privately: a test makes any of them over a stand-in host. CImageToolHost and CImageViewCommands
// still hold the view itself.
// The way of a mouse click: the window's OnLButtonDown (this class) passes the client point to
// CImageToolHost::OnLButtonDown, which turns it into document pixels (CImageView::toDocument adds
// the scroll position), selects the page under it through CPageStrip and hands a plain event to
// the current tool of its CToolSet (Layout). The tool answers with a state change and its
// feedback; the host invalidates what the old and new feedback cover, and a tool that edits a box
// writes it through IToolView (the host), whose boxes invalidate their pages through IPageView
// (this class). OnPaint then asks CPagePainter to paint the strip with the tool's feedback on top.
#include <memory>

#include "Layout/CPageStrip.h"
#include "Layout/CToolSet.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/LayoutRecords.h"
#include "Project/LogoSample.h"
#include "Shell/IStudioPanes.h"
#include "Views/CActiveBoxes.h"
#include "Views/CImageToolHost.h"
#include "Views/CImageViewCommands.h"
#include "Views/CPagePainter.h"
#include "Views/CPageStripScroller.h"
#include "Views/CPaneView.h"
#include "Views/CShownObjects.h"
#include "ostra/CAccelTable.h"
#include "ostra/CScrolling.h"
#include "ostra/Controls.h"

namespace Ostra {
class CCmdUI;
}
class CCommandReceiverRegistration;

class CImageView : public CPaneView, public Ostra::CScrolling, public IPageView, public ILogoSampleSource, public IImagePane,
                   private IActiveBoxesHost, private IShownObjectsHost, private IPageStripScrollerHost {
    OSTRA_DECLARE_MESSAGE_MAP()
    friend class CImageToolHost;
    friend class CImageViewCommands;

public:
    CImageView();
    ~CImageView() override;
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id);

    // The shell's image view while its tab shows it; null otherwise (the window lives on while
    // its tab is closed).
    static CImageView* GetShown();
    // Shows a non-empty list of pages; `show` becomes current (the first page when it is not
    // in the list).
    void SetPages(const TObj::CArray<TObj::CPtr<MorvathStudio::IPage>>& pages, MorvathStudio::IPage* show);
    void Clear();
    // Shows every page of the batch, the first one current; nothing for an empty batch.
    void ShowBatch(class CBatch& batch);
    // The page leaves the view while the engine reports it deleted; nothing when the view does
    // not show it. The page taking its place becomes current when it was; the pages left keep
    // their places until the batch shows them again.
    void RemovePage(MorvathStudio::IPageItem* item);
    // Makes the page current and only selected, and scrolls its frame into view.
    void GoToPage(int pageNumber);
    // A click on a page (keys: 1 Shift, 2 Ctrl, 4 Alt).
    void SelectPage(int index, int keys) override;
    void SelectAllPages();
    // The engine page items of the selected pages, by ascending page number.
    void GetSelectedPages(MorvathStudio::CPageItems& pages) const;
    // The pages' data changed: their images render again and their layers are built again.
    void OnPagesChanged(const MorvathStudio::CPageItems& pages);
    // The current page among them builds the layers of the flags again, the others drop them.
    void RefreshPages(const MorvathStudio::CPageItems& pages, int flags);
    void RefreshAllPages(int flags) override;
    // The pages' documents or marks changed: the page titles and the caption say so again.
    void OnPageSelectionChanged();
    void InvalidatePageImages() override;
    // The page at a point in document pixels (its rectangle grown by the gap); null elsewhere.
    CPagePresentation* PageAtPoint(TObj::CPoint point) { return m_strip.PageAtPoint(point); }
    int PageIndexAtPoint(TObj::CPoint point) const { return m_strip.PageIndexAtPoint(point); }
    CBoxPresentation* BoxAtPoint(TObj::CPoint point, int flags);
    // "Image - [title*] - mode".
    TObj::CUnicodeString GetCaption();
    int GetPageCount() const { return m_strip.GetPageCount(); }
    // The presentation of the page at the index, made when first needed.
    CPagePresentation* GetPagePresentation(int index) { return m_strip.GetPresentation(index); }
    CPagePresentation* GetCurrentPage() { return m_strip.GetCurrent(); }
    MorvathStudio::IPageItem* GetCurrentPageItem() override
    {
        CPagePresentation* page = GetCurrentPage();
        return page != nullptr ? page->GetPage()->GetPageItem() : nullptr;
    }
    const CPageSelection& GetSelection() const { return m_strip.Selection(); }
    const TObj::CArray<TObj::CRect>& GetPageRects() const { return m_strip.GetPageRects(); }
    CPageStrip& GetStrip() override { return m_strip; }
    // 0 matched, 1 reference layout, 2 difference, 3 element test, 4 drafts. The pages build
    // again in the new mode; the scroll position stays.
    void SetViewMode(int mode) override;
    int GetViewMode() const override { return m_viewMode; }
    bool IsClassifierProject() const;
    int GetPreviousViewMode() const { return m_previousViewMode; }
    // A classifier project has only the matched and element-test modes.
    bool IsModeAllowed(int mode) const;
    void LeaveDraftMode();
    void EndElementTest();

    // What the pages show selected (CShownObjects): a template object, a hypothesis, a draft.
    // The object shown selected on every page, the pages of the selected pages' documents first
    // (null: none). Pages built later show it when they build.
    void SelectTemplateObject(MorvathStudio::ITemplateObject* object, bool scroll) { m_shown.SelectTemplateObject(object, scroll); }
    // The objects tree's selection, when it has one.
    void SelectCurrentTreeObject() { m_shown.SelectCurrentTreeObject(); }
    MorvathStudio::ITemplateObject* GetSelectedTemplateObject() const override { return m_shown.GetSelectedObject(); }
    // The hypothesis drawn with its search area on the pages of its range; the first of those
    // pages that is shown becomes current.
    void ShowHypothesis(MorvathStudio::IHypothesis* hypothesis) { m_shown.ShowHypothesis(hypothesis); }
    void ClearShownHypothesis() { m_shown.ClearShownHypothesis(); }
    MorvathStudio::IHypothesis* GetShownHypothesis() const override { return m_shown.GetShownHypothesis(); }
    // The view's one switch of the relations layers.
    bool AreRelationsShown() const override { return m_relationsShown; }
    // 0 selected object only, 1 blocks, 2 elements, 3 both.
    void SetShowMode(unsigned showMode);
    unsigned GetShowMode() const override { return m_showMode; }

    // The active boxes (CActiveBoxes).
    void ScrollActiveBoxesIntoView() override { m_activeBoxes.ScrollIntoView(); }
    // The active box, or else the open page, becomes the project's current presentation.
    void PublishCurrentPresentation() override { m_activeBoxes.PublishCurrentPresentation(); }

    // Relations being edited elsewhere, drawn as bands next to the boxes of the elements they
    // refer to; a band dragged on the page is handed to the holder.
    void SetHighlightedRelations(const TObj::CArray<CRelation>& relations, IRelationHolder* holder) override;
    const TObj::CArray<CRelation>* GetHighlightedRelations() const override { return &m_highlightedRelations; }
    // Whoever edits the relations shown now (null: none).
    IRelationHolder* GetRelationHolder() const override { return m_relationHolder; }
    // The active boxes of every page, in the order they became active.
    void GetActiveBoxes(TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes) { boxes = m_activeBoxes.List(); }
    // The name of the template object of the one active box; empty when no box or several are
    // active, or the box has no template object. The status bar shows it.
    TObj::CUnicodeString GetActiveObjectName() { return m_activeBoxes.GetObjectName(); }
    // A reference box of the object on the current page, over a rectangle in image pixels. A
    // second box of the same object and instances is refused with a message.
    void AddBoxToCurrentPage(const CElementReference& reference, const TObj::CRect& imageRect, int flags)
    {
        m_activeBoxes.AddBoxToCurrentPage(reference, imageRect, flags);
    }
    // Only this box active (a null box is an internal error); its page becomes current.
    void ActivateBox(CBoxPresentation* box) { m_activeBoxes.Activate(box); }
    // No box active and no template object selected.
    void DeactivateAllBoxes() override { m_activeBoxes.DeactivateAll(); }
    // The active boxes are hidden, or deleted from the page and the engine (read-only ones stay).
    void HideActiveBoxes() { m_activeBoxes.HideAll(); }
    void DeleteActiveBoxes() { m_activeBoxes.DeleteAll(); }
    // The kinds of found image objects shown, as kind bits (2 text, 4 recognition lines,
    // 8 separators, 16 pictures, 32 barcodes).
    void SetImageObjectMask(unsigned mask);
    unsigned GetImageObjectMask() const { return m_strip.GetImageObjectMask(); }

    // Zoom (CPageStripScroller): exact view pixels per layout dot.
    CPageStripScroller& GetScroller() { return m_scroller; }
    const TObj::rational& GetZoom() const { return m_scroller.GetZoom(); }
    int GetZoomPercent() const { return m_scroller.GetZoomPercent(); }
    TObj::CUnicodeString GetZoomText() const { return m_scroller.GetZoomText(); }
    int GetFitType() const { return m_scroller.GetFitType(); }
    // The zoom text last reported to the scale combo.
    const TObj::CUnicodeString& GetReportedZoomText() const { return m_scroller.GetReportedZoomText(); }
    bool CanZoomIn() const { return m_scroller.CanZoomIn(); }
    bool CanZoomOut() const { return m_scroller.CanZoomOut(); }
    void ZoomIn(int steps) { m_scroller.ZoomIn(steps); }
    void ZoomOut(int steps) { m_scroller.ZoomOut(steps); }
    // A preset: a fit type, or Normal with a percent.
    void ApplyScale(int fitType, int percent) { m_scroller.ApplyScale(fitType, percent); }
    void ApplyFit(bool force) { m_scroller.ApplyFit(force); }
    // The fit mode applied again after a size change, keeping the place shown.
    void RefitZoom() { m_scroller.RefitZoom(); }

    // Tools (CImageToolHost).
    CImageToolHost& GetToolHost() { return m_toolHost; }
    // Cancels the running operation, leaves the current tool and activates the new one.
    void SelectTool(int commandId) { m_toolHost.SelectTool(commandId); }
    void SelectDefaultTool() { m_toolHost.SelectDefaultTool(); }
    void EnsureToolEnabled() { m_toolHost.EnsureToolEnabled(); }
    CBaseTool* GetTool(int commandId) const { return m_toolHost.GetTools().GetTool(commandId); }
    CToolSet& GetTools() { return m_toolHost.GetTools(); }
    int GetCurrentToolId() const { return m_toolHost.GetTools().GetCurrentToolId(); }
    TObj::CUnicodeString GetCurrentToolName() const { return m_toolHost.GetTools().GetCurrentToolName(); }
    // The current tool's status text; empty without a tool.
    TObj::CUnicodeString GetToolStatusText() const { return m_toolHost.GetToolStatusText(); }
    // Training mode: elements (static texts) or blocks (fields); the create-element tool must be current.
    void SetCreateElementMode(bool on) { m_toolHost.GetTools().SetCreateElementMode(on); }
    bool IsCreateElementMode() const { return m_toolHost.IsCreateElementMode(); }
    void CancelToolOperation() { m_toolHost.CancelToolOperation(); }
    void UpdateCursor() { m_toolHost.UpdateCursor(); }
    // The resource id of the cursor shown now.
    int GetCursorId() const { return m_toolHost.GetCursorId(); }
    // The measure tool's window while it is open; null otherwise.
    Ostra::CWindow* GetMeasureWindow() const { return m_toolHost.GetMeasureWindow(); }
    // The tool's feedback, in document pixels, as painted last.
    const CToolFeedback& GetPaintedFeedback() const { return m_toolHost.GetPaintedFeedback(); }
    bool IsTrainingMode() const;

    // Commands (CImageViewCommands).
    // The selected pages with every page of their reference documents, by page number.
    MorvathStudio::CPageItems GetPagesWithTheirDocuments() const { return m_commands.GetPagesWithTheirDocuments(); }
    // The one active box the fit command works on: alterable, of a template object or a draft,
    // on a page; null otherwise.
    CBoxPresentation* GetFittableBox() const { return m_commands.GetFittableBox(); }
    // Fits that box to what is printed around it (internal error without it or an adjuster).
    void FitActiveBox() { m_commands.FitActiveBox(); }
    // Shown, the current tool is activated (the measure window comes back); hidden, left.
    void OnShowWindow(bool show, Ostra::UINT status);
    // The commands go to CImageViewCommands first.
    bool OnCmdMsg(Ostra::UINT id, int code, void* extra, Ostra::CCmdHandlerInfo* handlerInfo) override;
    // The view's own keys (Delete, Ctrl+A and the image view's shortcuts) while it has the focus.
    bool PreTranslateMessage(Ostra::MSG* msg) override;
    bool IsBoxShown(const CBoxPresentation* box) { return m_strip.PageOfBox(box) != nullptr; }

    // ---- Training drafts ----
    // The draft's boxes active on every page (pages built later show it as they build).
    void SelectDraftElement(TemplateGeneration::IDraftElement* draft) { m_shown.SelectDraftElement(draft); }
    // The draft's boxes leave every page that has its layers built.
    void DeleteDraftElementBoxes(TemplateGeneration::IDraftElement* draft) { m_shown.DeleteDraftElementBoxes(draft); }
    TemplateGeneration::IDraftElement* GetSelectedDraft() const override { return m_shown.GetSelectedDraft(); }
    // ---- IImagePane ----
    Ostra::CWindow* GetPaneWindow() override { return this; }
    ILogoSampleSource* GetLogoSampleSource() override { return this; }
    // ---- ILogoSampleSource ----
    void RequestLogoSample(ILogoSampleRequestCallback* requester) override { m_toolHost.RequestLogoSample(requester); }
    void CancelLogoSampleRequest(ILogoSampleRequestCallback* requester) override { m_toolHost.CancelLogoSampleRequest(requester); }

    // Idle loading: one page built or unloaded; false when there was nothing to do.
    bool DoIdleStep();
    int GetLoadedCount() const { return m_strip.GetLoadedCount(); }

    // IPageView
    void InvalidateDocumentRect(const TObj::CRect& rect) override;
    // Keeps the list of active boxes: a box is in it exactly while it reports itself active.
    void OnBoxActiveChanged(CBoxPresentation* box) override { m_activeBoxes.OnBoxActiveChanged(box); }
    // The tool's operations go with the layers of the page they act on.
    void OnLayersDropped(CPageLayers* page) override { m_toolHost.OnLayersDropped(page); }

    // The font of box captions: the desktop's font scaled with the zoom.
    Ostra::CFont* GetBoxFont() const { return m_painter.GetBoxFont(); }

    // Window messages.
    void OnPaint();
    void OnDestroy();
    void OnSize(Ostra::UINT, int, int) { m_scroller.OnSize(); }
    bool OnMouseWheel(Ostra::UINT flags, short delta, Ostra::CPoint point) { return m_scroller.OnMouseWheel(flags, delta, point); }
    void OnLButtonDown(Ostra::UINT flags, Ostra::CPoint point) { m_toolHost.OnLButtonDown(flags, point); }
    void OnLButtonUp(Ostra::UINT flags, Ostra::CPoint point) { m_toolHost.OnLButtonUp(flags, point); }
    void OnLButtonDblClk(Ostra::UINT flags, Ostra::CPoint point) { m_toolHost.OnLButtonDblClk(flags, point); }
    void OnMouseMove(Ostra::UINT flags, Ostra::CPoint point) { m_toolHost.OnMouseMove(flags, point); }
    void OnKeyDown(Ostra::UINT key, Ostra::UINT, Ostra::UINT);
    void OnKeyUp(Ostra::UINT key, Ostra::UINT, Ostra::UINT) { m_toolHost.OnKeyUp(key); }
    void OnKillFocus(Ostra::CWindow*) { m_toolHost.OnKillFocus(); }
    void OnRButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnContextMenu(Ostra::CWindow*, Ostra::CPoint point) { m_commands.OnContextMenu(point); }
    Ostra::BOOL OnSetCursor(Ostra::CWindow*, Ostra::UINT, Ostra::UINT);
    bool OnEraseBkgnd(Ostra::CDC*) { return true; }
    Ostra::LRESULT OnUpdateActive(Ostra::WPARAM, Ostra::LPARAM);
    Ostra::LRESULT OnGetPropPages(Ostra::WPARAM, Ostra::LPARAM);
    Ostra::LRESULT OnBeginUpdate(Ostra::WPARAM, Ostra::LPARAM);
    Ostra::LRESULT OnMouseLeave(Ostra::WPARAM, Ostra::LPARAM);
    void OnIdleUpdate() override;

private:
    CPageStrip m_strip{*this};
    CPageStripScroller m_scroller{*this};
    CPagePainter m_painter{m_strip};
    CImageToolHost m_toolHost{*this};
    CImageViewCommands m_commands{*this};
    CShownObjects m_shown{*this};
    CActiveBoxes m_activeBoxes{*this};

    int m_viewMode = 0;
    int m_previousViewMode = 0;
    // The create tool's sub-mode of the modes other than the draft mode, while that one is on.
    bool m_createElementModeOutsideDrafts = true;
    // The mode changed into or out of the drafts while the view had no page (its tab closed):
    // the tool of the new mode is chosen when pages come, as a switch in sight chooses it.
    bool m_defaultToolDue = false;
    bool m_relationsShown = false;
    unsigned m_showMode = 3;
    bool m_painting = false;
    int m_hoveredTitle = -1;
    Ostra::CToolTipCtrl m_toolTip;
    std::unique_ptr<CCommandReceiverRegistration> m_commandRegistration;
    Ostra::CAccelTable m_accelerators;
    TObj::CArray<CRelation> m_highlightedRelations;
    IRelationHolder* m_relationHolder = nullptr;

    TObj::CRect visibleArea() const;
    void scrollBy(const TObj::CSize& offset);
    static void wakeUp(void* view);
    void checkExternalChange(int index);
    TObj::CPoint toDocument(Ostra::CPoint client) const;
    void tellBatchCurrent();
    void updateCaption();
    void updateToolTip(TObj::CPoint documentPoint);
    void afterSelectionChange(const TObj::CArray<int>& before);
    CPagePresentation* pageOfBox(const CBoxPresentation* box) { return m_strip.PageOfBox(box); }
    // Another page became current: the draft lists show its marks, and the selected draft's tool
    // follows what the page has of it.
    void onTrainingPageChanged();
    // ---- IActiveBoxesHost, IShownObjectsHost, IPageStripScrollerHost ----
    void OnAllBoxesDeactivated() override { m_shown.ReleaseSelection(); }
    void OnHypothesisBoxCurrent(MorvathStudio::IHypothesis* hypothesis) override { m_shown.SetShownHypothesis(hypothesis); }
    void ScrollDocumentRectIntoView(const TObj::CRect& rect) override;
    void InvalidateView() override
    {
        if (GetSafeHwnd()) Invalidate();
    }
    void UpdateCaption() override { updateCaption(); }
    void AfterPageSelectionChange(const TObj::CArray<int>& before) override { afterSelectionChange(before); }
    TObj::CRect GetClientArea() const override { return GetClientRect(); }
    TObj::CRect GetVisibleArea() const override { return visibleArea(); }
    TObj::CPoint GetScrollOrigin() const override { return GetScrollPosition(); }
    void ScrollBy(const TObj::CSize& offset) override { scrollBy(offset); }
    void SetScrollExtent(const TObj::CSize& total, const TObj::CSize& page, const TObj::CSize& line) override { SetScrollSizes(total, page, line); }
    void ScrollWithWheel(Ostra::UINT flags, short delta, Ostra::CPoint point) override;
    void OnZoomPercentChanged(int percent) override { m_painter.RebuildBoxFont(this, percent); }
    // What the shell around the view answers.
    Ostra::CWindow* shellWindow() const;
};
