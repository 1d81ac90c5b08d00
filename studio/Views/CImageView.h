#pragma once
// The pages of the batch as a strip of page images, left to right in rows, with the layout's
// boxes drawn over them. Only pages near the visible area keep their layers built; building and
// dropping happen one page per idle step, and not at all while an update lock is held.
#include <map>
#include <memory>
#include <vector>

#include "Image/IImageServices.h"
#include "Layout/CToolSet.h"
#include "Layout/LogoSample.h"
#include "Layout/CPagePresentation.h"
#include "Layout/ImageViewZoom.h"
#include "Layout/PageLoading.h"
#include "Layout/PageSelection.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/IPage.h"
#include "Views/CPaneView.h"
#include "ostra/CAccelTable.h"
#include "ostra/CBitmap.h"
#include "ostra/CFont.h"
#include "ostra/CScrolling.h"
#include "ostra/Controls.h"

namespace Ostra {
class CDC;
class CCmdUI;
}
class CCommandReceiverRegistration;
class CAlterableTableBlockBox;
struct CTableCaption;
class CMeasureToolWindow;

// Whoever edits the relations the view shows as bands (the relation editor, the relations
// page): it hears of an offset dragged on the page and decides whether to apply it.
class IRelationHolder {
public:
    virtual void SetRelationOffsetFromImage(int index, int offset) = 0;

protected:
    ~IRelationHolder() = default;
};

