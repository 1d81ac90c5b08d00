#include "Views/CImageView.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "CommandIds.h"
#include "Layout/CTemplateObjectsLayout.h"
#include "Dialogs/Program/CMeasureToolWindow.h"
#include "Layout/PageLoading.h"
#include "Project/CImageViewUpdateLock.h"
#include "Layout/PageStrip.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Shared/CShellSettings.h"
#include "Shell/IStudioShell.h"
#include "Views/CObjectsTreeView.h"
#include "Views/CTrainingView.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDC.h"
#include "ostra/CMessageLoop.h"
#include "ostra/MessageBox.h"
#include "teppaobj/ObjectFactory.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CPtr;

BEGIN_MESSAGE_MAP(CImageView, CPaneView)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(WM_MOUSELEAVE, &CImageView::OnMouseLeave)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_SETCURSOR()
    ON_WM_KEYUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_REGISTERED_MESSAGE("ImageViewBeginUpdate", &CImageView::OnBeginUpdate)
    ON_REGISTERED_MESSAGE("WMF_UPDATEACTIVE", &CImageView::OnUpdateActive)
    ON_REGISTERED_MESSAGE("WMF_GETPROPPAGES", &CImageView::OnGetPropPages)
END_MESSAGE_MAP()

namespace {
UINT BeginUpdateMessage() { return RegisterWindowMessage("ImageViewBeginUpdate"); }

// The commands that reach the view through the main frame even while it has no focus.
const UINT RegisteredCommands[] = {40495, 40194, 40395, 40406, 40452, 40453, 40454, 40455, 40456, 40457, 40458, 40459,
    40460, 40461, 40469, 40470, 40376, 40377, 40378, 40379, 40380, 40381, 40382, 40200, 40201, 40195, 40196, 40197,
    40198, 40199, 40229, 40230, 40910, 40205, 40212, 40213, 40204, 40203, 40202, 40404, 40506, 40559, 40235, 40265, 40266,
    40267, 40218, 40219, 40221, 40913, 41266, 40518, 40519, 40520, 40521, 40561, 40934, 40933, 0};

// Page data a changed image makes stale: the matched and reference layouts and the analysis.
constexpr int STALE_PAGE_DATA = 11;

// The engine batch of the open project while it has idle work of its own (page sizes not yet
// recorded); null otherwise.
MorvathStudio::IBatch* batchWithIdleWork()
{
    CProject* project = GetCurrentProject();
    MorvathStudio::IBatch* batch = project && project->GetBatch() ? project->GetBatch()->GetEngineBatch() : nullptr;
    return batch && batch->HasIdleWork() ? batch : nullptr;
}

CTrainingView* TrainingView()
{
    IStudioShell* shell = GetStudioShell();
    return shell ? shell->GetTrainingView() : nullptr;
}
} // namespace

CImageView::CImageView() : CPaneView("MSG_SH_IMAGE_VIEW_CAPTION", true)
{
    m_strip.OnPresentationMade = [this](int index) { checkExternalChange(index); };
}

CImageView::~CImageView()
{
    CImageViewUpdateLock::SetWakeUp(nullptr, nullptr);
    Clear();
}

bool CImageView::OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo)
{
    return m_commands.OnCmdMsg(id, code, extra, handlerInfo) || CPaneView::OnCmdMsg(id, code, extra, handlerInfo);
}

bool CImageView::Create(CWindow* parent, const CRect& rect, UINT id)
{
    static const char* windowClass = RegisterWindowClass(CS_DBLCLKS, LoadStandardCursor(IDC_ARROW));
    const TObj::CUnicodeString caption = TObj::CMessage("MSG_SH_IMAGE_VIEW_CAPTION").UnicodeStr();
    if (!CreateEx(0, windowClass, caption, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN, rect, parent, id))
        return false;
    const CShellSettings& settings = GetShellSettings();
    m_scroller.SetFitType(settings.LayoutScaleType);
    m_showMode = static_cast<unsigned>(settings.LayoutShowMode);
    m_strip.SetImageObjectMask(static_cast<unsigned>(settings.SelectElementObjectsMode));
    // The count of update locks is global: whatever began or ended while the view was hidden,
    // the last one to end wakes the view up.
    CImageViewUpdateLock::SetWakeUp(&CImageView::wakeUp, this);
    if (GetStudioShell()) m_commandRegistration = std::make_unique<CCommandReceiverRegistration>(this, RegisteredCommands);
    // Captions of table columns stand one line of box text above their table.
    m_painter.RebuildBoxFont(this, GetZoomPercent());
    m_toolTip.Create(this);
    m_toolTip.AddTool(this, TObj::CUnicodeString());
    m_accelerators.Add("IDR_IMAGE_LOCAL_ACCELERATORS");
    m_accelerators.Add("IDR_STANDART_EDIT_ACCELERATORS");
    return true;
}

