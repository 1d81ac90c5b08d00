#include "Views/CImageView.h"

#include <algorithm>

#include "CommandIds.h"
#include "Layout/CAlterableTableBlockBox.h"
#include "Layout/CDifferenceBoxLayout.h"
#include "Layout/CHypothesesLayout.h"
#include "Layout/CImageObjectsLayout.h"
#include "Layout/PageLoading.h"
#include "Project/CImageViewUpdateLock.h"
#include "Layout/PageStrip.h"
#include "Layout/SelectionOperations.h"
#include "Dialogs/Program/CMeasureToolWindow.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/Types.h"
#include "Image/IRegion.h"
#include "Project/CProject.h"
#include "Shared/CToolbarBands.h"
#include "Project/CBatch.h"
#include "MorvathStudio/ObjectNames.h"
#include "Shell/IStudioShell.h"
#include "Views/CObjectsTreeView.h"
#include "Shared/CShellSettings.h"
#include "ostra/CAccelTable.h"
#include "ostra/CBrush.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDC.h"
#include "ostra/MessageBox.h"
#include "ostra/CMessageLoop.h"
#include "ostra/CPen.h"
#include "teppaobj/ObjectFactory.h"

#include <unordered_set>

using namespace Ostra;
using namespace ImageViewZoom;
using TObj::CArray;
using TObj::CPtr;
using TObj::rational;

// The edit menu's Delete, which deletes the active boxes while the view has the focus.
static constexpr UINT ID_DELETE_BOXES = 57632;

namespace {
// Shows or hides the pre-recognition areas of the pages.
constexpr UINT ID_SHOW_PRERECOGNITION_AREAS = 40910;
static_assert(CImageObjectOutline::PenStyle == (PS_INSIDEFRAME | PS_ENDCAP_SQUARE));
// The boxes drawn with the plain outline, which shows corner handles while the box is active.
constexpr int KINDS_WITH_HANDLES[] = {BK_TemplateObject, BK_TemplateObjectTable, BK_TemplateObjectTableChild,
    BK_TemplateObjectTableBlock, BK_Draft, BK_AlterableTableBlock};
} // namespace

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
    ON_COMMAND(ID_ZOOM_IN, &CImageView::OnZoomIn)
    ON_COMMAND(ID_ZOOM_OUT, &CImageView::OnZoomOut)
    ON_COMMAND(ID_EDIT_SELECT_ALL, &CImageView::OnSelectAll)
    ON_COMMAND(ID_WHITE_GAP_DIRECTION, &CImageView::OnToggleWhiteGapDirection)
    ON_COMMAND(ID_SHOW_RELATIONS, &CImageView::OnShowRelations)
    ON_UPDATE_COMMAND_UI(ID_SHOW_RELATIONS, &CImageView::OnUpdateSelectAll)
    ON_COMMAND_RANGE(ID_VIEW_MODE_MATCHED, ID_VIEW_MODE_DIFFERENCE, &CImageView::OnViewModeCommand)
    ON_COMMAND_RANGE(ID_VIEW_MODE_DRAFT, ID_VIEW_MODE_DRAFT, &CImageView::OnViewModeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_MODE_MATCHED, ID_VIEW_MODE_DIFFERENCE, &CImageView::OnUpdateViewModeCommand)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MODE_DRAFT, &CImageView::OnUpdateViewModeCommand)
    ON_COMMAND_RANGE(ID_OBJECT_KIND_TEXT, ID_OBJECT_KIND_NONE, &CImageView::OnObjectKindCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_OBJECT_KIND_TEXT, ID_OBJECT_KIND_NONE, &CImageView::OnUpdateObjectKindCommand)
    ON_COMMAND(ID_HIDE_ACTIVE_BOXES, &CImageView::HideActiveBoxes)
    ON_COMMAND(ID_DELETE_BOXES, &CImageView::DeleteActiveBoxes)
    ON_UPDATE_COMMAND_UI(ID_DELETE_BOXES, &CImageView::OnUpdateDeleteBoxes)
    ON_UPDATE_COMMAND_UI(ID_HIDE_ACTIVE_BOXES, &CImageView::OnUpdateNeedsActiveBox)
    ON_COMMAND(ID_SHOW_SEARCH_AREAS, &CImageView::OnShowSearchAreas)
    ON_COMMAND(ID_SHOW_PRERECOGNITION_AREAS, &CImageView::OnShowPrerecognitionAreas)
    ON_UPDATE_COMMAND_UI(ID_SHOW_PRERECOGNITION_AREAS, &CImageView::OnUpdateShowPrerecognitionAreas)
    ON_UPDATE_COMMAND_UI(ID_SHOW_SEARCH_AREAS, &CImageView::OnUpdateShowSearchAreas)
    ON_REGISTERED_MESSAGE("WMF_UPDATEACTIVE", &CImageView::OnUpdateActive)
    ON_REGISTERED_MESSAGE("WMF_GETPROPPAGES", &CImageView::OnGetPropPages)
    ON_UPDATE_COMMAND_UI(ID_SCALE_COMBO, &CImageView::OnUpdateNeedsPage)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SCALE_800, ID_SCALE_BEST_FIT, &CImageView::OnUpdateScalePreset)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_IN, &CImageView::OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT, &CImageView::OnUpdateZoomOut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, &CImageView::OnUpdateSelectAll)
    ON_UPDATE_COMMAND_UI(ID_WHITE_GAP_DIRECTION, &CImageView::OnUpdateToggleWhiteGapDirection)
    ON_COMMAND_RANGE(ID_TOOL_SELECT, ID_TOOL_CREATE_BOX, &CImageView::OnToolCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_SELECT, ID_TOOL_CREATE_BOX, &CImageView::OnUpdateToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_ADD_PART, ID_TOOL_REMOVE_PART, &CImageView::OnToolCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_ADD_PART, ID_TOOL_REMOVE_PART, &CImageView::OnUpdateToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_MEASURE, ID_TOOL_MEASURE, &CImageView::OnToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_MEASURE, &CImageView::OnUpdateToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_HAND, ID_TOOL_HAND, &CImageView::OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_VERTICAL_SPLITTER, ID_TOOL_DELETE_SPLITTER, &CImageView::OnToolCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_VERTICAL_SPLITTER, ID_TOOL_DELETE_SPLITTER, &CImageView::OnUpdateToolCommand)
    ON_COMMAND(ID_REMOVE_TABLE_COLUMN, &CImageView::OnRemoveTableColumn)
    ON_UPDATE_COMMAND_UI(ID_REMOVE_TABLE_COLUMN, &CImageView::OnUpdateRemoveTableColumn)
    ON_COMMAND_RANGE(ID_ASSIGN_COLUMN_FIRST, ID_ASSIGN_COLUMN_LAST, &CImageView::OnAssignTableColumn)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ASSIGN_COLUMN_FIRST, ID_ASSIGN_COLUMN_LAST, &CImageView::OnUpdateAssignTableColumn)
    ON_UPDATE_COMMAND_UI(ID_TOOL_HAND, &CImageView::OnUpdateToolCommand)
    ON_COMMAND_RANGE(TOOL_CREATE_ELEMENT, TOOL_CREATE_ELEMENT, &CImageView::OnToolCommand)
    ON_UPDATE_COMMAND_UI(TOOL_CREATE_ELEMENT, &CImageView::OnUpdateToolCommand)
    ON_COMMAND_RANGE(TOOL_CREATE_ELEMENT_MODE_OFF, TOOL_CREATE_ELEMENT_MODE_ON, &CImageView::OnCreateElementModeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(TOOL_CREATE_ELEMENT_MODE_OFF, TOOL_CREATE_ELEMENT_MODE_ON, &CImageView::OnUpdateCreateElementModeCommand)
    ON_COMMAND(ID_EDIT_COPY, &CImageView::OnCopyText)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CImageView::OnUpdateCopyText)
END_MESSAGE_MAP()

namespace {
enum { FIT_NORMAL = 0 };
UINT BeginUpdateMessage() { return RegisterWindowMessage("ImageViewBeginUpdate"); }

// The commands that reach the view through the main frame even while it has no focus.
const UINT RegisteredCommands[] = {40495, 40194, 40395, 40406, 40452, 40453, 40454, 40455, 40456, 40457, 40458, 40459,
    40460, 40461, 40469, 40470, 40376, 40377, 40378, 40379, 40380, 40381, 40382, 40200, 40201, 40195, 40196, 40197,
    40198, 40199, 40229, 40230, 40910, 40205, 40212, 40213, 40204, 40203, 40202, 40404, 40506, 40559, 40235, 40265, 40266,
    40267, 40218, 40219, 40221, 40913, 41266, 40518, 40519, 40520, 40521, 40561, 40934, 40933, 0};

// Page data a changed image makes stale: the matched and reference layouts and the analysis.
constexpr int STALE_PAGE_DATA = 11;
// Drawing constants of the page frame, in view pixels.
constexpr int FRAME_PEN = 2;
constexpr COLORREF SELECTED_TITLE = 0xF00000, SELECTED_FRAME = 0x960000, PLAIN_FRAME = 0xB4B4B4;

} // namespace