class CImageView : public CPaneView, public Ostra::CScrolling, public IPageView, public IPicturePieceTarget, public IToolView, public IToolSetShell,
                   public ILogoSampleSource {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CImageView();
    ~CImageView() override;
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id);

    // Shows a non-empty list of pages; `show` becomes current (the first page when it is not
    // in the list).
    void SetPages(const TObj::CArray<TObj::CPtr<MorvathStudio::IPage>>& pages, MorvathStudio::IPage* show);
    void Clear();
    // Shows every page of the batch, the first one current; nothing for an empty batch.
    void ShowBatch(class CBatch& batch);
    // The page leaves the view; nothing when the view does not show it. The page taking its
    // place becomes current when it was.
    void RemovePage(MorvathStudio::IPageItem* item);
    // Makes the page current and only selected, and scrolls its frame into view.
    void GoToPage(int pageNumber);
    // A click on a page (keys: 1 Shift, 2 Ctrl, 4 Alt).
    void SelectPage(int index, int keys);
    void SelectAllPages();
    // The engine page items of the selected pages, by ascending page number.
    void GetSelectedPages(MorvathStudio::CPageItems& pages) const;
    // The pages' data changed: their images render again and their layers are built again.
    void OnPagesChanged(const MorvathStudio::CPageItems& pages);
    // The current page among them builds the layers of the flags again, the others drop them.
    void RefreshPages(const MorvathStudio::CPageItems& pages, int flags);
    void RefreshAllPages(int flags);
    // The pages' documents or marks changed: the page titles and the caption say so again.
    void OnPageSelectionChanged();
    void InvalidatePageImages();
    // The page at a point in document pixels (its rectangle grown by the gap); null elsewhere.
    CPagePresentation* PageAtPoint(TObj::CPoint point);
    int PageIndexAtPoint(TObj::CPoint point) const;
    CBoxPresentation* BoxAtPoint(TObj::CPoint point, int flags) override;
    // "Image - [title*] - mode".
    TObj::CUnicodeString GetCaption();
    int GetPageCount() const override { return m_pages.Size(); }
    // The presentation of the page at the index, made when first needed.
    CPagePresentation* GetPagePresentation(int index);
    CPagePresentation* GetCurrentPage();
    const CPageSelection& GetSelection() const { return m_selection; }
    const TObj::CArray<TObj::CRect>& GetPageRects() const { return m_pageRects; }
    // 0 matched, 1 reference layout, 2 difference, 3 element test, 4 drafts. The pages build
    // again in the new mode; the scroll position stays.
    void SetViewMode(int mode);
    int GetViewMode() const override { return m_viewMode; }
    bool IsClassifierProject() const override;
    int GetPreviousViewMode() const { return m_previousViewMode; }
    // A classifier project has only the matched and element-test modes.
    bool IsModeAllowed(int mode) const;
    void LeaveDraftMode();
    void EndElementTest();

    // The object shown selected on every page, the pages of the selected pages' documents first
    // (null: none). Pages built later show it when they build.
    void SelectTemplateObject(MorvathStudio::ITemplateObject* object, bool scroll);
    // The objects tree's selection, when it has one.
    void SelectCurrentTreeObject();
    MorvathStudio::ITemplateObject* GetSelectedTemplateObject() const override { return m_selectedObject; }
    // The hypothesis drawn with its search area on the pages of its range; the first of those
    // pages that is shown becomes current.
    void ShowHypothesis(MorvathStudio::IHypothesis* hypothesis);
    void ClearShownHypothesis();
    MorvathStudio::IHypothesis* GetShownHypothesis() const override { return m_shownHypothesis; }
    // The view's one switch of the relations layers.
    bool AreRelationsShown() const override { return m_relationsShown; }
    // 0 selected object only, 1 blocks, 2 elements, 3 both.
    void SetShowMode(unsigned showMode);
    unsigned GetShowMode() const { return m_showMode; }
    void ScrollActiveBoxesIntoView();
    // The active box, or else the open page, becomes the project's current presentation.
    void PublishCurrentPresentation();

    // Relations being edited elsewhere, drawn as bands next to the boxes of the elements they
    // refer to; a band dragged on the page is handed to the holder.
    void SetHighlightedRelations(const TObj::CArray<CRelation>& relations, IRelationHolder* holder);
    const TObj::CArray<CRelation>* GetHighlightedRelations() const override { return &m_highlightedRelations; }
    // Whoever edits the relations shown now (null: none).
    IRelationHolder* GetRelationHolder() const { return m_relationHolder; }
    // A holder that goes away clears the relations it showed, if it still shows them.
    void ReleaseRelationHolder(IRelationHolder* holder)
    {
        if (holder != nullptr && m_relationHolder == holder) SetHighlightedRelations({}, nullptr);
    }
    // The active boxes of every page, in the order they became active.
    void GetActiveBoxes(TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes) override;
    // The name of the template object of the one active box; empty when no box or several are
    // active, or the box has no template object. The status bar shows it.
    TObj::CUnicodeString GetActiveObjectName();
    // A reference box of the object on the current page, over a rectangle in image pixels. A
    // second box of the same object and instances is refused with a message.
    void AddBoxToCurrentPage(const CElementReference& reference, const TObj::CRect& imageRect, int flags);
    // Only this box active (a null box is an internal error); its page becomes current.
    void ActivateBox(CBoxPresentation* box) override;
    // No box active and no template object selected.
    void DeactivateAllBoxes() override;
    // The active boxes are hidden, or deleted from the page and the engine (read-only ones stay).
    void HideActiveBoxes();
    void DeleteActiveBoxes() override;
    // The kinds of found image objects shown, as kind bits (2 text, 4 recognition lines,
    // 8 separators, 16 pictures, 32 barcodes).
    void SetImageObjectMask(unsigned mask) override;
    unsigned GetImageObjectMask() const override { return m_imageObjectMask; }

    // Zoom: exact view pixels per layout dot.
    const TObj::rational& GetZoom() const { return m_zoom; }
    int GetZoomPercent() const;
    TObj::CUnicodeString GetZoomText() const;
    int GetFitType() const { return m_fitType; }
    // The zoom text last reported to the scale combo.
    const TObj::CUnicodeString& GetReportedZoomText() const { return m_lastZoomText; }
    bool CanZoomIn() const;
    bool CanZoomOut() const;
    void ZoomIn(int steps);
    void ZoomOut(int steps);
    // A preset: a fit type, or Normal with a percent.
    void ApplyScale(int fitType, int percent);
    void ApplyFit(bool force);
    // The fit mode applied again after a size change, keeping the place shown.
    void RefitZoom();

    // ---- Tools ----
    // Cancels the running operation, leaves the current tool and activates the new one.
    void SelectTool(int commandId) override;
    void SelectDefaultTool() override;
    void EnsureToolEnabled();
    CBaseTool* GetTool(int commandId) const { return m_tools->GetTool(commandId); }
    CToolSet& GetTools() { return *m_tools; }
    int GetCurrentToolId() const { return m_tools->GetCurrentToolId(); }
    TObj::CUnicodeString GetCurrentToolName() const { return m_tools->GetCurrentToolName(); }
    // The current tool's status text; empty without a tool.
    TObj::CUnicodeString GetToolStatusText() const;
    // Training mode: elements (static texts) or blocks (fields); the create-element tool must be current.
    void SetCreateElementMode(bool on) { m_tools->SetCreateElementMode(on); }
    bool IsCreateElementMode() const override { return m_tools->GetCreateElementMode(); }
    void CancelToolOperation();
    void UpdateCursor();
    // The resource id of the cursor shown now.
    int GetCursorId() const { return m_cursorId; }
    // The measure tool's window while it is open; null otherwise.
    Ostra::CWindow* GetMeasureWindow() const;
    // The tool's feedback, in document pixels, as painted last.
    const CToolFeedback& GetPaintedFeedback() const { return m_paintedFeedback; }

    // The selected pages with every page of their reference documents, by page number.
    MorvathStudio::CPageItems GetPagesWithTheirDocuments() const;
    // The one active box the fit command works on: alterable, of a template object or a draft,
    // on a page; null otherwise.
    CBoxPresentation* GetFittableBox() const;
    // Fits that box to what is printed around it (internal error without it or an adjuster).
    void FitActiveBox();
    // Shown, the current tool is activated (the measure window comes back); hidden, left.
    void OnShowWindow(bool show, Ostra::UINT status);
    bool OnCmdMsg(Ostra::UINT id, int code, void* extra, Ostra::CCmdHandlerInfo* handlerInfo) override;
    // The view's own keys (Delete, Ctrl+A and the image view's shortcuts) while it has the focus.
    bool PreTranslateMessage(Ostra::MSG* msg) override;

    // ---- IToolView ----
    CPageLayers* GetCurrentPageLayers() override { return GetCurrentPage(); }
    CPageLayers* GetPageLayersAt(TObj::CPoint point) override { return PageAtPoint(point); }
    void CollectBoxesInRect(const TObj::CRect& rect, int layerFlags, TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes) override;
    bool IsBoxShown(const CBoxPresentation* box) override { return pageOfBox(box) != nullptr; }
    TObj::CRect GetStripBounds() override;
    void ScrollDocumentBy(TObj::CSize offset) override { scrollBy(offset); }
    TObj::CPoint GetCursorDocumentPoint() override;
    bool IsTrainingMode() const override;
    MorvathStudio::ITemplateObject* GetTreeSelection() override;
    void AddBoxToPage(CPageLayers* page, const CElementReference& reference, const TObj::CRect& imageRect) override;
    bool HasTemplateAdjuster() override;
    void SuggestElementType(CPageLayers* page, const TObj::CRect& imageRect) override;
    void CreateBlockFromRectangle(CPageLayers* page, const TObj::CRect& imageRect) override;
    void RefreshPageLayers(CPageLayers* page, int layerFlags) override;
    void ApplyRelationOffset(int index, int offset) override;
    IMeasureWindow* OpenMeasureWindow() override;
    void CloseMeasureWindow() override;
    bool CopyTextToClipboard(const TObj::CUnicodeString& text) override;
    bool HasLogoSampleRequester() const override { return m_logoRequester != nullptr; }
    void DeliverLogoSample(CPageLayers* page, const TObj::CRect& imageRect) override;
    void EndLogoSampleRequest() override;
    // ---- Training drafts (CImageViewTraining.cpp) ----
    // The draft's boxes active on every page (pages built later show it as they build).
    void SelectDraftElement(TemplateGeneration::IDraftElement* draft);
    // The draft's boxes leave every page that has its layers built.
    void DeleteDraftElementBoxes(TemplateGeneration::IDraftElement* draft);
    TemplateGeneration::IDraftElement* GetSelectedDraft() const override { return m_selectedDraft; }
    bool HasSelectedTrainingDraft() override;
    void AddDraftBoxToPage(CPageLayers* page, const TObj::CRect& imageRect) override;
    void CreateDraftFromRectangle(CPageLayers* page, const TObj::CRect& imageRect) override;
    // Another page became current: the draft lists show its marks, and the selected draft's tool
    // follows what the page has of it.
    void onTrainingPageChanged();
    // ---- ILogoSampleSource ----
    void RequestLogoSample(ILogoSampleRequestCallback* requester) override;
    void CancelLogoSampleRequest(ILogoSampleRequestCallback* requester) override;
    // ---- IToolSetShell ----
    void OnToolSelected(bool createElement) override;
    void OnCreateElementModeChanged(bool on) override;

    // Idle loading: one page built or unloaded; false when there was nothing to do.
    bool DoIdleStep();
    int GetLoadedCount() const;

    // IPageView
    void InvalidateDocumentRect(const TObj::CRect& rect) override;
    // Keeps the list of active boxes: a box is in it exactly while it reports itself active.
    void OnBoxActiveChanged(CBoxPresentation* box) override;
    // IPicturePieceTarget: a rendered piece is shown at once, during the paint that asked for it.
    void DrawPiece(const TObj::CPoint& at, const Image::CBitmap& piece) override;
    // A large page at a large zoom takes seconds to draw: Escape held down stops it.
    bool KeepDrawing() override;

    void OnPaint();
    void OnDestroy();
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnLButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnLButtonUp(Ostra::UINT flags, Ostra::CPoint point);
    void OnLButtonDblClk(Ostra::UINT flags, Ostra::CPoint point);
    void OnKeyUp(Ostra::UINT key, Ostra::UINT repeat, Ostra::UINT flags);
    void OnContextMenu(Ostra::CWindow* window, Ostra::CPoint point);
    Ostra::BOOL OnSetCursor(Ostra::CWindow* window, Ostra::UINT hitTest, Ostra::UINT message);
    void OnToolCommand(Ostra::UINT id);
    void OnUpdateToolCommand(Ostra::CCmdUI* cmdUI);
    void OnCreateElementModeCommand(Ostra::UINT id);
    void OnUpdateCreateElementModeCommand(Ostra::CCmdUI* cmdUI);
    void OnCopyText();
    void OnUpdateCopyText(Ostra::CCmdUI* cmdUI);
    void OnRButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnMouseMove(Ostra::UINT flags, Ostra::CPoint point);
    void OnKeyDown(Ostra::UINT key, Ostra::UINT repeat, Ostra::UINT flags);
    void OnKillFocus(Ostra::CWindow*);
    void OnZoomIn();
    void OnZoomOut();
    void OnSelectAll();
    void OnToggleWhiteGapDirection();
    void OnShowRelations();
    void OnViewModeCommand(Ostra::UINT id);
    void OnUpdateViewModeCommand(Ostra::CCmdUI* cmdUI);
    void OnObjectKindCommand(Ostra::UINT id);
    void OnUpdateObjectKindCommand(Ostra::CCmdUI* cmdUI);
    void OnShowSearchAreas();
    void OnShowPrerecognitionAreas();
    void OnUpdateShowPrerecognitionAreas(Ostra::CCmdUI* cmdUI);
    void OnUpdateShowSearchAreas(Ostra::CCmdUI* cmdUI);
    Ostra::LRESULT OnUpdateActive(Ostra::WPARAM, Ostra::LPARAM);
    Ostra::LRESULT OnGetPropPages(Ostra::WPARAM, Ostra::LPARAM);
    void OnUpdateNeedsPage(Ostra::CCmdUI* cmdUI);
    void OnUpdateNeedsActiveBox(Ostra::CCmdUI* cmdUI);
    void OnUpdateDeleteBoxes(Ostra::CCmdUI* cmdUI);
    void OnUpdateScalePreset(Ostra::CCmdUI* cmdUI);
    void OnUpdateZoomIn(Ostra::CCmdUI* cmdUI);
    void OnUpdateZoomOut(Ostra::CCmdUI* cmdUI);
    void OnUpdateSelectAll(Ostra::CCmdUI* cmdUI);
    void OnUpdateToggleWhiteGapDirection(Ostra::CCmdUI* cmdUI);
    bool OnEraseBkgnd(Ostra::CDC*) { return true; }
    bool OnMouseWheel(Ostra::UINT flags, short delta, Ostra::CPoint point);
    Ostra::LRESULT OnBeginUpdate(Ostra::WPARAM, Ostra::LPARAM);
    Ostra::LRESULT OnMouseLeave(Ostra::WPARAM, Ostra::LPARAM);
    void OnIdleUpdate() override;

    // ---- Tables (CImageViewTables.cpp) ----
    // The tool's operations go with the layers of the page they act on.
    void OnLayersDropped(CPageLayers* page) override;
    void OnRemoveTableColumn();
    void OnUpdateRemoveTableColumn(Ostra::CCmdUI* cmdUI);
    void OnAssignTableColumn(Ostra::UINT id);
    void OnUpdateAssignTableColumn(Ostra::CCmdUI* cmdUI);
    // The font of box captions: the desktop's font scaled with the zoom.
    Ostra::CFont* GetBoxFont() const { return m_boxFont.get(); }