void CImageView::OnDestroy()
{
    m_toolHost.OnDestroy();
    m_hoveredTitle = -1;
    m_commandRegistration.reset();
    CShellSettings& settings = GetShellSettings();
    settings.LayoutScaleType = static_cast<TLayoutScaleType>(GetFitType());
    settings.LayoutShowMode = m_showMode;
    CPaneView::OnDestroy();
}

void CImageView::wakeUp(void* view) { static_cast<CImageView*>(view)->PostMessage(0); }

CImageView* CImageView::GetShown()
{
    IStudioShell* shell = GetStudioShell();
    CImageView* view = shell ? shell->GetImageView() : nullptr;
    IMatchingViews* views = GetMatchingViews();
    return view && view->GetSafeHwnd() && views && views->IsImageViewShown() ? view : nullptr;
}

void CImageView::SetPages(const CArray<CPtr<MorvathStudio::IPage>>& pages, MorvathStudio::IPage* show)
{
    Clear();
    // The image services load with the engine's image module, the first time pages are shown.
    if (!m_strip.GetServices()) m_strip.SetServices(TObj::CreateObject<Image::IImageServices>(MorvathStudio::ON_ImageServices));
    m_strip.SetPages(pages, show);
    try {
        CPagePresentation* current = GetCurrentPage();
        m_scroller.StartZoom(current->GetImageRect().Size());
        current->SetSelected(true);
    } catch (...) {
        Clear();
        throw;
    }
    tellBatchCurrent();
    // However the view comes back (its tab closed while training mode was switched), it shows
    // the drafts exactly in training mode, with that mode's tool.
    const bool drafts = m_viewMode == 4;
    if (IsTrainingMode()) SetViewMode(4);
    else LeaveDraftMode();
    updateCaption();
    ApplyFit(true);
    if (std::exchange(m_defaultToolDue, false) || (m_viewMode == 4) != drafts) SelectDefaultTool();
    else EnsureToolEnabled();
}

void CImageView::Clear()
{
    // The operations hold the pages that go now.
    if (CBaseTool* tool = GetTools().GetCurrentTool()) tool->DropOperations();
    DeactivateAllBoxes();
    // Letting the boxes go let the template object and the draft go too.
    m_shown.SetShownHypothesis(nullptr);
    m_hoveredTitle = -1;
    m_strip.Clear();
    m_painter.ForgetAllPictures();
    if (GetSafeHwnd()) {
        updateCaption();
        Invalidate();
    }
}

void CImageView::ShowBatch(CBatch& batch)
{
    CArray<CPtr<MorvathStudio::IPage>> pages;
    for (int i = 0; i < batch.GetPageItemCount(); i++)
        pages.Add(CPtr<MorvathStudio::IPage>(batch.GetPageObject(batch.GetPageItem(i)->GetEnginePageItem())->GetEnginePage()));
    if (pages.IsEmpty()) Clear();
    else SetPages(pages, pages[0]);
}