CImageView::CImageView() : CPaneView("MSG_SH_IMAGE_VIEW_CAPTION", true), m_tools(std::make_unique<CToolSet>(this, this)) {}

CImageView::~CImageView()
{
    CImageViewUpdateLock::SetWakeUp(nullptr, nullptr);
    Clear();
}

bool CImageView::Create(CWindow* parent, const CRect& rect, UINT id)
{
    static const char* windowClass = RegisterWindowClass(CS_DBLCLKS, LoadStandardCursor(IDC_ARROW));
    const TObj::CUnicodeString caption = TObj::CMessage("MSG_SH_IMAGE_VIEW_CAPTION").UnicodeStr();
    if (!CreateEx(0, windowClass, caption, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN, rect, parent, id))
        return false;
    const CShellSettings& settings = GetShellSettings();
    m_fitType = settings.LayoutScaleType;
    m_showMode = static_cast<unsigned>(settings.LayoutShowMode);
    m_imageObjectMask = static_cast<unsigned>(settings.SelectElementObjectsMode);
    // The count of update locks is global: whatever began or ended while the view was hidden,
    // the last one to end wakes the view up.
    CImageViewUpdateLock::SetWakeUp(&CImageView::wakeUp, this);
    if (GetStudioShell()) m_commands = std::make_unique<CCommandReceiverRegistration>(this, RegisteredCommands);
    // Captions of table columns stand one line of box text above their table.
    rebuildBoxFont();
    m_toolTip.Create(this);
    m_toolTip.AddTool(this, TObj::CUnicodeString());
    m_accelerators.Add("IDR_IMAGE_LOCAL_ACCELERATORS");
    m_accelerators.Add("IDR_STANDART_EDIT_ACCELERATORS");
    return true;
}

void CImageView::OnDestroy()
{
    m_tools->DeactivateCurrent();
    EndLogoSampleRequest();
    m_cursors.clear();
    m_hoveredTitle = -1;
    m_commands.reset();
    CShellSettings& settings = GetShellSettings();
    settings.LayoutScaleType = static_cast<TLayoutScaleType>(m_fitType);
    settings.LayoutShowMode = m_showMode;
    CPaneView::OnDestroy();
}

void CImageView::wakeUp(void* view) { static_cast<CImageView*>(view)->PostMessage(0); }

void CImageView::computeScreenFactor() { m_screenFactor = ScreenFactor(GetScreenDpi()); }

void CImageView::SetPages(const CArray<CPtr<MorvathStudio::IPage>>& pages, MorvathStudio::IPage* show)
{
    Clear();
    TOBJ_PRESUME(!pages.IsEmpty());
    CArray<int> numbers;
    int showNumber = -1;
    for (const CPtr<MorvathStudio::IPage>& page : pages) {
        TOBJ_PRESUME(page && page->GetPageItem());
        numbers.Add(page->GetPageItem()->GetPageNumber());
        if (page == show) showNumber = numbers.Last();
    }
    // The image services load with the engine's image module, the first time pages are shown.
    if (!m_services) m_services = TObj::CreateObject<Image::IImageServices>(MorvathStudio::ON_ImageServices);
    m_pages = pages;
    m_presentations.resize(static_cast<size_t>(pages.Size()));
    m_pictures.resize(m_presentations.size());
    m_pictureSources.assign(m_presentations.size(), nullptr);
    m_selection.SetPages(numbers, showNumber);
    try {
        computeScreenFactor();
        CPagePresentation* current = GetCurrentPage();
        const TObj::CSize imageSize = current->GetImageRect().Size();
        m_maxZoom = ComputeMaxZoom(m_screenFactor, &imageSize);
        m_zoom = NormalZoom(m_screenFactor, m_maxZoom, GetShellSettings().LayoutScale);
        current->SetSelected(true);
    } catch (...) {
        Clear();
        throw;
    }
    tellBatchCurrent();
    updateCaption();
    ApplyFit(true);
    EnsureToolEnabled();
}

void CImageView::Clear()
{
    // The operations hold the pages that go now.
    if (CBaseTool* tool = m_tools->GetCurrentTool()) tool->DropOperations();
    DeactivateAllBoxes();
    m_shownHypothesis.Release();
    m_selectedObject.Release();
    m_hoveredTitle = -1;
    for (auto& page : m_presentations)
        if (page) page->DetachView();
    m_presentations.clear();
    m_pictures.clear();
    m_pictureSources.clear();
    m_pages.DeleteAll();
    m_selection.Clear();
    m_pageRects.DeleteAll();
    m_stripRect = CRect();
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
    // Found by identity: while the engine deletes pages it numbers the others anew, and the
    // view still knows them by their old numbers.
    int index = m_pages.Size() - 1;
    while (index >= 0 && m_pages[index]->GetPageItem() != item) index--;
    if (index < 0) return;
    if (CBaseTool* tool = m_tools->GetCurrentTool()) tool->DropOperations();
    const bool wasCurrent = m_selection.GetCurrent() == index;
    if (m_presentations[static_cast<size_t>(index)]) {
        // The boxes of the page go with it: none may stay among the active ones.
        m_presentations[static_cast<size_t>(index)]->ActivateAll(false);
        m_presentations[static_cast<size_t>(index)]->DetachView();
    }
    m_selection.RemovePage(m_selection.GetPageNumber(index));
    m_presentations.erase(m_presentations.begin() + index);
    m_pictures.erase(m_pictures.begin() + index);
    m_pictureSources.erase(m_pictureSources.begin() + index);
    m_pages.DeleteAt(index);
    // The places stay those of the pages left until the fit lays them out again.
    if (index < m_pageRects.Size()) m_pageRects.DeleteAt(index);
    if (m_pages.IsEmpty()) {
        Clear();
        return;
    }
    if (wasCurrent) GetCurrentPage()->SetSelected(true);
    updateCaption();
    ApplyFit(true);
}

CPagePresentation* CImageView::GetPagePresentation(int index)
{
    TOBJ_PRESUME(index >= 0 && index < m_pages.Size());
    std::unique_ptr<CPagePresentation>& slot = m_presentations[static_cast<size_t>(index)];
    if (!slot) {
        slot = std::make_unique<CPagePresentation>(m_pages[index], m_services);
        slot->AttachView(this);
        if (!m_pageRects.IsEmpty()) {
            TOBJ_PRESUME(m_pageRects.Size() == m_pages.Size());
            slot->SetViewScale(m_zoom);
            slot->SetPageRect(m_pageRects[index]);
        }
        slot->SetSelected(m_selection.IsSelected(index));
        slot->SetImageObjectMask(m_imageObjectMask);
        checkExternalChange(index);
    }
    return slot.get();
}

