#pragma once
// The image view's side of its mouse tools: it owns the tool set, turns the window's mouse and
// key events into plain tool events in document pixels, repaints the feedback a tool changes,
// keeps the cursor the tool asks for, and answers what the tools ask of the view (IToolView).
// The tools themselves live in Layout.
#include <map>
#include <memory>

#include "Layout/CToolSet.h"
#include "Project/LogoSample.h"
#include "ostra/OstraDefs.h"

namespace Ostra {
class CWindow;
}
class CImageView;
class CMeasureToolWindow;

class CImageToolHost : public IToolView, public IToolSetShell {
public:
    explicit CImageToolHost(CImageView& view);
    ~CImageToolHost();

    CToolSet& GetTools() { return *m_tools; }
    const CToolSet& GetTools() const { return *m_tools; }
    // Cancels the running operation, leaves the current tool and activates the new one.
    void SelectTool(int commandId) override;
    void SelectDefaultTool() override;
    void EnsureToolEnabled();
    void CancelToolOperation();
    // The current tool's status text; empty without a tool.
    TObj::CUnicodeString GetToolStatusText() const;
    void UpdateCursor();
    int GetCursorId() const { return m_cursorId; }
    Ostra::CWindow* GetMeasureWindow() const;
    // The tool's feedback, in document pixels, as painted last.
    const CToolFeedback& GetPaintedFeedback() const { return m_paintedFeedback; }
    // The current tool's feedback for a paint, remembered as painted.
    const CToolFeedback& FeedbackToPaint();
    // The tool's operations go with the layers of the page they act on.
    void OnLayersDropped(CPageLayers* page);
    // Shown, the current tool is activated; hidden, left. Destroyed, it is left for good.
    void OnShow(bool show);
    void OnDestroy();

    // Window events, in client pixels.
    void OnLButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnMouseMove(Ostra::UINT flags, Ostra::CPoint point);
    void OnLButtonUp(Ostra::UINT flags, Ostra::CPoint point);
    void OnLButtonDblClk(Ostra::UINT flags, Ostra::CPoint point);
    // False for a key the view has no use for, which then goes on to the menus' shortcuts.
    bool OnKeyDown(Ostra::UINT key);
    void OnKeyUp(Ostra::UINT key);
    void OnKillFocus();

    // Logo samples drawn with the logo sample tool go to the requester.
    void RequestLogoSample(ILogoSampleRequestCallback* requester);
    void CancelLogoSampleRequest(ILogoSampleRequestCallback* requester);

    // ---- IToolView ----
    int GetPageCount() const override;
    int GetViewMode() const override;
    bool IsClassifierProject() const override;
    bool IsTrainingMode() const override;
    CPageLayers* GetCurrentPageLayers() override;
    CPageLayers* GetPageLayersAt(TObj::CPoint point) override;
    CBoxPresentation* BoxAtPoint(TObj::CPoint point, int layerFlags) override;
    void CollectBoxesInRect(const TObj::CRect& rect, int layerFlags, TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes) override;
    void GetActiveBoxes(TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes) override;
    void ActivateBox(CBoxPresentation* box) override;
    void DeactivateAllBoxes() override;
    void DeleteActiveBoxes() override;
    bool IsBoxShown(const CBoxPresentation* box) override;
    TObj::CRect GetStripBounds() override;
    void ScrollDocumentBy(TObj::CSize offset) override;
    TObj::CPoint GetCursorDocumentPoint() override;
    unsigned GetImageObjectMask() const override;
    void SetImageObjectMask(unsigned mask) override;
    bool IsCreateElementMode() const override { return m_tools->GetCreateElementMode(); }
    MorvathStudio::ITemplateObject* GetTreeSelection() override;
    void AddBoxToPage(CPageLayers* page, const CElementReference& reference, const TObj::CRect& imageRect) override;
    bool HasTemplateAdjuster() override;
    void SuggestElementType(CPageLayers* page, const TObj::CRect& imageRect) override;
    void CreateBlockFromRectangle(CPageLayers* page, const TObj::CRect& imageRect) override;
    void RefreshPageLayers(CPageLayers* page, int layerFlags) override;
    const TObj::CArray<CRelation>* GetHighlightedRelations() const override;
    void ApplyRelationOffset(int index, int offset) override;
    IMeasureWindow* OpenMeasureWindow() override;
    void CloseMeasureWindow() override;
    bool HasLogoSampleRequester() const override { return m_logoRequester != nullptr; }
    void DeliverLogoSample(CPageLayers* page, const TObj::CRect& imageRect) override;
    void EndLogoSampleRequest() override;
    bool CopyTextToClipboard(const TObj::CUnicodeString& text) override;
    bool HasSelectedTrainingDraft() override;
    void AddDraftBoxToPage(CPageLayers* page, const TObj::CRect& imageRect) override;
    void CreateDraftFromRectangle(CPageLayers* page, const TObj::CRect& imageRect) override;
    // ---- IToolSetShell ----
    void OnToolSelected(bool createElement) override;
    void OnCreateElementModeChanged(bool on) override;

private:
    CImageView& m_view;
    std::unique_ptr<CToolSet> m_tools;
    std::map<int, Ostra::HCURSOR> m_cursors;
    int m_cursorId = DEFAULT_TOOL_CURSOR;
    std::unique_ptr<CMeasureToolWindow> m_measureWindow;
    CToolFeedback m_paintedFeedback;
    ILogoSampleRequestCallback* m_logoRequester = nullptr;

    // A mouse or key event for the tool: the feedback it changes is repainted, and an error ends
    // the running operation and is shown once.
    template <class Event>
    void toolEvent(Event&& event);
    void setCursorById(int id);
};