void CImageView::RemovePage(MorvathStudio::IPageItem* item)
{
    // The engine reports deleted pages once it has numbered the others anew, and knows only
    // those: until the batch shows its pages again, nothing here may ask it about a page (a
    // layout or a caption would look pages up by numbers that now mean other pages or none).
    const int index = m_strip.Find(item);
    if (index < 0) return;
    if (CBaseTool* tool = GetTools().GetCurrentTool()) tool->DropOperations();
    const bool wasCurrent = m_strip.Selection().GetCurrent() == index;
    m_painter.ForgetPicture(m_strip.FindPresentation(index));
    m_strip.RemovePage(index);
    if (m_strip.IsEmpty()) {
        Clear();
        // An element test has no page left to show: pages added later were never tested.
        EndElementTest();
        return;
    }
    // A presentation not made yet is not made now: making one checks its page with the engine.
    if (CPagePresentation* current = wasCurrent ? m_strip.FindPresentation(m_strip.Selection().GetCurrent()) : nullptr)
        current->SetSelected(true);
    if (GetSafeHwnd()) Invalidate();
}

bool CImageView::IsModeAllowed(int mode) const
{
    TOBJ_PRESUME(mode >= 0 && mode <= 4);
    return !IsClassifierProject() || mode == 0 || mode == 3;
}

void CImageView::SetViewMode(int mode)
{
    if (mode == m_viewMode) return;
    TOBJ_PRESUME(IsModeAllowed(mode));
    CancelToolOperation();
    const CPoint position = GetScrollPosition();
    m_previousViewMode = m_viewMode;
    if ((mode == 4) != (m_viewMode == 4) && m_strip.IsEmpty()) m_defaultToolDue = true;
    // The create tool's sub-mode means reference or field drafts in the draft mode, element or
    // block elsewhere: each mode keeps its own, the draft mode's in the settings.
    if (mode == 4) {
        m_createElementModeOutsideDrafts = GetTools().GetCreateElementMode();
        m_viewMode = mode;
        GetTools().RestoreCreateElementMode(GetShellSettings().ShouldCreateReferenceDrafts);
    } else if (m_viewMode == 4) {
        m_viewMode = mode;
        GetTools().RestoreCreateElementMode(m_createElementModeOutsideDrafts);
    }
    m_viewMode = mode;
    // A hidden view (its tab closed, training mode switched meanwhile) has no page to tell about.
    if (CProject* project = GetCurrentProject(); project && project->GetBatch() && GetMatchingViews() && GetMatchingViews()->IsImageViewShown())
        project->GetBatch()->UpdatePageViewState();
    RefreshAllPages(LF_All);
    // Rows of pages break by document, and documents differ between the modes.
    if (!m_strip.IsEmpty() && GetSafeHwnd()) {
        m_scroller.OnZoomChanged();
        ScrollToPosition(position);
    }
    SelectCurrentTreeObject();
    // A tool of the reference layout gives way at once in the matched modes.
    if (!m_strip.IsEmpty()) EnsureToolEnabled();
}

void CImageView::LeaveDraftMode()
{
    if (m_viewMode == 4) SetViewMode(m_previousViewMode);
}

void CImageView::EndElementTest()
{
    if (m_viewMode == 3) SetViewMode(0);
}

void CImageView::SetShowMode(unsigned showMode)
{
    TOBJ_PRESUME(showMode <= 3);
    m_showMode = showMode;
    for (CPagePresentation* page : m_strip.Presentations())
        if (page && page->AreLayersBuilt()) page->ApplyShowMode(showMode);
    SelectCurrentTreeObject();
    if (GetSafeHwnd()) Invalidate();
}


LRESULT CImageView::OnUpdateActive(WPARAM, LPARAM)
{
    PublishCurrentPresentation();
    return 1;
}

// The property sheet of the focused view is the open page's.
LRESULT CImageView::OnGetPropPages(WPARAM wParam, LPARAM)
{
    auto* out = reinterpret_cast<CPropertyPresentation**>(wParam);
    CProject* project = GetCurrentProject();
    if (!out || !project || !project->GetBatch()) return 0;
    *out = project->GetBatch()->GetCurrentPage();
    return 1;
}

CRect CImageView::visibleArea() const
{
    CRect r = GetClientRect();
    r.OffsetRect(GetScrollPosition());
    return r;
}

void CImageView::ScrollDocumentRectIntoView(const CRect& rect)
{
    if (GetSafeHwnd()) scrollBy(PageStrip::ScrollIntoViewOffset(visibleArea(), rect));
}

void CImageView::ScrollWithWheel(UINT flags, short delta, CPoint point)
{
    HandleScrollMessage(WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<unsigned short>(delta)), MAKELPARAM(point.x, point.y));
}