CPagePresentation* CImageView::GetCurrentPage()
{
    return m_selection.GetCurrent() >= 0 ? GetPagePresentation(m_selection.GetCurrent()) : nullptr;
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
    // The create tool's sub-mode means reference or field drafts in the draft mode, element or
    // block elsewhere: each mode keeps its own, the draft mode's in the settings.
    if (mode == 4) {
        m_createElementModeOutsideDrafts = m_tools->GetCreateElementMode();
        m_viewMode = mode;
        m_tools->RestoreCreateElementMode(GetShellSettings().ShouldCreateReferenceDrafts);
    } else if (m_viewMode == 4) {
        m_viewMode = mode;
        m_tools->RestoreCreateElementMode(m_createElementModeOutsideDrafts);
    }
    m_viewMode = mode;
    if (CProject* project = GetCurrentProject(); project && project->GetBatch()) project->GetBatch()->UpdatePageViewState();
    RefreshAllPages(LF_All);
    // Rows of pages break by document, and documents differ between the modes.
    if (!m_pages.IsEmpty() && GetSafeHwnd()) {
        onZoomChanged();
        ScrollToPosition(position);
    }
    SelectCurrentTreeObject();
    // A tool of the reference layout gives way at once in the matched modes.
    if (!m_pages.IsEmpty()) EnsureToolEnabled();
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
    for (auto& page : m_presentations)
        if (page && page->AreLayersBuilt()) page->ApplyShowMode(showMode);
    SelectCurrentTreeObject();
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::SelectCurrentTreeObject()
{
    CObjectsTreeView* tree = GetStudioShell() ? GetStudioShell()->GetObjectsTreeView() : nullptr;
    CTemplateObjectPres* node = tree && tree->GetSafeHwnd() ? tree->GetSelectedPresentation() : nullptr;
    if (node && node->GetObject()) SelectTemplateObject(node->GetObject(), false);
}

void CImageView::SelectTemplateObject(MorvathStudio::ITemplateObject* object, bool scroll)
{
    DeactivateAllBoxes();
    m_selectedObject = object;
    // The boxes of the object selected before go back to what the show mode has them.
    if (m_showMode != 3)
        for (auto& page : m_presentations)
            if (page && page->AreLayersBuilt()) page->ApplyShowMode(m_showMode);
    if (!object) return;
    // The pages of the selected pages' documents first, then every other page.
    std::unordered_set<int> handled(31);
    const auto show = [&](int index) {
        CPagePresentation* page = m_presentations[static_cast<size_t>(index)].get();
        if (page && handled.insert(page->GetPageNumber()).second) page->ShowTemplateObject(object);
    };
    for (int index : m_selection.GetSelected()) {
        CPagePresentation* page = m_presentations[static_cast<size_t>(index)].get();
        if (!page) continue;
        const MorvathStudio::CPageDocument document = page->GetDocumentRange(m_viewMode);
        if (document.Document == -1 && document.FirstPage == -1) {
            show(index);
            continue;
        }
        for (int number = document.FirstPage; number <= document.LastPage; number++)
            if (m_selection.Holds(number)) show(m_selection.IndexOf(number));
    }
    if (scroll) ScrollActiveBoxesIntoView();
    for (int i = 0; i < static_cast<int>(m_presentations.size()); i++) show(i);
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::ShowHypothesis(MorvathStudio::IHypothesis* hypothesis)
{
    TOBJ_PRESUME(hypothesis);
    const int first = hypothesis->GetFirstPage(), last = hypothesis->GetLastPage();
    const bool known = first != -1 && last != -1;
    // The first page of the range that the view shows becomes current: the range may begin on a
    // page that is not among the shown ones.
    const auto selectFirstShown = [&] {
        for (int number = first; known && number <= last; number++)
            if (m_selection.Holds(number)) {
                const int index = m_selection.IndexOf(number);
                const CArray<int> before = m_selection.GetSelected();
                if (m_selection.SelectPage(index, 0)) afterSelectionChange(before);
                return;
            }
    };
    if (hypothesis == m_shownHypothesis) {
        // Under an element test the graph's current row may have changed with the same hypothesis.
        if (m_viewMode == 3)
            for (auto& page : m_presentations)
                if (page && page->AreLayersBuilt()) page->RefreshLayers(LF_Hypotheses);
        for (int number = first; known && number <= last; number++)
            if (m_selection.Holds(number))
                if (CPagePresentation* page = m_presentations[static_cast<size_t>(m_selection.IndexOf(number))].get();
                    page && page->GetLayer(CPageLayers::LS_Hypotheses))
                    page->SelectHypothesisBoxes(hypothesis);
        selectFirstShown();
    } else {
        m_shownHypothesis = hypothesis;
        m_selectedObject.Release();
        for (int number = first; known && number <= last; number++)
            if (m_selection.Holds(number))
                if (CPagePresentation* page = m_presentations[static_cast<size_t>(m_selection.IndexOf(number))].get();
                    page && !page->AreLayersBuilt() && !CImageViewUpdateLock::IsLocked())
                    page->BuildLayers(m_viewMode, m_showMode);
        selectFirstShown();
        for (auto& page : m_presentations) {
            if (!page || !page->AreLayersBuilt()) continue;
            if (CLayoutPresentation* elements = page->GetLayer(CPageLayers::LS_Elements)) elements->ShowAll(false);
            page->RefreshLayers(LF_Hypotheses);
        }
    }
    ScrollActiveBoxesIntoView();
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::ClearShownHypothesis()
{
    if (!m_shownHypothesis) return;
    m_shownHypothesis.Release();
    m_selectedObject.Release();
    // The element boxes hidden for the hypothesis come back as the show mode has them.
    for (auto& page : m_presentations)
        if (page && page->AreLayersBuilt()) {
            page->RefreshLayers(LF_Hypotheses);
            page->ApplyShowMode(m_showMode);
        }
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::ScrollActiveBoxesIntoView()
{
    CArray<CPtr<CBoxPresentation>> active;
    GetActiveBoxes(active);
    CRect all;
    for (CBoxPresentation* box : active) all.UnionRect(all, box->GetBoundingRect());
    if (all.IsRectEmpty() || !GetSafeHwnd()) return;
    scrollBy(PageStrip::ScrollIntoViewOffset(visibleArea(), all));
}

void CImageView::PublishCurrentPresentation()
{
    CProject* project = GetCurrentProject();
    if (!project) return;
    CArray<CPtr<CBoxPresentation>> active;
    GetActiveBoxes(active);
    CPagePresentation* current = GetCurrentPage();
    if (active.Size() == 1 && current && active[0]->GetPage() == current) {
        if (auto* box = dynamic_cast<CHypothesisBox*>(active[0].Ptr()); box && box->GetHypothesis())
            m_shownHypothesis = box->GetHypothesis();
        project->SetCurrentPresentation(active[0], false);
    } else if (active.IsEmpty() && project->GetBatch() && project->GetBatch()->GetCurrentPage()) {
        project->SetCurrentPresentation(project->GetBatch()->GetCurrentPage(), false);
    }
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

// ---- Geometry ----

CRect CImageView::visibleArea() const
{
    CRect r = GetClientRect();
    r.OffsetRect(GetScrollPosition());
    return r;
}

void CImageView::layoutPages()
{
    CArray<PageStrip::CPageSource> sources;
    for (const CPtr<MorvathStudio::IPage>& page : m_pages) {
        // The batch records each page's size, so laying out opens no image; a page it has no
        // record of yet is measured.
        MorvathStudio::IPageItem* item = page->GetPageItem();
        MorvathStudio::IBatch* batch = item ? item->GetBatch() : nullptr;
        CRect rect = batch ? batch->GetPageImageRect(item->GetPageNumber()) : CRect();
        int dpi = batch ? batch->GetPageResolution(item->GetPageNumber()) : 0;
        if (rect.IsRectEmpty() || dpi <= 0) {
            Image::IImageInfo* info = CPagePresentation::GetImage(page)->GetInfo();
            rect = CRect(0, 0, info->GetWidth(), info->GetHeight());
            dpi = info->GetXResolution();
        }
        sources.Add({rect, dpi, startsRow(item)});
    }
    PageStrip::CStripLayout layout = PageStrip::LayoutPages(sources, m_zoom, GetClientRect().Width());
    m_pageRects = layout.PageRects;
    m_stripRect = layout.StripRect;
    for (size_t i = 0; i < m_presentations.size(); i++) {
        if (!m_presentations[i]) continue;
        m_presentations[i]->SetViewScale(m_zoom);
        m_presentations[i]->SetPageRect(m_pageRects[static_cast<int>(i)]);
    }
}

void CImageView::setScrollSizes()
{
    const CRect client = GetClientRect();
    if (client.IsRectEmpty()) return;
    SetScrollSizes(m_stripRect.Size(), CSize(1, 1), CSize(std::max(client.Width() / 10, 1), std::max(client.Height() / 10, 1)));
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

// ---- Zoom ----

int CImageView::GetZoomPercent() const { return ImageViewZoom::GetZoomPercent(m_zoom, m_screenFactor); }
TObj::CUnicodeString CImageView::GetZoomText() const { return ImageViewZoom::GetZoomText(m_fitType, GetZoomPercent()); }
bool CImageView::CanZoomIn() const { return m_zoom < m_maxZoom; }
bool CImageView::CanZoomOut() const { return m_zoom > PercentToZoom(m_screenFactor, MIN_PERCENT); }

void CImageView::reportZoom()
{
    m_lastZoomText = GetZoomText();
    // The scale combo of the main frame shows the zoom; a view on its own has none.
    if (IStudioShell* shell = GetStudioShell()) shell->SetScaleText(m_lastZoomText);
}

void CImageView::onZoomChanged()
{
    rebuildBoxFont();
    reportZoom();
    layoutPages();
    setScrollSizes();
    if (CPagePresentation* page = GetCurrentPage()) scrollBy(PageStrip::ScrollIntoViewOffset(visibleArea(), page->GetFrameRect()));
    Invalidate();
}

void CImageView::ApplyFit(bool force)
{
    if (m_fitType == FIT_NORMAL) {
        onZoomChanged();
        return;
    }
    if (m_fitting) return;
    m_fitting = true;
    struct CGuard {
        bool& flag;
        ~CGuard() { flag = false; }
    } guard{m_fitting};
    CPagePresentation* page = GetCurrentPage();
    TOBJ_PRESUME(page);
    const CRect dots = page->Coordinates().ImageRectToLayout(page->GetImageRect());
    rational zoom = m_zoom;
    ComputeFitZoom(m_fitType, GetClientRect(), dots.Size(), m_maxZoom, zoom);
    if (zoom != m_zoom || force) {
        m_zoom = zoom;
        onZoomChanged();
    }
}

void CImageView::zoomTo(const rational& zoom, TZoomChange change, bool zoomGrew)
{
    CPagePresentation* page = GetCurrentPage();
    TOBJ_PRESUME(page);
    const CRect oldRect = page->GetRect();
    CRect common;
    const bool wasVisible = common.IntersectRect(oldRect, visibleArea());
    const TObj::CPoint remembered = page->Coordinates().ViewToLayout(visibleArea().CenterPoint());
    m_zoom = zoom;
    onZoomChanged();
    const CRect visible = visibleArea();
    switch (ChooseZoomMove(change, zoomGrew, oldRect.Width(), page->GetRect().Width(), visible.Width(), wasVisible)) {
    case ZM_Centre: scrollBy(CentreScroll(page->Coordinates().LayoutToView(remembered), visible)); break;
    case ZM_Align: scrollBy(AlignScroll(page->GetFrameRect(), visible)); break;
    case ZM_AlignAndShow:
        scrollBy(AlignScroll(page->GetFrameRect(), visible));
        scrollBy(PageStrip::ScrollIntoViewOffset(visibleArea(), page->GetFrameRect()));
        break;
    }
    Invalidate();
}

void CImageView::ZoomIn(int steps)
{
    TOBJ_PRESUME(steps > 0 && GetCurrentPage());
    m_fitType = FIT_NORMAL;
    zoomTo(StepZoom(m_zoom, m_screenFactor, m_maxZoom, steps), ZC_StepIn, true);
}

void CImageView::ZoomOut(int steps)
{
    TOBJ_PRESUME(steps > 0 && GetCurrentPage());
    m_fitType = FIT_NORMAL;
    zoomTo(StepZoom(m_zoom, m_screenFactor, m_maxZoom, -steps), ZC_StepOut, false);
}

void CImageView::ApplyScale(int fitType, int percent)
{
    CPagePresentation* page = GetCurrentPage();
    TOBJ_PRESUME(page);
    const int oldFit = m_fitType;
    m_fitType = fitType;
    rational zoom = m_zoom;
    if (fitType == FIT_NORMAL) {
        zoom = std::min(PercentToZoom(m_screenFactor, percent), m_maxZoom);
        if (zoom == m_zoom) return;
    } else {
        // The same fit again changes nothing, but the combo shows the zoom it gives again.
        if (fitType == oldFit) return reportZoom();
        const CRect dots = page->Coordinates().ImageRectToLayout(page->GetImageRect());
        if (!ComputeFitZoom(fitType, GetClientRect(), dots.Size(), m_maxZoom, zoom)) return;
    }
    zoomTo(zoom, ZC_Preset, zoom > m_zoom);
}

bool CImageView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (!(flags & MK_CONTROL) || delta == 0 || !GetCurrentPage()) {
        HandleScrollMessage(WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<unsigned short>(delta)), MAKELPARAM(point.x, point.y));
        return true;
    }
    const int steps = WheelZoomSteps(delta);
    if (steps > 0) ZoomIn(steps);
    else ZoomOut(-steps);
    GetShellSettings().LayoutScale = GetZoomPercent();
    return true;
}

void CImageView::OnSize(UINT, int, int)
{
    // While a splitter or the frame is dragged the view is resized on every step; the fit
    // follows the size the drag ends with, not each one on the way.
    if (GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0) {
        m_refitPending = true;
        return;
    }
    RefitZoom();
}

void CImageView::RefitZoom()
{
    m_refitPending = false;
    if (m_pages.IsEmpty()) return;
    const TObj::CPoint before = GetScrollPosition();
    ApplyFit(false);
    const TObj::CPoint after = GetScrollPosition();
    scrollBy(before - after);
}

// ---- Painting ----

void CImageView::OnPaint()
{
    CPaintDC dc(this);
    if (!dc.IsValid() || m_painting) return;
    m_painting = true;
    struct CGuard {
        bool& flag;
        Ostra::CDC*& dc;
        ~CGuard() { flag = false, dc = nullptr; }
    } guard{m_painting, m_paintDC};
    if (!m_pages.IsEmpty() && m_stripRect.Size() != GetTotalSize()) setScrollSizes();
    PrepareDC(&dc);
    const CRect visible = visibleArea();
    dc.FillSolidRect(visible, GetSysColor(COLOR_BTNFACE));
    CRect clip;
    dc.GetClipBox(&clip);
    try {
        for (int i = 0; i < m_pageRects.Size(); i++) {
            CRect frame = m_pageRects[i];
            frame.InflateRect(17, 19, 1, 24);
            CRect common;
            if (common.IntersectRect(frame, clip)) paintPage(dc, i);
        }
        // Active boxes on top of everything, then the outline being dragged.
        CArray<CPtr<CBoxPresentation>> active;
        GetActiveBoxes(active);
        for (CBoxPresentation* box : active) {
            CRect common;
            if (box->IsVisible() && common.IntersectRect(box->GetBoundingRect(), clip)) drawBox(dc, *box);
        }
        drawToolFeedback(dc);
    } catch (const TObj::CException& e) {
        TObj::Warning(e);
    }
    if (GetLoadedCount() > LOADED_PAGE_LIMIT) DoIdleStep();
}

void CImageView::DrawPiece(const TObj::CPoint& at, const Image::CBitmap& piece)
{
    if (!m_paintDC) return;
    Ostra::CBitmap picture;
    if (picture.CreateFromPixels(piece.Width(), piece.Height(), piece.BitsPerPixel(), piece.Bits(), piece.Stride()))
        m_paintDC->DrawBitmap(picture, CRect(at, CSize(piece.Width(), piece.Height())));
}

bool CImageView::KeepDrawing()
{
    return (Ostra::GetKeyState(VK_ESCAPE) & 0x8000) == 0;
}

void CImageView::paintPage(Ostra::CDC& dc, int index)
{
    CPagePresentation* page = GetPagePresentation(index);
    const CRect r = page->GetRect();
    drawTitleAndFrame(dc, *page);
    const CBatchColumnsLayout& columns = GetShellSettings().BatchColumns;
    // Brackets join neighbouring pages only while the pages stand in page-number order.
    if (columns.GetSortColumn() == 0 && (columns.Columns().IsEmpty() || columns.Columns()[0].IsSortAscending))
        drawDocumentMarks(dc, *page);

    m_paintDC = &dc;
    page->EnsureRendered(this);
    Image::CBitmap* source = page->Renderer().GetBitmap();
    const size_t slot = static_cast<size_t>(index);
    if (source) {
        if (m_pictureSources[slot] != source || !m_pictures[slot]) {
            m_pictures[slot] = std::make_unique<Ostra::CBitmap>();
            m_pictures[slot]->CreateFromPixels(source->Width(), source->Height(), source->BitsPerPixel(), source->Bits(), source->Stride());
            m_pictureSources[slot] = source;
        }
        dc.DrawBitmap(*m_pictures[slot], CRect(r.TopLeft(), CSize(source->Width(), source->Height())));
    } else {
        dc.FillSolidRect(r, RGB(255, 255, 255));
    }
    if (!page->AreLayersBuilt() && !CImageViewUpdateLock::IsLocked()) page->BuildLayers(m_viewMode, m_showMode);
    drawAreas(dc, index);
    drawPrerecognitionHatches(dc, *page);
    drawBoxes(dc, *page);
    drawRelations(dc, *page);
}

void CImageView::drawRelations(Ostra::CDC& dc, CPagePresentation& page)
{
    const CRelationsLayer* layer = page.GetRelationsLayer();
    if (!layer || !layer->IsShown()) return;
    const COLORREF color = GetShellSettings().HypothesesBoxColor;
    CPen thin(PS_SOLID, 1, color);
    CPen thick(PS_GEOMETRIC | PS_SOLID, 2, color);
    CPen* old = dc.SelectObject(&thin);
    dc.SelectStockObject(NULL_BRUSH);
    for (const CRelationsLayer::CItem& item : layer->GetItems()) {
        if (!layer->IsDrawn(item)) continue;
        const CRect a = page.Coordinates().LayoutRectToView(item.ElementRect);
        const CRect b = page.Coordinates().LayoutRectToView(item.RelatedRect);
        dc.SelectObject(&thin);
        dc.Rectangle(a);
        dc.Rectangle(b);
        dc.SelectObject(&thick);
        for (const TObj::CPoint c : {a.CenterPoint(), b.CenterPoint()}) dc.Rectangle(CRect(c.x - 2, c.y - 2, c.x + 2, c.y + 2));
        dc.MoveTo(a.CenterPoint().x, a.CenterPoint().y);
        dc.LineTo(b.CenterPoint().x, b.CenterPoint().y);
    }
    dc.SelectObject(old);
}

void CImageView::drawTitleAndFrame(Ostra::CDC& dc, CPagePresentation& page)
{
    const CRect r = page.GetRect();
    const bool selected = page.IsSelected();
    const TObj::CUnicodeString title = page.GetTitle(m_viewMode);
    CRect titleRect = page.GetTitleRect();
    page.SetTitleTruncated(titleRect.Width() < dc.GetTextExtent(title).cx);
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(titleRect, background);
    const COLORREF oldText = dc.SetTextColor(selected ? SELECTED_TITLE : GetSysColor(COLOR_WINDOWTEXT));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.DrawText(title, &titleRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);

    CPen pen(PS_SOLID, FRAME_PEN, selected ? SELECTED_FRAME : PLAIN_FRAME);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(CRect(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2));
    dc.SelectObject(oldPen);
}

void CImageView::drawDocumentMarks(Ostra::CDC& dc, CPagePresentation& page)
{
    const CShellSettings& settings = GetShellSettings();
    for (const CDocumentBracket& bracket : page.GetDocumentBrackets(m_viewMode)) {
        const CBracketStrokes strokes = GetBracketStrokes(page.GetRect(), bracket);
        if (strokes.Erase) {
            CPen erase(PS_SOLID, FRAME_PEN, GetSysColor(COLOR_BTNFACE));
            CPen* old = dc.SelectObject(&erase);
            dc.MoveTo(strokes.EraseFrom.x, strokes.EraseFrom.y);
            dc.LineTo(strokes.EraseTo.x, strokes.EraseTo.y);
            dc.SelectObject(old);
        }
        const COLORREF color = bracket.Color == BC_CorrectMatched ? settings.CorrectMatchedColor
            : bracket.Color == BC_IncorrectMatched                 ? settings.IncorrectMatchedColor
                                                                   : settings.EtalonDocumentColor;
        CPen pen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, FRAME_PEN, color);
        CPen* old = dc.SelectObject(&pen);
        for (const CArray<TObj::CPoint>& line : strokes.Lines) dc.Polyline(line.GetPtr(), line.Size());
        dc.SelectObject(old);
    }
}

// The page picture and each shape's colours combined by a bitwise AND (black text stays black,
// white paper takes the colour), only within the paint's clip: the work is the size of what is
// repainted, never the size of the area itself. Within one shape later fills replace earlier ones
// (a border, then its inside); shapes combine with each other as they combine with the page.
void CImageView::andFill(Ostra::CDC& dc, int index, const CArray<CFillShape>& shapes)
{
    CRect clip;
    dc.GetClipBox(&clip);
    CRect reach;
    for (const CFillShape& shape : shapes)
        for (const auto& fill : shape) reach.UnionRect(reach, fill.first);
    CRect area;
    if (!area.IntersectRect(reach, clip) || !area.IntersectRect(area, m_pageRects[index])) return;
    const Ostra::CBitmap* picture = m_pictures[static_cast<size_t>(index)].get();
    Ostra::CBitmap pageBits, maskBits;
    if (!pageBits.CreateBitmap(area.Width(), area.Height()) || !maskBits.CreateBitmap(area.Width(), area.Height())) return;
    Ostra::CDC pageDC, maskDC;
    pageDC.CreateCompatibleDC(&dc);
    maskDC.CreateCompatibleDC(&dc);
    Ostra::CBitmap* oldPage = pageDC.SelectObject(&pageBits);
    Ostra::CBitmap* oldMask = maskDC.SelectObject(&maskBits);
    pageDC.FillSolidRect(CRect(0, 0, area.Width(), area.Height()), RGB(255, 255, 255));
    if (picture) {
        const CRect at = m_pageRects[index];
        pageDC.DrawBitmap(*picture, CRect(at.left - area.left, at.top - area.top, at.left - area.left + picture->GetSize().cx,
                                          at.top - area.top + picture->GetSize().cy));
    }
    for (const CFillShape& shape : shapes) {
        CRect bounds;
        for (const auto& fill : shape) bounds.UnionRect(bounds, fill.first);
        if (!bounds.IntersectRect(bounds, area)) continue;
        bounds.OffsetRect(-area.left, -area.top);
        maskDC.FillSolidRect(bounds, RGB(255, 255, 255));
        for (const auto& fill : shape) {
            CRect part;
            if (!part.IntersectRect(fill.first, area)) continue;
            part.OffsetRect(-area.left, -area.top);
            maskDC.FillSolidRect(part, fill.second);
        }
        pageDC.BitBlt(bounds.left, bounds.top, bounds.Width(), bounds.Height(), &maskDC, bounds.left, bounds.top, SRCAND);
    }
    dc.BitBlt(area.left, area.top, area.Width(), area.Height(), &pageDC, 0, 0, SRCCOPY);
    pageDC.SelectObject(oldPage);
    maskDC.SelectObject(oldMask);
}

// Search areas of active element boxes, white-gap areas and the bands of edited relations: filled
// areas under the outlines.
void CImageView::drawAreas(Ostra::CDC& dc, int index)
{
    CPagePresentation* page = GetPagePresentation(index);
    const CShellSettings& settings = GetShellSettings();
    const bool bw = settings.ShouldShowImageInBW;
    CArray<CFillShape> shapes;
    CArray<std::pair<CRect, COLORREF>> hatched;
    // A search area: its rectangles with a border of the pen's width around their union, shaded
    // on a black-and-white page and hatched over a colour one.
    const auto addSearchArea = [&](const CArray<CRect>& rects, int pen, bool active) {
        CFillShape shape;
        for (CRect r : rects) {
            r.InflateRect(pen, pen);
            shape.Add({r, settings.HypothesisAreaColor});
        }
        for (const CRect& r : rects) {
            if (bw) shape.Add({r, LightenColor(settings.HypothesisAreaColor, active ? 2 : 3)});
            else shape.Add({r, RGB(255, 255, 255)}), hatched.Add({r, settings.HypothesisAreaColor});
        }
        shapes.Add(shape);
    };
    // The shown hypothesis's search area lies under every box; its table cells are filled.
    if (CLayoutPresentation* hypotheses = page->GetLayer(CPageLayers::LS_Hypotheses))
        for (int i = hypotheses->GetCount() - 1; i >= 0; i--) {
            CBoxPresentation* box = hypotheses->GetAt(i);
            if (!box->IsVisible()) continue;
            if (auto* area = dynamic_cast<CHypothesisAreaBox*>(box)) {
                CArray<CRect> rects;
                area->GetViewRects(rects);
                addSearchArea(rects, box->GetPenWidth(), box->IsActive());
            } else if (auto* cell = dynamic_cast<CHypothesisTableBodyCellBox*>(box)) {
                CArray<CRect> bands;
                cell->GetViewRegion().GetBands(bands);
                CFillShape shape;
                for (const CRect& band : bands) shape.Add({band, cell->GetFillColor()});
                shapes.Add(shape);
            }
        }
    // What the matcher added or missed: filled on a black-and-white page, hatched over colour.
    for (CPageLayers::TSlot slot : {CPageLayers::LS_Blocks, CPageLayers::LS_Elements}) {
        CLayoutPresentation* layer = page->GetLayer(slot);
        for (int i = layer ? layer->GetCount() - 1 : -1; i >= 0; i--) {
            auto* box = dynamic_cast<CDifferenceBox*>(layer->GetAt(i));
            if (!box || !box->IsVisible()) continue;
            const COLORREF fill = box->IsActive() ? box->GetFillColor() : LightenColor(box->GetFillColor(), 2);
            CFillShape shape;
            for (const CRect& r : box->GetDifferenceRects()) {
                CRect view = page->Coordinates().LayoutRectToView(page->Coordinates().ImageRectToLayout(r));
                view.right++, view.bottom++;
                if (bw) shape.Add({view, fill});
                else hatched.Add({view, box->GetFillColor()});
            }
            if (!shape.IsEmpty()) shapes.Add(shape);
        }
    }
    addTableAndAreaFills(*page, shapes);
    // Found objects are tinted on a black-and-white page, stronger when active.
    if (CLayoutPresentation* objects = page->GetLayer(CPageLayers::LS_ImageObjects); objects && bw)
        for (int i = objects->GetCount() - 1; i >= 0; i--) {
            auto* box = dynamic_cast<CImageObjectBox*>(objects->GetAt(i));
            if (!box || !box->IsVisible()) continue;
            const CImageObjectOutline outline = box->GetOutline(true);
            shapes.Add(CFillShape{{outline.Rect, outline.Fill}});
        }
    for (CPageLayers::TSlot slot : {CPageLayers::LS_Blocks, CPageLayers::LS_Elements}) {
        CLayoutPresentation* layer = page->GetLayer(slot);
        if (!layer) continue;
        for (int i = layer->GetCount() - 1; i >= 0; i--) {
            auto* box = dynamic_cast<CTemplateObjectBox*>(layer->GetAt(i));
            if (!box || !box->IsVisible()) continue;
            const int pen = box->GetPenWidth();
            if (auto* gap = dynamic_cast<CAlterableWhiteGapBox*>(box)) {
                CRect outer = gap->GetSearchAreaViewRect();
                outer.right++, outer.bottom++;
                CRect inner = outer;
                inner.DeflateRect(pen, pen);
                shapes.Add(CFillShape{{outer, settings.HypothesisAreaColor},
                    {inner, LightenColor(settings.HypothesisAreaColor, box->IsActive() ? 2 : 3)}});
            }
            if (box->IsActive() && box->IsSearchAreaShown()) {
                CArray<CRect> rects;
                box->GetSearchArea()->GetRects(rects);
                addSearchArea(rects, pen, false);
            }
            CArray<const CRelation*> relations;
            box->GetShownRelations(relations);
            for (const CRelation* relation : relations) {
                CRect band = page->Coordinates().LayoutRectToView(box->GetRelationBand(*relation));
                if (band.IsRectEmpty()) continue;
                band.right++, band.bottom++;
                const COLORREF frame = m_viewMode == 1 ? settings.RemoveAreaColor : settings.AddAreaColor;
                const COLORREF fill = m_highlightedRelations.Size() == 1 ? settings.RemoveAreaColor : settings.AddAreaColor;
                CRect inner = band;
                inner.DeflateRect(pen, pen);
                shapes.Add(CFillShape{{band, frame}, {inner, LightenColor(fill, 3)}});
            }
        }
    }
    // Over the elements: where the edited relations together allow the element.
    if (page->GetLayer(CPageLayers::LS_Elements) && !m_highlightedRelations.IsEmpty()) {
        CRect area = page->Coordinates().LayoutRectToView(page->GetRelationArea());
        if (!area.IsRectEmpty()) {
            area.right++, area.bottom++;
            CRect inner = area;
            inner.DeflateRect(1, 1);
            shapes.Add(CFillShape{{area, m_viewMode == 1 ? settings.RemoveAreaColor : settings.AddAreaColor},
                {inner, LightenColor(settings.RemoveAreaColor, 3)}});
        }
    }
    if (!shapes.IsEmpty()) andFill(dc, index, shapes);
    if (hatched.IsEmpty()) return;
    // On a colour page an area is a hatch over the picture.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CRect clip;
    dc.GetClipBox(&clip);
    for (const auto& [r, color] : hatched) {
        CBrush hatch(color == settings.HypothesisAreaColor ? HS_HORIZONTAL : HS_DIAGCROSS, color);
        CRect part;
        if (part.IntersectRect(r, clip)) dc.FillRect(part, &hatch);
    }
    dc.SetBkMode(oldMode);
}

void CImageView::drawBox(Ostra::CDC& dc, CBoxPresentation& box)
{
    // Areas are drawn with the page's fills and hatches, not as outlines.
    if (box.GetViewRegion().IsEmpty() || box.GetKind() == BK_HypothesisArea || box.GetKind() == BK_PrerecognitionArea) return;
    if (box.GetKind() == BK_ImageObject) {
        // The tint under a found object is part of the page's fills (drawAreas).
        const CImageObjectOutline outline = static_cast<CImageObjectBox&>(box).GetOutline(GetShellSettings().ShouldShowImageInBW);
        CPen pen(CImageObjectOutline::PenStyle, outline.PenWidth, outline.PenColor);
        CPen* old = dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(outline.Rect);
        dc.SelectObject(old);
        return;
    }
    // Column captions stand centred just above a table's top edge.
    drawTableParts(dc, box);
    CArray<TObj::CPoint> points;
    box.GetOutlinePoints(points);
    points.Add(points[0]);
    CPen pen(PS_INSIDEFRAME, box.GetPenWidth(), box.GetColor());
    CPen* old = dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Polyline(points.GetPtr(), points.Size());
    // An active box shows its corners as white squares in its outline's pen; cells, hypotheses
    // and differences mark themselves by their fill instead.
    if (box.IsActive() && std::find(std::begin(KINDS_WITH_HANDLES), std::end(KINDS_WITH_HANDLES), box.GetKind()) != std::end(KINDS_WITH_HANDLES)) {
        dc.SelectStockObject(WHITE_BRUSH);
        for (int i = 0; i + 1 < points.Size(); i++) dc.Rectangle(CRect(points[i].x - 3, points[i].y - 3, points[i].x + 3, points[i].y + 3));
    }
    dc.SelectObject(old);
}

void CImageView::drawBoxes(Ostra::CDC& dc, CPagePresentation& page)
{
    CRect clip;
    dc.GetClipBox(&clip);
    for (CPageLayers::TSlot slot : {CPageLayers::LS_ImageObjects, CPageLayers::LS_Elements, CPageLayers::LS_Blocks, CPageLayers::LS_Hypotheses}) {
        CLayoutPresentation* layer = page.GetLayer(slot);
        if (!layer) continue;
        // The first box ends up on top.
        for (int i = layer->GetCount() - 1; i >= 0; i--) {
            CBoxPresentation* box = layer->GetAt(i);
            CRect common;
            if (!box->IsVisible() || box->IsActive() || box->GetKind() == BK_HypothesisArea
                || !common.IntersectRect(box->GetBoundingRect(), clip))
                continue;
            drawBox(dc, *box);
        }
    }
}

// ---- Idle loading ----

int CImageView::GetLoadedCount() const
{
    int count = 0;
    for (const auto& page : m_presentations) count += page && page->IsLoaded() ? 1 : 0;
    return count;
}

PageLoading::CStep CImageView::chooseIdleStep() const
{
    if (m_pages.IsEmpty() || m_pageRects.Size() != m_pages.Size()) return {};
    CArray<CPageLoadState> states;
    for (int i = 0; i < m_pages.Size(); i++) {
        const CPagePresentation* page = m_presentations[static_cast<size_t>(i)].get();
        CPageLoadState s;
        s.Rect = m_pageRects[i];
        s.PageNumber = m_selection.GetPageNumber(i);
        s.HasPresentation = page != nullptr;
        s.Loaded = page && page->IsLoaded();
        s.LayersBuilt = page && page->AreLayersBuilt();
        s.Busy = page && page->IsBusy();
        s.Current = i == m_selection.GetCurrent();
        states.Add(s);
    }
    const CRect visible = visibleArea();
    return PageLoading::ChooseIdleStep(PageLoading::CountLoaded(states), PageLoading::NextPageToLoad(states, visible),
        PageLoading::PageToUnload(states, visible, {}));
}

bool CImageView::DoIdleStep()
{
    const PageLoading::CStep step = chooseIdleStep();
    if (step.Kind == PageLoading::SK_None) return false;
    CPagePresentation* page = GetPagePresentation(step.Index);
    if (step.Kind == PageLoading::SK_Unload) {
        // The screen picture goes with the page's rendering: pages out of view hold no bitmaps.
        page->Unload();
        m_pictures[static_cast<size_t>(step.Index)].reset();
        m_pictureSources[static_cast<size_t>(step.Index)] = nullptr;
        return true;
    }
    try {
        page->BuildLayers(m_viewMode, m_showMode);
    } catch (const TObj::CException& e) {
        // The page has dropped what it built; it goes out of service and is not touched again.
        m_presentations[static_cast<size_t>(step.Index)].reset();
        TObj::Warning(e);
    }
    InvalidateDocumentRect(m_pageRects[step.Index]);
    return true;
}

namespace {

// The engine batch of the open project while it has idle work of its own (page sizes not yet
// recorded); null otherwise.
MorvathStudio::IBatch* batchWithIdleWork()
{
    CProject* project = GetCurrentProject();
    MorvathStudio::IBatch* batch = project && project->GetBatch() ? project->GetBatch()->GetEngineBatch() : nullptr;
    return batch && batch->HasIdleWork() ? batch : nullptr;
}

} // namespace

void CImageView::OnIdleUpdate()
{
    if (!m_pages.IsEmpty()) EnsureToolEnabled();
    // A resize that ended with a drag of the frame or a splitter is fitted once it is over.
    if (m_refitPending && GetKeyState(VK_LBUTTON) >= 0 && GetKeyState(VK_RBUTTON) >= 0) RefitZoom();
    if (!CImageViewUpdateLock::IsLocked() && (chooseIdleStep().Kind != PageLoading::SK_None || batchWithIdleWork()))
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

// ---- Pages and selection ----

bool CImageView::startsRow(MorvathStudio::IPageItem* item) const
{
    // Documents start rows in a layout project whose batch stands in page-number order.
    CProject* project = GetCurrentProject();
    if (!item || !project || !project->GetEngineProject() || project->GetEngineProject()->GetProjectType() != MorvathStudio::PT_Layout)
        return false;
    if (GetShellSettings().BatchColumns.GetSortColumn() != 0) return false;
    int type = -1;
    switch (m_viewMode) {
    case 0:
    case 3: type = item->GetMatchedPageType(); break;
    case 2: type = std::min(item->GetMatchedPageType(), item->GetReferencePageType()); break;
    default: type = item->GetReferencePageType(); break;
    }
    return type == 1 || type == -1;
}

void CImageView::checkExternalChange(int index)
{
    CPagePresentation* page = m_presentations[static_cast<size_t>(index)].get();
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
    layoutPages();
    setScrollSizes();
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
    for (auto& page : m_presentations)
        if (page) page->SetSelected(false);
    for (int index : m_selection.GetSelected()) GetPagePresentation(index)->SetSelected(true);
    tellBatchCurrent();
    updateCaption();
    if (m_fitType != FIT_NORMAL && !GetClientRect().IsRectEmpty()) ApplyFit(false);
    // Frames and titles of the pages that were and are selected.
    CArray<int> touched = before;
    for (int index : m_selection.GetSelected()) touched.Add(index);
    for (int index : touched) {
        if (index >= m_pageRects.Size()) continue;
        CRect frame = m_pageRects[index];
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
    const CArray<int> before = m_selection.GetSelected();
    if (!m_selection.SelectPage(index, keys)) return;
    afterSelectionChange(before);
}

void CImageView::SelectAllPages()
{
    if (m_pages.IsEmpty()) return;
    const CArray<int> before = m_selection.GetSelected();
    m_selection.SelectAll();
    afterSelectionChange(before);
}

void CImageView::GoToPage(int pageNumber)
{
    CancelToolOperation();
    const int index = m_selection.IndexOf(pageNumber);
    const CArray<int> before = m_selection.GetSelected();
    if (m_selection.SelectPage(index, 0)) afterSelectionChange(before);
    scrollBy(PageStrip::ScrollIntoViewOffset(visibleArea(), GetPagePresentation(index)->GetFrameRect()));
    Invalidate();
}

void CImageView::GetSelectedPages(MorvathStudio::CPageItems& pages) const
{
    pages.DeleteAll();
    for (int number : m_selection.GetSelectedPageNumbers())
        pages.Add(CPtr<MorvathStudio::IPageItem>(m_pages[m_selection.IndexOf(number)]->GetPageItem()));
}

void CImageView::OnPagesChanged(const MorvathStudio::CPageItems& items)
{
    for (const CPtr<MorvathStudio::IPageItem>& item : items) {
        if (!item || !m_selection.Holds(item->GetPageNumber())) continue;
        const size_t index = static_cast<size_t>(m_selection.IndexOf(item->GetPageNumber()));
        CPagePresentation* page = m_presentations[index].get();
        if (!page) continue;
        page->Renderer().DropBitmap();
        m_pictures[index].reset();
        m_pictureSources[index] = nullptr;
        if (page->AreLayersBuilt()) page->DropLayers(LF_All);
    }
    if (!m_pages.IsEmpty()) onZoomChanged();
    updateCaption();
}

void CImageView::RefreshPages(const MorvathStudio::CPageItems& items, int flags)
{
    for (const CPtr<MorvathStudio::IPageItem>& item : items) {
        if (!item || !m_selection.Holds(item->GetPageNumber())) continue;
        const int index = m_selection.IndexOf(item->GetPageNumber());
        CPagePresentation* page = m_presentations[static_cast<size_t>(index)].get();
        if (!page) continue;
        if (index == m_selection.GetCurrent()) page->RefreshLayers(LF_All);
        else page->DropLayers(flags);
        InvalidateDocumentRect(page->GetFrameRect());
    }
}

void CImageView::RefreshAllPages(int flags)
{
    for (auto& page : m_presentations)
        if (page && page->AreLayersBuilt()) page->DropLayers(LF_All);
    if (CPagePresentation* current = GetCurrentPage()) current->RefreshLayers(flags);
    updateCaption();
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::InvalidatePageImages()
{
    for (size_t i = 0; i < m_presentations.size(); i++) {
        if (m_presentations[i]) m_presentations[i]->ForgetShownImage();
        m_pictures[i].reset();
        m_pictureSources[i] = nullptr;
    }
    if (GetSafeHwnd()) Invalidate();
}

int CImageView::PageIndexAtPoint(TObj::CPoint point) const
{
    if (!m_stripRect.PtInRect(point)) return -1;
    for (int i = 0; i < m_pageRects.Size(); i++) {
        CRect r = m_pageRects[i];
        r.InflateRect(PageStrip::PAGE_GAP, PageStrip::PAGE_GAP);
        if (r.PtInRect(point)) return i;
    }
    return -1;
}

CPagePresentation* CImageView::PageAtPoint(TObj::CPoint point)
{
    const int index = PageIndexAtPoint(point);
    return index < 0 ? nullptr : GetPagePresentation(index);
}

CBoxPresentation* CImageView::BoxAtPoint(TObj::CPoint point, int flags)
{
    CPagePresentation* page = PageAtPoint(point);
    if (!page) return nullptr;
    return page->FindBoxAt(page->Coordinates().ViewToLayout(point), GetHitTolerance(*page), flags);
}

// The page of a box that a page still shows: a box whose layer was dropped (a new view mode, a
// refresh, an unloaded page) belongs to no page any more.
CPagePresentation* CImageView::pageOfBox(const CBoxPresentation* box)
{
    if (!box) return nullptr;
    for (auto& page : m_presentations) {
        if (!page || page.get() != box->GetPage()) continue;
        CArray<CPtr<CBoxPresentation>> boxes;
        page->CollectBoxes(boxes, LF_All);
        for (CBoxPresentation* shown : boxes)
            if (shown == box) return page.get();
        return nullptr;
    }
    return nullptr;
}

void CImageView::GetActiveBoxes(CArray<CPtr<CBoxPresentation>>& boxes) { boxes = m_activeBoxes; }

void CImageView::OnBoxActiveChanged(CBoxPresentation* box)
{
    TOBJ_PRESUME(box);
    if (box->IsActive()) {
        // A found image object is looked at alone: everything else lets go first.
        if (box->GetKind() == BK_ImageObject) DeactivateAllBoxes();
        m_activeBoxes.Add(CPtr<CBoxPresentation>(box));
        return;
    }
    const int at = m_activeBoxes.Find(CPtr<CBoxPresentation>(box));
    TOBJ_PRESUME(at >= 0);
    m_activeBoxes.DeleteAt(at);
}

// Each deactivation takes its box out of the list through OnBoxActiveChanged: the loop takes
// the first entry again until the list is empty.
void CImageView::DeactivateAllBoxes()
{
    while (!m_activeBoxes.IsEmpty()) {
        CPtr<CBoxPresentation> first = m_activeBoxes[0];
        first->SetActive(false);
        // A box whose page no longer reports to the view cannot take itself out.
        if (!m_activeBoxes.IsEmpty() && m_activeBoxes[0] == first) m_activeBoxes.DeleteAt(0);
    }
    m_selectedObject.Release();
    m_selectedDraft.Release();
}

TObj::CUnicodeString CImageView::GetActiveObjectName()
{
    CArray<CPtr<CBoxPresentation>> active;
    GetActiveBoxes(active);
    if (active.Size() != 1) return {};
    MorvathStudio::IBox* box = active[0]->GetEngineBox();
    MorvathStudio::ITemplateObject* object = box != nullptr ? box->GetTemplateObject() : nullptr;
    return object != nullptr ? object->GetName() : TObj::CUnicodeString();
}

void CImageView::ActivateBox(CBoxPresentation* box)
{
    TOBJ_PRESUME(box);
    if (m_activeBoxes.Size() == 1 && m_activeBoxes[0] == box) return;
    DeactivateAllBoxes();
    for (int i = 0; i < static_cast<int>(m_presentations.size()); i++)
        if (m_presentations[static_cast<size_t>(i)].get() == box->GetPage() && i != m_selection.GetCurrent()) SelectPage(i, 0);
    box->SetVisible(true);
    box->SetActive(true);
    // The relations shown are those of the selected object.
    if (MorvathStudio::ITemplateObject* object = box->GetEngineBox()->GetTemplateObject())
        for (auto& page : m_presentations)
            if (page && page->GetRelationsLayer()) page->GetRelationsLayer()->Highlight(object);
}

void CImageView::HideActiveBoxes()
{
    while (!m_activeBoxes.IsEmpty()) {
        CPtr<CBoxPresentation> first = m_activeBoxes[0];
        if (first->CanBeHidden()) first->SetVisible(false);
        else first->SetActive(false);
        if (!m_activeBoxes.IsEmpty() && m_activeBoxes[0] == first) m_activeBoxes.DeleteAt(0);
    }
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::DeleteActiveBoxes()
{
    // A deleted box leaves the list itself; the copy keeps the rest in reach.
    const CArray<CPtr<CBoxPresentation>> active = m_activeBoxes;
    DeleteEditableBoxes(active);
    updateCaption();
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::SetImageObjectMask(unsigned mask)
{
    if (mask == m_imageObjectMask) return;
    m_imageObjectMask = mask;
    for (auto& page : m_presentations)
        if (page) page->SetImageObjectMask(mask);
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::OnShowRelations()
{
    // One switch for the view: pages built later show their relations as the others do.
    m_relationsShown = !m_relationsShown;
    for (auto& page : m_presentations)
        if (page) page->SetRelationsShown(m_relationsShown);
}

namespace {
// The mode each command of the mode menu chooses.
const struct {
    UINT id;
    int mode;
} ModeCommands[] = {{ID_VIEW_MODE_MATCHED, 0}, {ID_VIEW_MODE_ETALON, 1}, {ID_VIEW_MODE_DIFFERENCE, 2}, {ID_VIEW_MODE_DRAFT, 4}};

int ModeOfCommand(UINT id)
{
    for (const auto& c : ModeCommands)
        if (c.id == id) return c.mode;
    TOBJ_INTERNAL_ERROR();
}

} // namespace

void CImageView::OnViewModeCommand(UINT id)
{
    const int mode = ModeOfCommand(id);
    // The matched layout stays under an element test; any other mode ends the test.
    if (m_viewMode == 3 && mode == 0) return;
    if (mode == m_viewMode) return;
    if (CProject* project = GetCurrentProject(); project && project->GetBatch()) project->GetBatch()->ClosePage();
    SetViewMode(mode);
}

void CImageView::OnUpdateViewModeCommand(CCmdUI* cmdUI)
{
    const int mode = ModeOfCommand(cmdUI->GetId());
    if (m_pages.IsEmpty() || m_viewMode == 4) {
        cmdUI->SetCheck(0);
        cmdUI->Enable(false);
        return;
    }
    cmdUI->SetCheck(mode == m_viewMode || (mode == 0 && m_viewMode == 3) ? 1 : 0);
    cmdUI->Enable(IsModeAllowed(mode));
}

namespace {
// The kind bit of a kind command (2 text ... 32 barcodes).
unsigned KindBitOfCommand(UINT id)
{
    TOBJ_PRESUME(id >= ID_OBJECT_KIND_TEXT && id <= ID_OBJECT_KIND_BARCODE);
    return 2u << (id - ID_OBJECT_KIND_TEXT);
}
constexpr unsigned ALL_OBJECT_KINDS = 62;
} // namespace

void CImageView::OnObjectKindCommand(UINT id)
{
    if (id == ID_OBJECT_KIND_ALL) return SetImageObjectMask(ALL_OBJECT_KINDS);
    if (id == ID_OBJECT_KIND_NONE) return SetImageObjectMask(0);
    const unsigned bit = KindBitOfCommand(id);
    // Shift or Ctrl adds or takes away one kind; a plain click shows that kind alone.
    const bool toggle = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || (m_imageObjectMask & bit) != 0;
    SetImageObjectMask(toggle ? m_imageObjectMask ^ bit : bit);
}

void CImageView::OnUpdateObjectKindCommand(CCmdUI* cmdUI)
{
    bool objects = false;
    for (auto& page : m_presentations) objects = objects || (page && page->GetLayer(CPageLayers::LS_ImageObjects));
    cmdUI->Enable(objects);
    const UINT id = cmdUI->GetId();
    if (id <= ID_OBJECT_KIND_BARCODE) cmdUI->SetCheck((m_imageObjectMask & KindBitOfCommand(id)) ? 1 : 0);
}

void CImageView::OnShowSearchAreas()
{
    TOBJ_PRESUME(m_shownHypothesis || m_viewMode == 0);
    CShellSettings& settings = GetShellSettings();
    settings.ShouldShowSearchArea = !settings.ShouldShowSearchArea;
    for (auto& page : m_presentations)
        if (page && page->AreLayersBuilt()) page->RefreshSearchAreas();
    if (GetSafeHwnd()) Invalidate();
}

void CImageView::OnShowPrerecognitionAreas()
{
    CShellSettings& settings = GetShellSettings();
    settings.ShouldShowPrerecognitionArea = !settings.ShouldShowPrerecognitionArea;
    for (auto& page : m_presentations) {
        if (!page) continue;
        // A page shows the area as soon as it is switched on, built or not.
        if (!page->AreLayersBuilt() && !CImageViewUpdateLock::IsLocked()) page->BuildLayers(m_viewMode, m_showMode);
        page->RefreshPrerecognitionArea();
    }
}

void CImageView::OnUpdateShowPrerecognitionAreas(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(GetShellSettings().ShouldShowPrerecognitionArea ? 1 : 0);
    cmdUI->Enable(true);
}

void CImageView::OnUpdateShowSearchAreas(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(GetShellSettings().ShouldShowSearchArea ? 1 : 0);
    cmdUI->Enable(m_shownHypothesis || m_viewMode == 0);
}


void CImageView::AddBoxToCurrentPage(const CElementReference& reference, const TObj::CRect& imageRect, int flags)
{
    CPagePresentation* page = GetCurrentPage();
    TOBJ_PRESUME(page);
    CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(MorvathStudio::ON_Region);
    region->SetRect(imageRect);
    DeactivateAllBoxes();
    if (!page->AddReferenceBox(reference, region, flags)) {
        MessageBox(GetShellWindow(), TObj::CMessage("MSG_SH_IMAGE_VIEW_REFERENCE_BOX_ALREADY_EXISTS").UnicodeStr(), TObj::CUnicodeString(),
            MB_ICONEXCLAMATION);
        Invalidate();
        return;
    }
    updateCaption();
}

void CImageView::SetHighlightedRelations(const CArray<CRelation>& relations, IRelationHolder* holder)
{
    m_highlightedRelations = relations;
    m_relationHolder = holder;
    if (GetSafeHwnd()) Invalidate();
}

// ---- Caption and tooltip ----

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
        for (int i = 0; i < m_pageRects.Size() && index < 0; i++)
            if (m_presentations[static_cast<size_t>(i)] && m_presentations[static_cast<size_t>(i)]->GetTitleRect().PtInRect(point)) index = i;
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
    if (text.IsEmpty() && index >= 0 && m_presentations[static_cast<size_t>(index)]->IsTitleTruncated())
        text = m_presentations[static_cast<size_t>(index)]->GetTitle(m_viewMode);
    if (text != m_toolTip.GetText(this)) m_toolTip.UpdateTipText(text, this);
}

// ---- Mouse and keys ----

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

// ---- Commands ----

void CImageView::OnZoomIn()
{
    if (!CanZoomIn() || !GetCurrentPage()) return;
    ZoomIn(1);
    GetShellSettings().LayoutScale = GetZoomPercent();
}

void CImageView::OnZoomOut()
{
    if (!CanZoomOut() || !GetCurrentPage()) return;
    ZoomOut(1);
    GetShellSettings().LayoutScale = GetZoomPercent();
}

void CImageView::OnSelectAll() { SelectAllPages(); }

void CImageView::OnToggleWhiteGapDirection()
{
    CArray<CPtr<CBoxPresentation>> active;
    GetActiveBoxes(active);
    if (active.Size() == 1)
        if (auto* gap = dynamic_cast<CAlterableWhiteGapBox*>(active[0].Ptr())) gap->ToggleDirection();
}

void CImageView::OnUpdateNeedsPage(CCmdUI* cmdUI) { cmdUI->Enable(GetCurrentPage() != nullptr); }
void CImageView::OnUpdateNeedsActiveBox(CCmdUI* cmdUI) { cmdUI->Enable(!m_activeBoxes.IsEmpty()); }

// Boxes of the reference and draft layouts can be deleted: enabled while any active one is
// editable, the others staying where they are.
void CImageView::OnUpdateDeleteBoxes(CCmdUI* cmdUI)
{
    bool editable = false;
    for (const CPtr<CBoxPresentation>& box : m_activeBoxes) editable = editable || !box->IsReadOnly();
    cmdUI->Enable(editable && (m_viewMode == 1 || m_viewMode == 4));
    if (!m_activeBoxes.IsEmpty()) cmdUI->SetText(TObj::CMessage("MSG_SH_DELETE_ACTIVE_BOXES").UnicodeStr());
}

void CImageView::OnUpdateScalePreset(CCmdUI* cmdUI)
{
    const ToolbarBands::CScalePreset preset = ToolbarBands::GetScalePreset(cmdUI->GetId());
    cmdUI->Enable(GetCurrentPage() != nullptr);
    const bool current = preset.ScaleType == m_fitType && (m_fitType != FIT_NORMAL || preset.Percent == GetZoomPercent());
    cmdUI->SetCheck(GetCurrentPage() && current ? 1 : 0);
}

void CImageView::OnUpdateZoomIn(CCmdUI* cmdUI) { cmdUI->Enable(GetCurrentPage() && CanZoomIn()); }
void CImageView::OnUpdateZoomOut(CCmdUI* cmdUI) { cmdUI->Enable(GetCurrentPage() && CanZoomOut()); }
void CImageView::OnUpdateSelectAll(CCmdUI* cmdUI) { cmdUI->Enable(!m_pages.IsEmpty()); }

void CImageView::OnUpdateToggleWhiteGapDirection(CCmdUI* cmdUI)
{
    CArray<CPtr<CBoxPresentation>> active;
    GetActiveBoxes(active);
    cmdUI->Enable(active.Size() == 1 && dynamic_cast<CAlterableWhiteGapBox*>(active[0].Ptr()) != nullptr);
}

// ---- The shell around the view ----

CWindow* CImageView::shellWindow() const { return GetShellWindow() ? GetShellWindow() : const_cast<CImageView*>(this); }

bool CImageView::IsTrainingMode() const { return IsShellInTrainingMode(); }

bool CImageView::IsClassifierProject() const
{
    CProject* project = GetCurrentProject();
    return project && project->GetEngineProject() && project->GetEngineProject()->GetProjectType() == MorvathStudio::PT_Classifier;
}

MorvathStudio::ITemplateObject* CImageView::GetTreeSelection()
{
    CObjectsTreeView* tree = GetStudioShell() ? GetStudioShell()->GetObjectsTreeView() : nullptr;
    CTemplateObjectPres* node = tree && tree->GetSafeHwnd() ? tree->GetSelectedPresentation() : nullptr;
    return node ? node->GetObject() : nullptr;
}

void CImageView::OnToolSelected(bool createElement)
{
    UpdateCursor();
    if (IStudioShell* shell = GetStudioShell()) shell->UpdateCreateElementToolTip(createElement);
}

void CImageView::OnCreateElementModeChanged(bool on)
{
    if (m_viewMode == 4) GetShellSettings().ShouldCreateReferenceDrafts = on;
    if (IStudioShell* shell = GetStudioShell()) shell->UpdateToolbarImages(on);
}