private:
    std::unique_ptr<Ostra::CFont> m_boxFont;
    void rebuildBoxFont();
    // The one active box when it is a table block's reference box; null otherwise.
    CAlterableTableBlockBox* activeTableBlock();
    // The context menu of a table block's reference box, with the block's free columns; false
    // when the box is none.
    bool showTableBlockMenu(CBoxPresentation* box, Ostra::CPoint screen, TObj::CPoint document);
    // Tracks a context menu of the view. Its commands are the view's own or the main frame's:
    // each item is updated by whichever handles it, and the chosen command goes there.
    void trackContextMenu(Ostra::CMenu& popup, Ostra::CPoint screen);
    // Where the keyboard opens the context menu, in client pixels: over the box, else the view's middle.
    Ostra::CPoint keyboardMenuPoint(CBoxPresentation* box) const;
    // Grid lines, splitters and column captions over a table box's outline.
    void drawTableParts(Ostra::CDC& dc, CBoxPresentation& box);
    void drawCaptions(Ostra::CDC& dc, const TObj::CArray<CTableCaption>& captions, TObj::COLORREF color);
    // Cells and column parts combined with the page, and the frames of the pre-recognition areas.
    void addTableAndAreaFills(CPagePresentation& page, TObj::CArray<TObj::CArray<std::pair<TObj::CRect, TObj::COLORREF>>>& shapes);
    // The pre-recognition areas hatched over the page, within the repainted part only.
    void drawPrerecognitionHatches(Ostra::CDC& dc, CPagePresentation& page);

    TObj::CArray<TObj::CPtr<MorvathStudio::IPage>> m_pages;
    std::vector<std::unique_ptr<CPagePresentation>> m_presentations;
    // The screen picture of each page's rendered image, and the rendering it was made from (held,
    // so that a new rendering can never be mistaken for it).
    std::vector<std::unique_ptr<Ostra::CBitmap>> m_pictures;
    std::vector<TObj::CPtr<Image::CBitmap>> m_pictureSources;
    CPageSelection m_selection;
    TObj::CArray<TObj::CRect> m_pageRects;
    TObj::CRect m_stripRect;
    TObj::rational m_screenFactor{1};
    TObj::rational m_zoom{1};
    TObj::rational m_maxZoom{8};
    int m_fitType = 0;
    int m_viewMode = 1;
    int m_previousViewMode = 1;
    // The create tool's sub-mode of the modes other than the draft mode, while that one is on.
    bool m_createElementModeOutsideDrafts = true;
    bool m_relationsShown = false;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_selectedObject;
    TObj::CPtr<MorvathStudio::IHypothesis> m_shownHypothesis;
    TObj::CPtr<TemplateGeneration::IDraftElement> m_selectedDraft;
    TObj::CArray<TObj::CPtr<CBoxPresentation>> m_activeBoxes;
    unsigned m_showMode = 3;
    bool m_fitting = false;
    bool m_refitPending = false;
    bool m_painting = false;
    int m_hoveredTitle = -1;
    unsigned m_imageObjectMask = 0;
    Ostra::CToolTipCtrl m_toolTip;
    std::unique_ptr<CCommandReceiverRegistration> m_commands;
    std::unique_ptr<CToolSet> m_tools;
    std::map<int, Ostra::HCURSOR> m_cursors;
    int m_cursorId = DEFAULT_TOOL_CURSOR;
    std::unique_ptr<CMeasureToolWindow> m_measureWindow;
    CToolFeedback m_paintedFeedback;
    ILogoSampleRequestCallback* m_logoRequester = nullptr;
    Ostra::CAccelTable m_accelerators;
    TObj::CArray<CRelation> m_highlightedRelations;
    IRelationHolder* m_relationHolder = nullptr;
    TObj::CUnicodeString m_lastZoomText;
    Ostra::CDC* m_paintDC = nullptr;
    TObj::CPtr<Image::IImageServices> m_services;

    TObj::CRect visibleArea() const;
    PageLoading::CStep chooseIdleStep() const;
    void layoutPages();
    void setScrollSizes();
    void onZoomChanged();
    void zoomTo(const TObj::rational& zoom, ImageViewZoom::TZoomChange change, bool zoomGrew);
    void computeScreenFactor();
    void scrollBy(const TObj::CSize& offset);
    void paintPage(Ostra::CDC& dc, int index);
    void drawTitleAndFrame(Ostra::CDC& dc, CPagePresentation& page);
    void drawDocumentMarks(Ostra::CDC& dc, CPagePresentation& page);
    void drawAreas(Ostra::CDC& dc, int index);
    using CFillShape = TObj::CArray<std::pair<TObj::CRect, TObj::COLORREF>>;
    void andFill(Ostra::CDC& dc, int index, const TObj::CArray<CFillShape>& shapes);
    void drawBoxes(Ostra::CDC& dc, CPagePresentation& page);
    void drawBox(Ostra::CDC& dc, CBoxPresentation& box);
    void drawEditFeedback(Ostra::CDC& dc);
    void drawRelations(Ostra::CDC& dc, CPagePresentation& page);
    void drawHypothesisBox(Ostra::CDC& dc, CBoxPresentation& box);
    void drawDifferenceFills(Ostra::CDC& dc, CPagePresentation& page);
    void checkExternalChange(int index);
    // The page sheet and fit commands; false for other commands.
    bool onSheetOrFitCommand(Ostra::UINT command, int code, void* extra);
    TObj::CPoint toDocument(Ostra::CPoint client) const;
    void tellBatchCurrent();
    bool startsRow(MorvathStudio::IPageItem* item) const;
    void updateCaption();
    void updateToolTip(TObj::CPoint documentPoint);
    void afterSelectionChange(const TObj::CArray<int>& before);
    CPagePresentation* pageOfBox(const CBoxPresentation* box);
    void reportZoom();
    static void wakeUp(void* view);
    // A mouse or key event for the tool: the feedback it changes is repainted, and an error ends
    // the running operation and is shown once.
    template <class Event>
    void toolEvent(Event&& event);
    void drawToolFeedback(Ostra::CDC& dc);
    void setCursorById(int id);
    bool isPageCurrentPresentation() const;
    // What the shell around the view answers.
    Ostra::CWindow* shellWindow() const;
    // The text object of the one active box; null when there is none.
    MorvathStudio::ITextImageObject* activeTextObject();
};