void CImageView::scrollBy(const CSize& offset)
{
    if (offset.cx || offset.cy) OnScrollBy(offset, false);
}

void CImageView::InvalidateDocumentRect(const CRect& rect)
{
    if (!GetSafeHwnd()) return;
    CRect r = rect;
    r.OffsetRect(-GetScrollPosition().x, -GetScrollPosition().y);
    InvalidateRect(&r);
}

void CImageView::OnPaint()
{
    CPaintDC dc(this);
    if (!dc.IsValid() || m_painting) return;
    m_painting = true;
    struct CGuard {
        bool& flag;
        ~CGuard() { flag = false; }
    } guard{m_painting};
    if (!m_strip.IsEmpty() && m_strip.GetStripRect().Size() != GetTotalSize()) m_scroller.SetScrollSizes();
    PrepareDC(&dc);
    dc.FillSolidRect(visibleArea(), GetSysColor(COLOR_BTNFACE));
    try {
        CPagePainter::CScene scene;
        scene.ViewMode = m_viewMode;
        scene.ShowMode = m_showMode;
        scene.HighlightedRelations = &m_highlightedRelations;
        scene.ActiveBoxes = m_activeBoxes.List();
        scene.Feedback = m_toolHost.FeedbackToPaint();
        m_painter.Paint(dc, scene);
    } catch (const TObj::CException& e) {
        TObj::Warning(e);
    }
    if (GetLoadedCount() > LOADED_PAGE_LIMIT) DoIdleStep();
}

bool CImageView::DoIdleStep()
{
    const PageLoading::CStep step = m_strip.ChooseIdleStep(visibleArea());
    if (step.Kind == PageLoading::SK_None) return false;
    CPagePresentation* page = GetPagePresentation(step.Index);
    if (step.Kind == PageLoading::SK_Unload) {
        // The screen picture goes with the page's rendering: pages out of view hold no bitmaps.
        page->Unload();
        m_painter.ForgetPicture(page);
        return true;
    }
    try {
        page->BuildLayers(m_viewMode, m_showMode);
    } catch (const TObj::CException& e) {
        // The page has dropped what it built; it goes out of service and is not touched again.
        m_painter.ForgetPicture(page);
        m_strip.DropPresentation(step.Index);
        TObj::Warning(e);
    }
    InvalidateDocumentRect(m_strip.GetPageRects()[step.Index]);
    return true;
}

void CImageView::OnIdleUpdate()
{
    if (!m_strip.IsEmpty()) EnsureToolEnabled();
    // The caption follows what no event of the view announces: a save clears the page's change
    // mark, new layout names rename its reference class.
    if (!CImageViewUpdateLock::IsLocked() && GetSafeHwnd()) {
        const TObj::CUnicodeString caption = GetCaption();
        if (caption != GetWindowText()) SetWindowText(caption);
    }
    // A resize that ended with a drag of the frame or a splitter is fitted once it is over.
    m_scroller.OnIdle();
    if (!CImageViewUpdateLock::IsLocked() && (m_strip.ChooseIdleStep(visibleArea()).Kind != PageLoading::SK_None || batchWithIdleWork()))
        PostMessage(BeginUpdateMessage());
}

LRESULT CImageView::OnBeginUpdate(WPARAM, LPARAM)
{
    while (!CImageViewUpdateLock::IsLocked() && !CMessageLoop::IsMessageWaiting()) {
        // Pages first; the engine gets one unit of its own work per step when no page needs any.
        if (!DoIdleStep()) {
            MorvathStudio::IBatch* batch = batchWithIdleWork();
            if (batch == nullptr) break;
            batch->DoIdleWork();
        }
        UpdateWindow();
    }
    return 0;
}

void CImageView::checkExternalChange(int index)
{
    CPagePresentation* page = m_strip.FindPresentation(index);
    if (!page || page->AgreesWithBatchRecord()) return;
    // The image was replaced outside the studio: the batch learns its new size, and what was
    // found on the old image is thrown away.
    MorvathStudio::IPageItem* item = page->GetPage()->GetPageItem();
    const int number = item->GetPageNumber();
    item->GetBatch()->UpdatePageImageInfo(number);
    MessageBox(GetShellWindow(), TObj::CMessage("MSG_SH_PAGE_IMAGE_CHANGED").SubstParam(TObj::CUnicodeString::FromInt(number)),
        TObj::CUnicodeString(), MB_ICONEXCLAMATION);
    if (CProject* project = GetCurrentProject(); project && project->GetBatch())
        project->GetBatch()->DeletePageData(MorvathStudio::CPageItems{CPtr<MorvathStudio::IPageItem>(item)}, STALE_PAGE_DATA);
    m_scroller.LayoutPages();
    m_scroller.SetScrollSizes();
    Invalidate();
}

void CImageView::tellBatchCurrent()
{
    CPagePresentation* page = GetCurrentPage();
    CProject* project = GetCurrentProject();
    if (!page || !project || !project->GetBatch()) return;
    CBatch* batch = project->GetBatch();
    if (MorvathStudio::IPageItem* item = page->GetPage()->GetPageItem(); item && batch->FindPageItem(item))
        batch->SetCurrentPage(batch->GetPageObject(item));
}

void CImageView::afterSelectionChange(const CArray<int>& before)
{
    for (CPagePresentation* page : m_strip.Presentations())
        if (page) page->SetSelected(false);
    for (int index : m_strip.Selection().GetSelected()) GetPagePresentation(index)->SetSelected(true);
    tellBatchCurrent();
    updateCaption();
    if (GetFitType() != FIT_NORMAL && !GetClientRect().IsRectEmpty()) ApplyFit(false);
    // Frames and titles of the pages that were and are selected.
    CArray<int> touched = before;
    for (int index : m_strip.Selection().GetSelected()) touched.Add(index);
    for (int index : touched) {
        if (index >= m_strip.GetPageRects().Size()) continue;
        CRect frame = m_strip.GetPageRects()[index];
        frame.InflateRect(17, 19, 1, 24);
        InvalidateDocumentRect(frame);
    }
    CPagePresentation* current = GetCurrentPage();
    if (current && !current->AreLayersBuilt() && !CImageViewUpdateLock::IsLocked()) {
        current->BuildLayers(m_viewMode, m_showMode);
        InvalidateDocumentRect(current->GetRect());
        UpdateWindow();
    }
    onTrainingPageChanged();
}

void CImageView::SelectPage(int index, int keys)
{
    const CArray<int> before = m_strip.Selection().GetSelected();
    if (!m_strip.Selection().SelectPage(index, keys)) return;
    afterSelectionChange(before);
}

void CImageView::SelectAllPages()
{
    if (m_strip.IsEmpty()) return;
    const CArray<int> before = m_strip.Selection().GetSelected();
    m_strip.Selection().SelectAll();
    afterSelectionChange(before);
}

void CImageView::GoToPage(int pageNumber)
{
    CancelToolOperation();
    const int index = m_strip.Selection().IndexOf(pageNumber);
    const CArray<int> before = m_strip.Selection().GetSelected();
    if (m_strip.Selection().SelectPage(index, 0)) afterSelectionChange(before);
    scrollBy(PageStrip::ScrollIntoViewOffset(visibleArea(), GetPagePresentation(index)->GetFrameRect()));
    Invalidate();
}

void CImageView::GetSelectedPages(MorvathStudio::CPageItems& pages) const
{
    pages.DeleteAll();
    for (int number : m_strip.Selection().GetSelectedPageNumbers())
        pages.Add(CPtr<MorvathStudio::IPageItem>(m_strip.GetPages()[m_strip.Selection().IndexOf(number)]->GetPageItem()));
}

void CImageView::OnPagesChanged(const MorvathStudio::CPageItems& items)
{
    for (const CPtr<MorvathStudio::IPageItem>& item : items) {
        if (!item || !m_strip.Selection().Holds(item->GetPageNumber())) continue;
        CPagePresentation* page = m_strip.FindPresentation(m_strip.Selection().IndexOf(item->GetPageNumber()));
        if (!page) continue;
        page->Renderer().DropBitmap();
        m_painter.ForgetPicture(page);
        if (page->AreLayersBuilt()) page->DropLayers(LF_All);
    }
    if (!m_strip.IsEmpty()) m_scroller.OnZoomChanged();
    updateCaption();
}

void CImageView::RefreshPages(const MorvathStudio::CPageItems& items, int flags)
{
    for (const CPtr<MorvathStudio::IPageItem>& item : items) {
        if (!item || !m_strip.Selection().Holds(item->GetPageNumber())) continue;
        const int index = m_strip.Selection().IndexOf(item->GetPageNumber());
        CPagePresentation* page = m_strip.FindPresentation(index);
        if (!page) continue;
        if (index == m_strip.Selection().GetCurrent()) {
            // The page's boxes are made anew: those of the objects whose boxes were active stay
            // active, and the properties pane shows the new box instead of the one that went.
            CArray<CPtr<MorvathStudio::ITemplateObject>> wereActive;
            for (const CPtr<CBoxPresentation>& box : m_activeBoxes.List())
                if (box->GetPage() == page && box->GetEngineBox() && box->GetEngineBox()->GetTemplateObject())
                    wereActive.Add(CPtr<MorvathStudio::ITemplateObject>(box->GetEngineBox()->GetTemplateObject()));
            page->RefreshLayers(LF_All);
            for (const CPtr<MorvathStudio::ITemplateObject>& object : wereActive)
                for (CPageLayers::TSlot slot : {CPageLayers::LS_Elements, CPageLayers::LS_Blocks})
                    if (auto* layer = dynamic_cast<CTemplateObjectsLayout*>(page->GetLayer(slot))) layer->ShowTemplateObject(object, true, true);
            if (!wereActive.IsEmpty()) PublishCurrentPresentation();
        } else {
            page->DropLayers(flags);
        }
        InvalidateDocumentRect(page->GetFrameRect());
    }
}

void CImageView::RefreshAllPages(int flags)
{
    for (CPagePresentation* page : m_strip.Presentations())
        if (page && page->AreLayersBuilt()) page->DropLayers(LF_All);
    if (CPagePresentation* current = GetCurrentPage()) current->RefreshLayers(flags);
    updateCaption();
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::InvalidatePageImages()
{
    for (CPagePresentation* page : m_strip.Presentations()) page->ForgetShownImage();
    m_painter.ForgetAllPictures();
    if (GetSafeHwnd()) Invalidate();
}

CBoxPresentation* CImageView::BoxAtPoint(TObj::CPoint point, int flags)
{
    CPagePresentation* page = PageAtPoint(point);
    if (!page) return nullptr;
    return page->FindBoxAt(page->Coordinates().ViewToLayout(point), GetHitTolerance(*page), flags);
}

void CImageView::SetImageObjectMask(unsigned mask)
{
    if (mask == m_strip.GetImageObjectMask()) return;
    m_strip.SetImageObjectMask(mask);
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::SetHighlightedRelations(const CArray<CRelation>& relations, IRelationHolder* holder)
{
    m_highlightedRelations = relations;
    m_relationHolder = holder;
    if (GetSafeHwnd()) Invalidate();
}

TObj::CUnicodeString CImageView::GetCaption()
{
    TObj::CUnicodeString caption = TObj::CMessage("MSG_SH_IMAGE_VIEW_CAPTION").UnicodeStr();
    CPagePresentation* page = GetCurrentPage();
    if (!page) return caption;
    caption += u" - [" + page->GetTitle(m_viewMode);
    if (page->GetPage()->HasReferenceLayoutChanges()) caption += u"*";
    // A classifier's pages have no layouts to name: the bracket closes after the title.
    if (IsClassifierProject() && m_viewMode == 0) return caption + u"]";
    static const char* const modeNames[] = {"MSG_SH_MATCHED_LAYOUT", "MSG_SH_ETALON_LAYOUT", "MSG_SH_DIFFERENCE_LAYOUT",
        "MSG_SH_TEST_ELEMENT_LAYOUT", "MSG_SH_DRAFT_LAYOUT"};
    TOBJ_PRESUME(m_viewMode >= 0 && m_viewMode <= 4);
    return caption + u"] - " + TObj::CMessage(modeNames[m_viewMode]).UnicodeStr();
}

void CImageView::OnPageSelectionChanged()
{
    updateCaption();
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::updateCaption()
{
    if (GetSafeHwnd()) SetWindowText(GetCaption());
}

void CImageView::updateToolTip(TObj::CPoint point)
{
    int index = -1;
    if (point.x >= 0 || point.y >= 0)
        for (int i = 0; i < m_strip.GetPageRects().Size() && index < 0; i++)
            if (m_strip.FindPresentation(i) && m_strip.FindPresentation(i)->GetTitleRect().PtInRect(point)) index = i;
    if (index == m_hoveredTitle && index != -1) return;
    m_hoveredTitle = index;
    TObj::CUnicodeString text;
    // The text of an active text object under the mouse; else a title cut short by its page's
    // width, whole.
    if (CPagePresentation* page = PageAtPoint(point)) {
        CArray<CPtr<CBoxPresentation>> hits;
        page->HitTestBoxes(page->Coordinates().ViewToLayout(point), GetHitTolerance(*page), hits, LF_ImageObjects);
        for (CBoxPresentation* box : hits)
            if (auto* textObject = dynamic_cast<MorvathStudio::ITextImageObject*>(box->GetEngineBox()); textObject && box->IsActive()) {
                text = textObject->GetText();
                break;
            }
    }
    if (text.IsEmpty() && index >= 0 && m_strip.FindPresentation(index)->IsTitleTruncated())
        text = m_strip.FindPresentation(index)->GetTitle(m_viewMode);
    if (text != m_toolTip.GetText(this)) m_toolTip.UpdateTipText(text, this);
}

LRESULT CImageView::OnMouseLeave(WPARAM, LPARAM)
{
    // No title or text object is under the mouse any more: its tip goes.
    updateToolTip({-1, -1});
    return 0;
}

TObj::CPoint CImageView::toDocument(CPoint client) const
{
    return {client.x + GetScrollPosition().x, client.y + GetScrollPosition().y};
}

CWindow* CImageView::shellWindow() const { return GetShellWindow() ? GetShellWindow() : const_cast<CImageView*>(this); }

bool CImageView::IsTrainingMode() const { return IsShellInTrainingMode(); }

bool CImageView::IsClassifierProject() const
{
    CProject* project = GetCurrentProject();
    return project && project->GetEngineProject() && project->GetEngineProject()->GetProjectType() == MorvathStudio::PT_Classifier;
}

BOOL CImageView::OnSetCursor(CWindow*, UINT, UINT)
{
    UpdateCursor();
    return 1;
}

void CImageView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Shift+F10 and the menu key ask for the context menu: the toolkit turns them into one only
    // for keys a window lets through, and the view takes those. The menu opens once the key is
    // handled.
    if ((key == VK_F10 && GetKeyState(VK_SHIFT) < 0) || key == VK_APPS) {
        PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(-1, -1));
        return;
    }
    // Any other key goes on, to the menus' shortcuts (Ctrl+E, F5).
    if (!m_toolHost.OnKeyDown(key)) CPaneView::OnKeyDown(key, repeat, flags);
}

void CImageView::OnRButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    CancelToolOperation();
    const int index = PageIndexAtPoint(toDocument(point));
    if (index >= 0 && !m_strip.Selection().IsSelected(index)) SelectPage(index, 0);
    // The toolkit asks for the context menu only after a press the window lets through.
    CPaneView::OnRButtonDown(flags, point);
}

bool CImageView::PreTranslateMessage(MSG* msg)
{
    if (msg->message >= WM_KEYDOWN && msg->message <= 0x0108 && msg->hwnd == GetSafeHwnd() && m_accelerators.TranslateAccelerator(this, msg))
        return true;
    return CPaneView::PreTranslateMessage(msg);
}

void CImageView::OnShowWindow(bool show, UINT status)
{
    CPaneView::OnShowWindow(show, status);
    m_toolHost.OnShow(show);
}

void CImageView::onTrainingPageChanged()
{
    CTrainingView* training = TrainingView();
    if (!training || !IsTrainingMode() || !GetCurrentPage()) return;
    training->SetRedrawNeeded();
    if (training->GetSelectedDraft() && m_viewMode == 4) training->ChooseToolForSelectedDraft();
}
